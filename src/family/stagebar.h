#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class QWidget;

namespace tavolin {
class ActivePicture;
class Picture;
class MainWindow;
}  // namespace tavolin

namespace tavolin::family {

// The bar of pictures every stage of the family section carries at the lower
// right: the stage title, help, vocabulary, home and the five stage buttons.
// A button shows its stem + "_active.bmp" while usable, "_not active.bmp"
// while not, and "_clik.bmp" while pressed; the own stage's button is never
// usable. Help and vocabulary act by themselves; a stage button opens that
// stage; home asks the screen (homeChosen) or, without a handler, opens the
// family menu.
class StageBar : public QObject {
    Q_OBJECT

  public:
    enum Button { Help = 0, Dictionary, Home, Stage1, Stage2, Stage3, Stage4, Stage5 };
    static constexpr int kButtons = 8;

    // The controls are made on `parent`; `owner` (the screen) frees the bar, `own` hands each to
    // the screen that frees it. `barFolder` is "\design\Episode I\" (stages 1, 2, 3, 5).
    StageBar(MainWindow* form, QObject* owner, QWidget* parent, int ownStage,
             const std::function<void(QWidget*)>& own,
             const QString& barFolder = QStringLiteral("\\design\\Episode I\\"));

    void setUsable(Button button, bool usable);
    // The own stage's button opens the stage anew from now on (a quiz's
    // result offers a new quiz), and is usable.
    void letOwnStageRestart();
    bool isUsable(Button button) const { return usable_[button]; }
    ActivePicture* button(Button button) const { return buttons_[button]; }
    Picture* title() const { return title_; }

    // Moves every control of the bar onto another parent (the view frame).
    void moveTo(QWidget* parent);

    static QString stem(Button button);

  signals:
    // Home was released; when nothing is connected the family menu opens.
    void homeChosen();

  private:
    void press(Button button);
    void release(Button button);
    QString picture(Button button, const char* look) const;

    MainWindow* form_;
    int ownStage_;
    bool ownRestarts_ = false;
    QString barFolder_;
    Picture* title_ = nullptr;
    std::array<ActivePicture*, kButtons> buttons_{};
    std::array<bool, kButtons> usable_{};
};

}  // namespace tavolin::family
