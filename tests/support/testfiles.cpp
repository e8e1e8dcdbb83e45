/*
 * Writes test files and makes folders below a temporary folder that goes away with its object,
 * creating missing parent folders on the way.
 */
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavolin::testutil {

TempFolder::TempFolder() = default;

QString TempFolder::write(const QString& relative, const QByteArray& bytes) {
    const QString file = dir_.path() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    // WriteOnly alone truncates, so earlier content is replaced.
    if (out.open(QIODevice::WriteOnly)) out.write(bytes);
    return file;
}

QString TempFolder::mkdir(const QString& relative) {
    const QString dir = dir_.path() + QLatin1Char('/') + relative;
    QDir().mkpath(dir);
    return dir;
}

}  // namespace tavolin::testutil
