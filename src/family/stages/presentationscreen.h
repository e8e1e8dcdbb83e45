#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>

#include "family/presentation/presentationrunner.h"
#include "family/stages/familypictureview.h"
#include "shell/screen.h"

class QLabel;

namespace tavolin {
class SoundDevice;
}

namespace tavolin::family {

class StageBar;

// A bracket line joining two persons on the family picture.
class BracketLine : public QWidget {
    Q_OBJECT

  public:
    BracketLine(QWidget* parent, std::vector<QPoint> points);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<QPoint> points_;
};

// The presentation's timer on the event loop.
class TimerClock : public StepClock {
  public:
    explicit TimerClock(std::function<void()> tick);
    void start(int milliseconds) override;
    void stop() override;

  private:
    QTimer timer_;
};

// Stage 1 of the family section ("ҮНЭР БАЯН ГЭР БҮЛЭ"): the family picture
// of 34 persons; a click on one of eighteen names starts a spoken
// presentation that colours the persons spoken about, shows them large and
// writes kinship terms onto the picture. While it runs only a double click on
// the background does something: it stops the presentation.
class PresentationScreen : public ScreenObject {
    Q_OBJECT

  public:
    explicit PresentationScreen(MainWindow* form);
    ~PresentationScreen() override;

    const PresentationRunner& runner() const { return runner_; }

  private:
    void StartPresentation(int person);
    void StopPresentation();
    void CancelPresentation();
    void showState();
    void setBarUsable(bool usable);

    BackgroundPicture* background = nullptr;
    Picture* portrait = nullptr;
    std::unique_ptr<StageBar> stageBar_;
    std::unique_ptr<FamilyPictureView> family_;
    std::map<int, QPointer<QLabel>> termTags_;
    std::map<int, QPointer<BracketLine>> brackets_;
    std::unique_ptr<SoundDevice> player_;
    TimerClock clock_;
    PresentationRunner runner_;
};

}  // namespace tavolin::family
