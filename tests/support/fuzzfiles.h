#pragma once

// For fuzz targets whose readers take a file name: one scratch folder for the
// whole run (removed at exit), into which each input is written before it is
// read, so that the bytes go through the same entry points the program uses.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tavolin::fuzz {

// In memory where the system lets us (the writers sync every file they
// commit, which on a disk would make the run crawl), else the temporary folder.
inline const QString& scratchFolder() {
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto memory =
            std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/tavolin-fuzz-XXXXXX"));
        return memory->isValid() ? std::move(memory) : std::make_unique<QTemporaryDir>();
    }();
    static const QString path = dir->path();
    return path;
}

// The file `name` of the scratch folder holding exactly `bytes`.
inline QString scratchFile(const QString& name, const QByteArray& bytes) {
    const QString file = scratchFolder() + QLatin1Char('/') + name;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        __builtin_trap();  // the scratch folder must take every input
    return file;
}

inline QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace tavolin::fuzz
