#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QWidget;

namespace tavolin {

// For the screen-switch benchmark: after each key or click, once the program
// has done all it does in answer (the new screen built and painted, the
// event loop about to wait again), prints to standard error
//   input-done <what> ms=<time from the input>
// where <what> is "press X,Y" (canvas coordinates) or "key NAME". Inputs that
// come before the answer to an earlier one count from the earlier one.
// Enabled by the environment variable TAVOLIN_INPUT_PROBE.
class InputLatencyProbe : public QObject {
    Q_OBJECT

  public:
    static void attachIfRequested(QWidget* canvas);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit InputLatencyProbe(QWidget* canvas);
    void report();

    QWidget* canvas_;
    QElapsedTimer clock_;
    QString what_;
    bool waiting_ = false;
};

}  // namespace tavolin
