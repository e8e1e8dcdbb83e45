#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>

#include "shell/screen.h"

class QLabel;
class QListWidget;
class QTimer;

namespace tavolin {

class ActivePicture;
class PictureButton;

// The teacher materials, the third part of the course: three sections of
// documents (curricula, lesson plans, methodological notes), each a list of
// titles; a title opens its page in the shared web view under one or two
// heading lines. The hide button slides the page over the list and back.
class TeacherMaterials : public ScreenObject {
    Q_OBJECT

  public:
    static constexpr int kSections = 3;
    static constexpr int kSlideSteps = 25;
    static constexpr int kSlideStep = 10;  // pixels
    static constexpr int kSlideDelayMs = 30;
    static constexpr int kPageWidth = 550;
    static QString helpAddress();
    static QString missingPage();

    // The hide button's states (its tag).
    enum HideState { HideDisabled = 3, ListShown = 1, ListHidden = 2 };

    explicit TeacherMaterials(MainWindow* form);
    ~TeacherMaterials() override;

    // The chooser sets the section, then asks for it to be shown.
    void setSection(int s) { section = s; }
    void ShowSection();

    int currentSection() const { return section; }
    int mode() const { return viewMode; }
    bool sliding() const { return slideIdle == 0; }
    int hideState() const;
    QStringList titles() const { return titles_; }

    // The section buttons' click: nothing when `m` is the section shown.
    void switchSection(int m);
    // Double-click or Enter on the list: opens the selected title's page.
    void openSelected();
    void openPage(int page);
    // The hide button's release: ignored while a slide runs.
    void slide();

  signals:
    void slideFinished();

  private:
    // The main window may go before the screen at the very end of a run.
    QPointer<MainWindow> window_;
    void createSectionButtons();
    void createSmallButtons();
    void createLabels();
    void createList();
    PictureButton* smallButton(const QString& name, const QRect& place, const QString& hint);
    void showSectionPictures();
    void loadList(int s);
    void setHeading(int page);
    void setHideState(HideState state);
    void slideStep();
    void endSlide();
    void resetSlide();
    void goHome();

    quint8 viewMode = 1;
    QListWidget* titleList = nullptr;
    QLabel* titleLabel = nullptr;
    PictureButton* exitImage = nullptr;
    PictureButton* hideImage = nullptr;
    PictureButton* printImage = nullptr;
    QLabel* subtitleLabel = nullptr;
    // sectionButton1 .. sectionButton3
    std::array<ActivePicture*, kSections> sectionButtons_{};
    PictureButton* homeImage = nullptr;
    PictureButton* vocabImage = nullptr;
    PictureButton* helpImage = nullptr;
    quint8 slideIdle = 1;
    quint8 section = 0;

    QStringList titles_;
    QTimer* slideTimer_ = nullptr;
    int slideStepsLeft_ = 0;
    int slideDirection_ = 0;  // +1 wider, -1 narrower
};

}  // namespace tavolin
