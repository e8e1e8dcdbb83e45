/*
 * Plays a script against a live Qt window, one line for each call of step(), which timers call
 * from the event loop. Ordinary lines schedule their successor and then go through run(), which
 * sends mouse and key events, writes pictures and widget lists, or calls a handler the program
 * added. Lines that wait for a file, a widget state or idleness poll instead, and schedule step()
 * once satisfied. next_ says which line comes next, and finished_ stops steps still queued after
 * finish(). The run ends with status 0 at quit or after the last line, and with 2 after a failed
 * line.
 */
#include "app/scriptrunner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QKeySequence>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/scriptwaits.h"
#include "app/widgetdump.h"
#include "platform/coursekeyboard.h"
#include "platform/stage.h"

namespace tavolin {
namespace {

constexpr int kStepDelayMs = 40;
constexpr int kAwaitPollMs = 50;
// Counted in polls of kAwaitPollMs, not by a clock: 60000 / 50 gives 1200 pauses before awaitFile
// gives up.
constexpr int kAwaitFileMs = 60000;
constexpr int kConditionPollMs = 10;
// Two rounds in a row with nothing posted before them still running.
constexpr int kIdleQuietRounds = 2;

// The space in each prefix keeps longer words from matching. Since step() trims the line, a bare
// "waitfor" does not match either and goes to run() like any other command.
bool isAwaitLine(const QString& line) {
    return line.startsWith(QLatin1String("waitfor ")) || line == QLatin1String("idle") ||
           line.startsWith(QLatin1String("idle "));
}

// What the script's coordinates are in: the canvas of the course's Stage,
// else the window itself.
QWidget* surfaceOf(QWidget* window) {
    if (auto* stage = qobject_cast<Stage*>(window)) return stage->canvas();
    return window;
}

// Screen coordinates are the common ground here: a script point is turned into them before it is
// compared with windows that lie elsewhere on the screen.
QPoint toGlobal(QWidget* window, QPoint point) {
    return surfaceOf(window)->mapToGlobal(point);
}

// Windows from the topmost down: pop-ups, the modal dialog, other windows
// over the main one (the player), and the main window last.
QList<QWidget*> windowsTopFirst(QWidget* stage) {
    QList<QWidget*> windows;
    // Skips null, hidden and already listed windows, so a modal dialog that turns up again among
    // the top-level widgets keeps its earlier, higher place. The order of the calls below is
    // therefore the stacking order.
    auto add = [&](QWidget* w) {
        if (w && w->isVisible() && !windows.contains(w)) windows.append(w);
    };
    add(QApplication::activePopupWidget());
    add(QApplication::activeModalWidget());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != stage) add(w);
    }
    add(stage);
    return windows;
}

// Expects the command word and two whole numbers, as in "click 10 20". The point is written even
// when a number is bad, so callers must go by the return value.
bool parsePoint(const QStringList& words, QPoint* point) {
    if (words.size() != 3) return false;
    bool okX = false, okY = false;
    *point = QPoint(words[1].toInt(&okX), words[2].toInt(&okY));
    return okX && okY;
}

// QKeySequence spells these keys PgUp and PgDown. Replacing inside the string keeps any modifiers:
// "Ctrl+Page Up" becomes "Ctrl+PgUp".
QString normaliseKeyName(QString name) {
    name.replace(QStringLiteral("Page Up"), QStringLiteral("PgUp"), Qt::CaseInsensitive);
    name.replace(QStringLiteral("Page Down"), QStringLiteral("PgDown"), Qt::CaseInsensitive);
    name.replace(QStringLiteral("PageUp"), QStringLiteral("PgUp"), Qt::CaseInsensitive);
    name.replace(QStringLiteral("PageDown"), QStringLiteral("PgDown"), Qt::CaseInsensitive);
    return name;
}

// Keys go where a pupil's typing would: the focused input of the active
// window (also when the window system has not made any window active).
QWidget* keyTarget(QWidget* stage) {
    // A closed pop-up (a combo box's list) may keep the focus when the window
    // system gives no window the activation back; typing goes past it.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->isVisible()) return focus;
    QWidget* window = QApplication::activeModalWidget();
    if (!window) window = stage;
    // A window remembers its focus widget while it is inactive, so typing still reaches the right
    // input when no window is active.
    if (QWidget* focus = window->focusWidget()) return focus;
    return window;
}

}  // namespace

// The window becomes the parent and so deletes the runner; pending timers that have the runner as
// context then do not fire.
ScriptRunner::ScriptRunner(const QStringList& lines, QWidget* window, const QString& workingDir)
    : QObject(window), lines_(lines), stage_(window), workingDir_(workingDir) {}

// The window owns the runner returned. Splitting at line feeds may leave carriage returns at the
// line ends, which step() trims away.
ScriptRunner* ScriptRunner::fromFile(const QString& file, QWidget* stage, const QString& workingDir,
                                     QString* error) {
    QFile in(QDir(workingDir).absoluteFilePath(file));
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the script %1: %2").arg(file, in.errorString());
        return nullptr;
    }
    const QString text = QString::fromUtf8(in.readAll());
    return new ScriptRunner(text.split(QLatin1Char('\n')), stage, workingDir);
}

void ScriptRunner::start() {
    QTimer::singleShot(kStepDelayMs, this, &ScriptRunner::step);
}

void ScriptRunner::step() {
    // A step queued before the run ended still arrives, for example the one scheduled just before
    // `quit` was carried out.
    if (finished_) return;
    if (next_ >= lines_.size()) {
        finish(0);
        return;
    }
    // Advanced before the line runs, because a line that opens a modal dialog has step() called
    // again from inside run(); otherwise the same line would be taken twice. The number is
    // one-based for messages: with next_ at 0 it is 1 and reads lines_[0].
    const int lineNumber = ++next_;
    const QString line = lines_[lineNumber - 1].trimmed();
    // The next line is scheduled first: when this one opens a modal dialog,
    // the next lines run inside the dialog's loop and can answer it.
    if (line.startsWith(QLatin1String("waitfile "))) {
        awaitFile(outputPath(line.mid(9).trimmed()), lineNumber, 0);
        return;
    }
    if (isAwaitLine(line)) {
        startAwait(line, lineNumber);
        return;
    }
    int delay = kStepDelayMs;
    // "wait 500" puts the next step 500 ms off instead of 40. A word that is no number gives 0
    // here and is rejected by run() below.
    if (line.startsWith(QLatin1String("wait "))) delay = line.mid(5).trimmed().toInt();
    QTimer::singleShot(std::max(delay, 0), this, &ScriptRunner::step);

    QString error;
    if (!run(line, &error)) failLine(lineNumber, line, error);
}

void ScriptRunner::failLine(int lineNumber, const QString& line, const QString& error) {
    // The line and the error go in through one arg() call, so a percent sign followed by a digit
    // in the script text is not taken for a placeholder.
    qCritical().noquote()
        << QStringLiteral("script line %1 (%2): %3").arg(lineNumber).arg(line, error);
    failed_ = true;
    finish(2);
}

void ScriptRunner::startAwait(const QString& line, int lineNumber) {
    // Started once and handed from poll to poll by value, so the bound covers the whole wait and
    // not a single poll.
    QElapsedTimer since;
    since.start();
    if (line.startsWith(QLatin1String("waitfor "))) {
        WidgetCondition condition;
        int boundMs = 0;
        QString error;
        if (!WidgetCondition::parse(line.mid(8), &condition, &boundMs, &error)) {
            failLine(lineNumber, line, error);
            return;
        }
        awaitCondition(condition, line, lineNumber, since, boundMs);
        return;
    }
    bool ok = true;
    // What follows the four letters of "idle": nothing gives the default bound, "idle 3000" gives
    // 3000, and "idle soon" fails the line.
    const QString bound = line.mid(4).trimmed();
    const int boundMs = bound.isEmpty() ? kDefaultWaitBoundMs : bound.toInt(&ok);
    if (!ok) {
        failLine(lineNumber, line, QStringLiteral("expected: idle [MS]"));
        return;
    }
    awaitIdle(line, lineNumber, since, boundMs, 0);
}

void ScriptRunner::awaitCondition(const WidgetCondition& condition, const QString& line,
                                  int lineNumber, QElapsedTimer since, int boundMs) {
    if (finished_) return;
    // Tested before the bound, so a state that is there at the last poll still counts. The first
    // test comes at once, without waiting for a poll.
    if (condition.holds()) {
        QTimer::singleShot(0, this, &ScriptRunner::step);
        return;
    }
    if (since.elapsed() >= boundMs) {
        failLine(lineNumber, line,
                 QStringLiteral("not so after %1 ms; seen: %2")
                     .arg(since.elapsed())
                     .arg(condition.seen()));
        return;
    }
    // The lambda copies the condition, the line and the clock; references to them would dangle by
    // the time the timer fires.
    QTimer::singleShot(kConditionPollMs, this,
                       [=, this] { awaitCondition(condition, line, lineNumber, since, boundMs); });
}

// Each quiet round is queued behind every event posted so far, so two rounds
// in a row that find no short timer or animation running mean the screen has
// done what the last lines set off.
void ScriptRunner::awaitIdle(const QString& line, int lineNumber, QElapsedTimer since, int boundMs,
                             int quietRounds) {
    if (finished_) return;
    const QStringList busy = IdleCheck::busy();
    // One busy round starts the count afresh: busy, quiet, quiet gives 0, 1, 2, and the script
    // goes on at the third round.
    quietRounds = busy.isEmpty() ? quietRounds + 1 : 0;
    if (quietRounds >= kIdleQuietRounds) {
        QTimer::singleShot(0, this, &ScriptRunner::step);
        return;
    }
    if (since.elapsed() >= boundMs) {
        failLine(lineNumber, line,
                 QStringLiteral("still busy after %1 ms: %2")
                     .arg(since.elapsed())
                     .arg(busy.join(QStringLiteral(", "))));
        return;
    }
    auto again = [=, this] { awaitIdle(line, lineNumber, since, boundMs, quietRounds); };
    // A quiet round is posted again without delay, to land behind the events already queued. A
    // busy one pauses for a poll, so that the wait does not spin while a timer runs down.
    if (busy.isEmpty()) {
        QMetaObject::invokeMethod(this, again, Qt::QueuedConnection);
    } else {
        QTimer::singleShot(kConditionPollMs, this, again);
    }
}

// Another program (or test) makes the file: the next line waits for it, so
// that two programs can take turns on shared stores.
void ScriptRunner::awaitFile(const QString& path, int lineNumber, int waitedMs) {
    if (finished_) return;
    // Tests existence alone, not size or content. A relative path was already resolved against
    // workingDir_ by step().
    if (QFileInfo::exists(path)) {
        QTimer::singleShot(kStepDelayMs, this, &ScriptRunner::step);
        return;
    }
    if (waitedMs >= kAwaitFileMs) {
        qCritical().noquote() << QStringLiteral("script line %1 (waitfile): %2 did not appear")
                                     .arg(lineNumber)
                                     .arg(path);
        failed_ = true;
        finish(2);
        return;
    }
    QTimer::singleShot(kAwaitPollMs, this, [this, path, lineNumber, waitedMs] {
        awaitFile(path, lineNumber, waitedMs + kAwaitPollMs);
    });
}

// Blank lines and lines starting with # succeed without doing anything. The built-in names are
// compared exactly, in lower case.
bool ScriptRunner::run(const QString& line, QString* error) {
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) return true;
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString command = words[0];
    // Taken from the line and not from the split words, so spaces inside the text survive: "type a
    // b" types both of them.
    const QString rest = line.mid(command.size()).trimmed();
    static const QStringList mouseCommands = {QStringLiteral("click"),   QStringLiteral("rclick"),
                                              QStringLiteral("dclick"),  QStringLiteral("press"),
                                              QStringLiteral("release"), QStringLiteral("move")};
    if (mouseCommands.contains(command)) {
        QPoint point;
        if (!parsePoint(words, &point)) {
            *error = QStringLiteral("expected: %1 X Y").arg(command);
            return false;
        }
        return mouse(command, point, error);
    }
    if (command == QLatin1String("type")) {
        type(rest);
        return true;
    }
    if (command == QLatin1String("key")) return key(rest, error);
    // The pause itself was set in step(); this only checks that the argument is a number, so a
    // bare "wait" fails the line.
    if (command == QLatin1String("wait")) {
        bool ok = false;
        rest.toInt(&ok);
        if (!ok) *error = QStringLiteral("expected: wait MS");
        return ok;
    }
    if (command == QLatin1String("shot")) return shot(rest, error);
    if (command == QLatin1String("dump")) return dump(rest, error);
    // Looked up after the commands above and before those below: a handler added as "shot" is not
    // reached, while one added as "close" or "quit" takes the place of the built-in.
    if (const auto own = commands_.constFind(command); own != commands_.constEnd())
        return (*own)(rest, error);
    if (command == QLatin1String("close")) {
        // The window system's close command, delivered once this line is done.
        QMetaObject::invokeMethod(stage_, &QWidget::close, Qt::QueuedConnection);
        return true;
    }
    if (command == QLatin1String("quit")) {
        finish(0);
        return true;
    }
    *error = QStringLiteral("unknown command");
    return false;
}

// Returns the first hit from the top, so a point covered by a dialog belongs to the dialog. The
// frame counts as part of the window, and one without a native handle is passed over.
QWindow* ScriptRunner::windowAt(QPoint global) const {
    for (QWidget* w : windowsTopFirst(stage_)) {
        if (w->frameGeometry().contains(global) && w->windowHandle()) return w->windowHandle();
    }
    return nullptr;
}

// Events go to the native window, and Qt itself finds the widget under the point. With the canvas
// at 100,80 on the screen, script point 10,20 is 110,100; in a dialog whose contents start at
// 90,70 that becomes 20,30.
bool ScriptRunner::mouse(const QString& command, QPoint canvasPoint, QString* error) {
    const QPoint global = toGlobal(stage_, canvasPoint);
    QWindow* window = windowAt(global);
    if (!window) {
        *error = QStringLiteral("no window at %1,%2").arg(canvasPoint.x()).arg(canvasPoint.y());
        return false;
    }
    const QPoint local = window->mapFromGlobal(global);
    if (command == QLatin1String("click")) {
        QTest::mouseClick(window, Qt::LeftButton, {}, local);
    } else if (command == QLatin1String("rclick")) {
        QTest::mouseClick(window, Qt::RightButton, {}, local);
    } else if (command == QLatin1String("dclick")) {
        // press, move and release are separate commands so that a script can build a drag from
        // several lines. The last branch is "move", the one name run() lets through that is not
        // tested here.
        QTest::mouseDClick(window, Qt::LeftButton, {}, local);
    } else if (command == QLatin1String("press")) {
        QTest::mousePress(window, Qt::LeftButton, {}, local);
    } else if (command == QLatin1String("release")) {
        QTest::mouseRelease(window, Qt::LeftButton, {}, local);
    } else {
        QTest::mouseMove(window, local);
    }
    return true;
}

bool ScriptRunner::key(const QString& name, QString* error) {
    const QKeySequence sequence = QKeySequence::fromString(normaliseKeyName(name));
    if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown) {
        *error = QStringLiteral("unknown key %1").arg(name);
        return false;
    }
    // A sequence can hold several chords, of which the first is sent: "Ctrl+K, Ctrl+C" presses
    // Ctrl+K.
    const QKeyCombination combination = sequence[0];
    Qt::Key keyCode = combination.key();
    // Enter is the keypad key in Qt; both names press the main Return key.
    if (keyCode == Qt::Key_Enter) keyCode = Qt::Key_Return;
    QTest::keyClick(keyTarget(stage_), keyCode, combination.keyboardModifiers());
    return true;
}

void ScriptRunner::type(const QString& text) {
    // Stays set while the characters are sent and is cleared after the loop. An early return added
    // in between would leave it set.
    CourseKeyboard::setBypass(true);
    for (QChar c : text) {
        // Looked up again for each character, since the one before may have moved the focus or
        // opened a dialog. The events carry the character as text, with no key code.
        QWidget* target = keyTarget(stage_);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
    CourseKeyboard::setBypass(false);
}

// Paints from the back to the front: the surface first, then the other windows in reverse of
// windowsTopFirst, so the topmost ends on top. What sticks out of the surface is cut off.
QImage ScriptRunner::canvasShot(QWidget* stage) {
    QWidget* surface = surfaceOf(stage);
    QImage image(surface->size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::black);
    QPainter painter(&image);
    const QPoint origin = toGlobal(stage, QPoint(0, 0));
    painter.drawPixmap(0, 0, surface->grab());
    QList<QWidget*> over = windowsTopFirst(stage);
    over.removeAll(stage);
    for (auto it = over.crbegin(); it != over.crend(); ++it) {
        QWidget* w = *it;
        // Uses geometry() and not frameGeometry(), because grab() holds the contents without the
        // frame. A window at 300,200 over a surface at 100,50 is drawn at 200,150.
        painter.drawPixmap(w->geometry().topLeft() - origin, w->grab());
    }
    return image;
}

QString ScriptRunner::outputPath(const QString& file) const {
    return QDir(workingDir_).absoluteFilePath(file);
}

// The format is fixed, whatever the extension of the file name.
bool ScriptRunner::shot(const QString& file, QString* error) {
    if (!canvasShot(stage_).save(outputPath(file), "PNG")) {
        *error = QStringLiteral("cannot write %1").arg(file);
        return false;
    }
    return true;
}

QJsonArray ScriptRunner::visibleWidgets(QWidget* stage) {
    // The same origin that mouse commands count from, so positions in the list can be used as
    // script coordinates.
    const QPoint origin = toGlobal(stage, QPoint(0, 0));
    QJsonArray widgets;
    for (QWidget* window : windowsTopFirst(stage)) {
        const QString windowName = window->objectName();
        widgets.append(describeWidget(window, windowName, origin));
        for (QWidget* child : window->findChildren<QWidget*>()) {
            // Leaves out children hidden within their window, such as those on a covered tab page.
            // A child that is a window itself gets its own turn in the outer loop when it is
            // visible.
            if (child->isVisibleTo(window) && !child->isWindow())
                widgets.append(describeWidget(child, windowName, origin));
        }
    }
    return widgets;
}

bool ScriptRunner::dump(const QString& file, QString* error) {
    QFile out(outputPath(file));
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1").arg(file);
        return false;
    }
    out.write(QJsonDocument(visibleWidgets(stage_)).toJson());
    return true;
}

// The first call decides the status; later ones do nothing. The flag is set before the callback,
// so a callback that leads back here returns at once.
void ScriptRunner::finish(int exitCode) {
    if (finished_) return;
    finished_ = true;
    if (finishProgram_) {
        finishProgram_(exitCode);
    } else {
        QCoreApplication::exit(exitCode);
    }
}

}  // namespace tavolin
