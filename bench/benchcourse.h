#pragma once

// What the benchmarks that run the real program on a course share.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>

#include <unistd.h>

namespace bench {

// A program folder of a benchmark's own: the course's files hard-linked (the
// program refuses symbolic links that lead out of its folder), copied where
// links cannot be made, and the user register copied so that the run's
// pupils stay in it.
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

// The program's environment in a benchmark: offscreen, the dummy sound
// driver, the classroom link kept on this machine.
inline QProcessEnvironment programEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.insert("TAVOLIN_CLASSROOM_BROADCAST", "127.255.255.255");
    return env;
}

// A mirrored course folder with a script beside it, gone with the object.
struct ScriptedCourse {
    QTemporaryDir dir;
    QString folder = dir.path() + QStringLiteral("/course");
    QString scriptFile = dir.path() + QStringLiteral("/tour.script");

    // Empty when the folder and the script are in place; else what failed.
    const char* prepare(const QString& course, const QString& script) {
        if (!mirrorCourse(QDir(course).absolutePath(), folder))
            return "the course folder could not be mirrored";
        QFile file(scriptFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) < 0)
            return "the script could not be written";
        return nullptr;
    }
};

// Takes "COURSE_FOLDER [COUNT]" off the front of the arguments, leaving the
// benchmark library's options; says `usage` and gives nothing without a
// folder. `count` keeps its value when no count is given.
inline std::optional<QString> takeCourseArguments(int& argc, char**& argv, const char* usage,
                                                  int* count = nullptr) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s\n", usage);
        return std::nullopt;
    }
    const QString course = QString::fromLocal8Bit(argv[1]);
    int used = 1;
    if (count && argc > 2 && argv[2][0] != '-') {
        *count = std::max(1, QByteArray(argv[2]).toInt());
        used = 2;
    }
    argv[used] = argv[0];
    argv += used;
    argc -= used;
    return course;
}

}  // namespace bench
