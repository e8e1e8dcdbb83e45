#pragma once

// A program folder of a benchmark's own: the course's files hard-linked (the
// program refuses symbolic links that lead out of its folder), copied where
// links cannot be made, and the user register copied so that the run's
// pupils stay in it.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <unistd.h>

namespace bench {

inline bool mirrorCourse(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        if (::link(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) !=
                0 &&
            !QFile::copy(file, target))
            return false;
    }
    const QString usr = to + QStringLiteral("/data/usr");
    QFile::remove(usr);
    return QFile::copy(from + QStringLiteral("/data/usr"), usr) &&
           QFile(usr).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace bench
