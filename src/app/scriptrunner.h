#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <functional>

class QWidget;
class QWindow;

namespace tavolin {

class WidgetCondition;

// Drives a program from a file of UI actions, one a line, in the coordinates
// of its main window: for the course the 800 x 600 canvas of its Stage, for
// any other top-level window (the teacher console) that window itself (see
// --help). Each line runs on the event loop, so a line that opens a modal
// dialog lets the next lines answer it.
class ScriptRunner : public QObject {
    Q_OBJECT

  public:
    // Files named by `shot` and `dump` are written relative to `workingDir`
    // (the program itself works in its program folder).
    ScriptRunner(const QStringList& lines, QWidget* window, const QString& workingDir);

    // Reads the script; returns nullptr and sets `error` when it cannot.
    static ScriptRunner* fromFile(const QString& file, QWidget* window, const QString& workingDir,
                                  QString* error);

    void start();
    bool failed() const { return failed_; }
    // How the run ends the program (`quit`, the end of the script, a failed
    // line); by default the application's event loop ends with the status.
    void setFinish(std::function<void(int)> finish) { finishProgram_ = std::move(finish); }
    // A line of the program's own: `handler` gets what follows the command
    // word and returns false with the error set when it cannot carry it out.
    using Command = std::function<bool(const QString& arguments, QString* error)>;
    void addCommand(const QString& name, Command handler) {
        commands_.insert(name, std::move(handler));
    }

    // The window's surface (the canvas of a Stage) and any window over it,
    // as one picture of the surface's size.
    static QImage canvasShot(QWidget* window);
    // Every visible widget as describeWidget tells it, the topmost window's first.
    static QJsonArray visibleWidgets(QWidget* window);

  private:
    void step();
    void awaitFile(const QString& path, int lineNumber, int waitedMs);
    // Carries out a waitfor or idle line; the next line follows once the
    // state is there, and the run fails when it does not come in time.
    void startAwait(const QString& line, int lineNumber);
    void awaitCondition(const WidgetCondition& condition, const QString& line, int lineNumber,
                        QElapsedTimer since, int boundMs);
    void awaitIdle(const QString& line, int lineNumber, QElapsedTimer since, int boundMs,
                   int quietRounds);
    void failLine(int lineNumber, const QString& line, const QString& error);
    // Runs one line; returns false with `error` set when it cannot.
    bool run(const QString& line, QString* error);
    bool mouse(const QString& command, QPoint canvasPoint, QString* error);
    bool key(const QString& name, QString* error);
    void type(const QString& text);
    bool shot(const QString& file, QString* error);
    bool dump(const QString& file, QString* error);
    QWindow* windowAt(QPoint global) const;
    QString outputPath(const QString& file) const;
    void finish(int exitCode);

    QStringList lines_;
    QWidget* stage_;
    std::function<void(int)> finishProgram_;
    QHash<QString, Command> commands_;
    QString workingDir_;
    int next_ = 0;
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace tavolin
