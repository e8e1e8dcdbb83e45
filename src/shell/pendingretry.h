#pragma once

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

namespace tavolin {

class TableDataset;

// While grades wait for a register server that did not answer, looks every
// few seconds whether the server takes connections again, without holding
// the screen (the look is an asynchronous TCP connection), and once it does,
// stores the waiting grades (PendingWrites::retry): they need not wait for
// the pupil's next grade. With the file register it does nothing.
class PendingRetry : public QObject {
    Q_OBJECT
  public:
    PendingRetry(TableDataset& usr, QObject* parent = nullptr, int intervalMs = 5000);

  private:
    void look();
    void answered();

    TableDataset& usr_;
    QTimer timer_;
    QTcpSocket probe_;
};

}  // namespace tavolin
