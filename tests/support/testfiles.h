#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace tavolin::testutil {

// A throw-away program folder for a test; files are written below it.
class TempFolder {
public:
    TempFolder();
    QString path() const { return dir_.path(); }
    // Writes `bytes` to `relative` (folders created); returns the absolute path.
    QString write(const QString& relative, const QByteArray& bytes = {});
    QString mkdir(const QString& relative);

private:
    QTemporaryDir dir_;
};

}  // namespace tavolin::testutil
