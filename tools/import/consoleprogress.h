#pragma once

#include <QString>
#include <functional>

#include "courseimport.h"

namespace tavolin::import {

// How far the import is, for the administrator: on a terminal one bar per
// step redrawn in place, otherwise (a log, a script) one line per finished
// step.
class ConsoleProgress : public ImportProgress {
  public:
    ConsoleProgress(bool terminal, std::function<void(const QString&)> write);

    void progress(const QString& step, qint64 done, qint64 total) override;
    void finished(const QString& step, qint64 total) override;

  private:
    bool terminal_;
    std::function<void(const QString&)> write_;
};

}  // namespace tavolin::import
