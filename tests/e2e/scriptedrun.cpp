/*
 * Runs the program as a child process driven by a script and reads back what it leaves behind: its
 * error output, its JSON dumps and the rows of its SQLite register. Construction lays out a course
 * folder and picks ports; run() and runAndKill() then both launch through start() and differ in
 * how they wait and what they report. The course folder outlives a single run, so grades stored by
 * one run are there for the next, while stderr_ holds only the latest output collected.
 */
#include "e2e/scriptedrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTest>
#include <QUuid>

#include <unistd.h>

#include "support/freeports.h"

namespace tavolin::e2e {
namespace {

// Four ports nobody holds now, so that runs side by side never share the
// classroom link's ports.
QList<quint16> freeClassroomPorts() {
    return testutil::freePortBlock(4);
}

// Puts `from`'s files into `to` as hard links (the program follows no link
// that leads out of its folder), or as copies where the two folders are on
// different disks.
void mirror(const QString& from, const QString& to) {
    QDir().mkpath(to);
    // Hidden entries have to be asked for by name. Without NoDotAndDotDot the recursion below
    // would enter "." and never end.
    const auto entries = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    for (const QFileInfo& entry : QDir(from).entryInfoList(entries)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            mirror(entry.absoluteFilePath(), target);
        } else if (::link(QFile::encodeName(entry.absoluteFilePath()).constData(),
                          QFile::encodeName(target).constData()) != 0) {
            QFile::copy(entry.absoluteFilePath(), target);
        }
    }
}

// Ports 5001 and 5002 become "5001,5002"; an empty list gives an empty string.
QString joined(const QList<quint16>& ports) {
    QStringList texts;
    for (quint16 port : ports)
        texts.append(QString::number(port));
    return texts.join(QLatin1Char(','));
}

}  // namespace

// The course path is built from dir_, so dir_ must be constructed before programFolder_.
ScriptedRun::ScriptedRun()
    : programFolder_(dir_.path() + QStringLiteral("/course")), ports_(freeClassroomPorts()) {
    makeProgramFolder();
}

void ScriptedRun::makeProgramFolder() {
    mirror(QStringLiteral(TAVOLIN_SAMPLE_COURSE), programFolder());
    // The register is the run's own: a copy, never a link to the sample's.
    const QString usr = programFolder() + QStringLiteral("/data/usr");
    // mirror() may have left a hard link here, and writing through it would change the sample
    // itself. It must go first also because QFile::copy() does not overwrite an existing file.
    QFile::remove(usr);
    QFile::copy(QStringLiteral(TAVOLIN_SAMPLE_COURSE) + QStringLiteral("/data/usr"), usr);
    // The copy takes over the sample's permissions, which may forbid writing.
    QFile(usr).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

bool ScriptedRun::start(QProcess& process, const QString& script) {
    const QString scriptFile = file(QStringLiteral("run.script"));
    QFile out(scriptFile);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(script.toUtf8());
    out.close();

    // Relative names in a script, such as told.json, resolve against this folder.
    process.setWorkingDirectory(dir_.path());
    // Starting from the test's own environment lets variables set with qputenv(), such as
    // TAVOLIN_REGISTER, reach the program.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.insert(QStringLiteral("TAVOLIN_CLASSROOM_BROADCAST"), QStringLiteral("127.255.255.255"));
    env.insert(QStringLiteral("TAVOLIN_CLASSROOM_PORTS"), joined(ports_));
    QStringList arguments{QStringLiteral("--content"), programFolder(), QStringLiteral("--script"),
                          scriptFile};
    if (windowSystem_.isEmpty()) {
        arguments.prepend(QStringLiteral("--window"));
    } else {
        // The inherited display settings and the offscreen platform set above are cleared first,
        // so that only what windowSystem_ names decides the display.
        for (const char* name : {"QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
                                 "QT_FONT_DPI", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
            env.remove(QString::fromLatin1(name));
        for (auto it = windowSystem_.cbegin(); it != windowSystem_.cend(); ++it)
            env.insert(it.key(), it.value());
    }
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TAVOLIN_BINARY), arguments);
    return process.waitForStarted(10000);
}

// True only if the program was still running after afterMs and had to be killed. A program that
// ended sooner, or never started, gives false.
bool ScriptedRun::runAndKill(const QString& script, int afterMs) {
    QProcess process;
    if (!start(process, script)) return false;
    const bool ended = process.waitForFinished(afterMs);
    if (!ended) {
        process.kill();
        // Waits until the killed process is really gone, so its file locks are released before the
        // caller reads the register.
        process.waitForFinished();
    }
    stderr_ = QString::fromLocal8Bit(process.readAllStandardError());
    return !ended;
}

// Gives the program's exit code, or -1 if it did not start, -2 if it was killed after 60 seconds,
// -3 if it crashed.
int ScriptedRun::run(const QString& script, bool serveEvents) {
    QProcess process;
    if (!start(process, script)) return -1;
    const bool finished =
        serveEvents
            ? QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 60000)
            : process.waitForFinished(60000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
        return -2;
    }
    stderr_ = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
}

// A file that cannot be opened or parsed gives an empty array.
QJsonArray ScriptedRun::dump(const QString& name) const {
    QFile in(file(name));
    if (!in.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(in.readAll()).array();
}

// The first widget of that name wins; no match gives an empty object.
QJsonObject ScriptedRun::find(const QJsonArray& widgets, const QString& objectName) {
    for (const QJsonValue& value : widgets) {
        if (value[QStringLiteral("name")].toString() == objectName) return value.toObject();
    }
    return {};
}

QString ScriptedRun::registerField(const QString& login, const QString& field) const {
    // A connection of its own, so that reads never share one with another
    // run's register.
    const QString connection = QUuid::createUuid().toString();
    // Declared outside the block because the query and the database handle must be destroyed
    // before removeDatabase() is called.
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(programFolder() + QStringLiteral("/data/usr"));
        if (db.open()) {
            QSqlQuery query(db);
            // A column name cannot be bound as a value, so field goes into the SQL text as it is
            // and must be a plain column name; login is bound.
            query.prepare(QStringLiteral("SELECT %1 FROM usr1 WHERE login = ?").arg(field));
            query.addBindValue(login);
            if (query.exec() && query.next()) value = query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return value;
}

// Gives "ok" for a whole database. Otherwise the problems found, one per line, or the SQL error
// come back as text, so a failed comparison with "ok" shows the cause.
QString ScriptedRun::registerIntegrity() const {
    const QString connection = QUuid::createUuid().toString();
    QString verdict;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(programFolder() + QStringLiteral("/data/usr"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA integrity_check"))) {
                QStringList lines;
                while (query.next())
                    lines << query.value(0).toString();
                verdict = lines.join(QLatin1Char('\n'));
            } else {
                verdict = query.lastError().text();
            }
        } else {
            verdict = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return verdict;
}

}  // namespace tavolin::e2e
