#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <array>

#include "readers/literaturetree.h"
#include "shell/screen.h"

class QLabel;
class QLineEdit;
class QTreeWidgetItem;

namespace tavolin {

class ActivePicture;
class Picture;
class PictureButton;

// The literature reader, the second part of the course: four sections, each
// a tree of titles in the main window's shared tree; a title without
// children opens its text in the shared web view, where the pupil can search
// for a word (every occurrence is highlighted) and print the page.
class LiteratureReader : public ScreenObject {
    Q_OBJECT

  public:
    static constexpr int kSections = 4;
    static QString helpAddress();
    // Shown for a text whose page is not in the program folder.
    static QString missingPage();
    static constexpr const char* kHighlight = "#c8c8c8";

    // `section` 1..4 is the first section shown.
    LiteratureReader(MainWindow* form, int section);
    ~LiteratureReader() override;

    int currentSection() const { return section; }
    const LiteratureTree& tree() const { return tree_; }
    bool textOpen() const { return openNode_ >= 0; }
    int openNode() const { return openNode_; }
    bool searchOpen() const;

    // The section buttons' click: nothing when `m` is the section shown.
    void switchSection(int m);
    // Double-click or Enter on the tree: opens the selected title's text when
    // it has no children.
    void openSelected();
    void openNode(int node);
    void selectNode(int node);
    void openSearchPanel();
    void closeSearchPanel();
    // Highlights every occurrence of the word in the page; closes the panel
    // when there is one at least. Returns how many were found.
    int search(const QString& word);

  private:
    // The main window may go before the screen at the very end of a run.
    QPointer<MainWindow> window_;
    void createSectionButtons();
    void createSmallButtons();
    void createSearchPanel();
    PictureButton* smallButton(const QString& name, const QRect& place, const QString& hint);
    void showSectionPictures(int chosen);
    void loadTree(bool atCreation);
    void enableTextButtons(bool enabled);
    void printPage();
    void goHome();

    // sectionButton1 .. sectionButton4
    std::array<ActivePicture*, kSections> sectionButtons_{};
    PictureButton* exitImage = nullptr;
    PictureButton* vocabImage = nullptr;
    PictureButton* homeImage = nullptr;
    PictureButton* helpImage = nullptr;
    PictureButton* printImage = nullptr;
    PictureButton* searchImage = nullptr;
    int section = 1;
    QLabel* titleLabel = nullptr;
    Picture* searchPanel = nullptr;
    ActivePicture* searchClose = nullptr;
    QLineEdit* searchEdit = nullptr;

    LiteratureTree tree_;
    QList<QTreeWidgetItem*> items_;
    int openNode_ = -1;
};

}  // namespace tavolin
