#pragma once

#include <QChar>
#include <QString>
#include <memory>

#include "greetings/frame/frameactivity.h"
#include "shell/screen.h"

class QLabel;

namespace tavolin {
class PictureButton;
}

namespace tavolin::greetings {

// The frame every screen of the greetings section but its menu stands in:
// the caption at the top left and the row of buttons at the top right
// (exit, vocabulary, home, check, help, previous, next), plus a close button
// the galleries use. What home, check and help do follows gameMode():
//
//   help   gameMode 1 shed.html, 3 hub.html, 5/15 mini.html, 27 honi.html,
//          otherwise p6.html (pages of "./help.chm::/guide/")
//   check  forwarded to the activity, if any
//   prev,  show their normal look, then forwarded to the activity, if any
//   next
//   home   gameMode 1: asks "Тус бүлэг сооһоо гарахашни гү?", then the
//          activity's leave(), then the menu; 2 (a page): asks, hides the web
//          view, then the menu; 3, 5, 15: the menu when the activity's leave()
//          says so (or there is none); otherwise the menu at once.
//
// A game opened from the menu makes a plain frame, sets gameMode, attaches
// itself with setActivity() and builds its controls on canvasWidget(),
// handing them to adopt() so that they go with the frame. Galleries and the
// quiz derive from the frame and override Check/GoHome/Prev/Next.
class SectionFrame : public ScreenObject {
    Q_OBJECT

  public:
    // Content folder "./images/amar/" + letter + "/" + number + "/"; letter
    // 'n', 'x' or 'y' (games, nature, art panel of the menu).
    SectionFrame(MainWindow* form, QChar letter, int number, bool ownBackground = true);
    ~SectionFrame() override;

    QString contentFolder() const { return contentFolder_; }
    QChar letter() const { return letter_; }
    int number() const { return number_; }

    void setCaption(const QString& caption);
    void SetHomeHint(const QString& hint);
    // Raises the buttons above whatever the activity drew.
    void BringButtonsToFront();
    // Previous and next: enabled (normal look, both answer the mouse) or in
    // their disabled look (no answer).
    void EnableNavigation();
    void DisableNavigation();
    static void setButtonEnabled(PictureButton* button, bool enabled);

    void setActivity(std::unique_ptr<FrameActivity> activity);
    FrameActivity* activity() const { return activity_.get(); }
    QWidget* canvasWidget() const { return canvas(); }
    // The widget goes (and hides) with the frame.
    void adopt(QWidget* widget) { own(widget); }

    // The buttons' handlers.
    virtual void Check();
    virtual void GoHome();
    virtual void Prev();
    virtual void Next();
    void ShowHelp();

    // Leaves the frame for a new greetings menu (gameMode 0).
    void backToMenu();

    // The help page of a game mode ("./help.chm::/guide/p6.html", ...).
    static QString helpAddress(int mode);

    PictureButton* exitImage = nullptr;
    PictureButton* homeImage = nullptr;
    PictureButton* vocabImage = nullptr;
    PictureButton* helpImage = nullptr;
    PictureButton* checkImage = nullptr;
    PictureButton* prevImage = nullptr;
    PictureButton* nextImage = nullptr;
    PictureButton* closeImage = nullptr;
    QLabel* captionLabel = nullptr;

  private:
    PictureButton* frameButton(const QString& name, const QRect& geometry, const QString& hint,
                               const QString& disabledLook = {});
    void SetPictures(bool ownBackground);

    QString contentFolder_;
    QChar letter_;
    int number_ = 0;
    std::unique_ptr<FrameActivity> activity_;
};

}  // namespace tavolin::greetings
