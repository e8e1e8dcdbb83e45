#pragma once

#include <QObject>

namespace tavolin {

// For the start-up benchmark: when the watched widget has painted for the
// first time, prints "first-frame rss-kb=N" to standard error and ends the
// run. Enabled by the environment variable TAVOLIN_FIRST_FRAME_PROBE.
class FirstFrameProbe : public QObject {
    Q_OBJECT

  public:
    static void attachIfRequested(QWidget* watched);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    using QObject::QObject;
    QObject* watched_ = nullptr;
    bool reported_ = false;
};

}  // namespace tavolin
