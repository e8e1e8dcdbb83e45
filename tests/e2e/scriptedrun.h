#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

class QProcess;

namespace tavolin::e2e {

// One run of the real program on the sample course, driven by a script.
// Files named in the script are written into outputDir(). The run has a
// program folder of its own: the sample course's files are linked into it,
// and the user register is a copy, so runs never see each other's pupils.
class ScriptedRun {
  public:
    ScriptedRun();

    // Runs `script` (lines joined by newlines); returns the exit status.
    // With `serveEvents`, this process's own event loop runs meanwhile, so
    // that objects of the test (a teacher's console) can talk to the program.
    int run(const QString& script, bool serveEvents = false);
    // Runs `script` and kills the program (SIGKILL) after `afterMs`, unless
    // it ended before; returns whether it was killed.
    bool runAndKill(const QString& script, int afterMs);
    // Runs in `other`'s program folder, on the same stores: two programs
    // that share one register.
    void shareProgramFolderOf(const ScriptedRun& other) { programFolder_ = other.programFolder(); }
    // Runs in a program folder the test made (an imported course).
    void useProgramFolder(const QString& folder) { programFolder_ = folder; }
    // Runs full screen, as in a classroom, on a window system of the test's
    // own instead of the offscreen platform: `environment` says which
    // (DISPLAY, or WAYLAND_DISPLAY with XDG_RUNTIME_DIR, and the like).
    void runFullScreenOn(const QMap<QString, QString>& environment) { windowSystem_ = environment; }

    // The classroom ports of the run: teacher TCP, teacher UDP, pupil UDP,
    // pupil TCP (free ports, chosen for this run).
    QList<quint16> classroomPorts() const { return ports_; }
    // The same ports as `other`: two programs one after the other on one computer.
    void shareClassroomPortsOf(const ScriptedRun& other) { ports_ = other.ports_; }

    QString outputDir() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
    QString errorOutput() const { return stderr_; }
    QString programFolder() const { return programFolder_; }

    // The widgets listed by a `dump` of this run.
    QJsonArray dump(const QString& name) const;
    // The first widget of the dump with that object name (empty when none).
    static QJsonObject find(const QJsonArray& widgets, const QString& objectName);

    // A field of a pupil's record in the run's user register (empty when
    // the register, the pupil or the field is not there).
    QString registerField(const QString& login, const QString& field) const;

    // SQLite's integrity check of the run's user register: "ok" when whole.
    QString registerIntegrity() const;

  private:
    void makeProgramFolder();
    bool start(QProcess& process, const QString& script);

    QTemporaryDir dir_;
    QString stderr_;
    QString programFolder_;
    QList<quint16> ports_;
    QMap<QString, QString> windowSystem_;
};

}  // namespace tavolin::e2e
