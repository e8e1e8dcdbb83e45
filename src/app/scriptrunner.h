#pragma once

#include <QElapsedTimer>
#include <QJsonArray>
#include <QObject>
#include <QPoint>
#include <QStringList>

class QWidget;
class QWindow;

namespace tavolin {

class Stage;
class WidgetCondition;

// Drives the real program from a file of UI actions, one a line, in canvas
// coordinates (see --help). Each line runs on the event loop, so a line that
// opens a modal dialog lets the next lines answer it.
class ScriptRunner : public QObject {
    Q_OBJECT

  public:
    // Files named by `shot` and `dump` are written relative to `workingDir`
    // (the program itself works in its program folder).
    ScriptRunner(const QStringList& lines, Stage* stage, const QString& workingDir);

    // Reads the script; returns nullptr and sets `error` when it cannot.
    static ScriptRunner* fromFile(const QString& file, Stage* stage, const QString& workingDir,
                                  QString* error);

    void start();
    bool failed() const { return failed_; }

    // The canvas and any window over it, as one 800 x 600 picture.
    static QImage canvasShot(Stage* stage);
    // Every visible widget as describeWidget tells it, the topmost window's first.
    static QJsonArray visibleWidgets(Stage* stage);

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
    Stage* stage_;
    QString workingDir_;
    int next_ = 0;
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace tavolin
