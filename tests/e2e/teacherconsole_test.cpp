// The teacher console driven by its own script, as a teacher would use it,
// while two pupils' programs on this computer sign in one after the other:
// each pupil keeps their own grade in the console's rows, grid and CSV.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"

using tavolin::e2e::ScriptedRun;

namespace {

// Registers `login`, opens the first topic of phonetics and checks its first
// gap exercise with the four letters given (the right ones are Ү һ ү ө). The
// pause at the start lets the console greet the program (nothing on the
// pupil's screen shows it); every other step waits for its screen.
QString pupilScript(const QString& login, const QStringList& letters, const QString& end) {
    using namespace tavolin::e2e;
    return QStringLiteral("wait 500\n") + registerAndSignIn(login, QStringLiteral("pw")) +
           openPhonetics() + openFirstTopicOfTheTree() + startFirstExercise() +
           QStringLiteral(
               "%1\ntype %2\nkey Space\ntype %3\nkey Space\ntype %4\nkey Space\n"
               "type %5\nidle\n")
               .arg(kFirstGap, letters[0], letters[1], letters[2], letters[3]) +
           checkExercise() + closeResult() + end + QStringLiteral("quit\n");
}

// The console as a program of its own, in a folder of its own.
class Console {
  public:
    explicit Console(const QList<quint16>& ports) : ports_(ports) {}

    QString file(const QString& name) const { return dir_.filePath(name); }
    void start(const QString& script) {
        QFile out(file(QStringLiteral("console.script")));
        out.open(QIODevice::WriteOnly);
        out.write(script.toUtf8());
        out.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TAVOLIN_CLASSROOM_BROADCAST"),
                   QStringLiteral("127.255.255.255"));
        QStringList ports;
        for (quint16 port : ports_)
            ports << QString::number(port);
        env.insert(QStringLiteral("TAVOLIN_CLASSROOM_PORTS"), ports.join(QLatin1Char(',')));
        process_.setProcessEnvironment(env);
        process_.setWorkingDirectory(dir_.path());
        process_.start(QStringLiteral(TEACHER_BINARY),
                       {QStringLiteral("--script"), file(QStringLiteral("console.script"))});
        process_.waitForStarted(10000);
    }
    int finish() {
        if (!process_.waitForFinished(90000)) {
            process_.kill();
            process_.waitForFinished();
            return -2;
        }
        errors_ = QString::fromLocal8Bit(process_.readAllStandardError());
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -3;
    }
    QString errors() const { return errors_; }
    QJsonArray dump(const QString& name) const {
        QFile in(file(name));
        in.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(in.readAll()).array();
    }

  private:
    QList<quint16> ports_;
    QTemporaryDir dir_;
    QProcess process_;
    QString errors_;
};

QStringList cellsOf(const QJsonObject& table, int row) {
    QStringList cells;
    for (const QJsonValue& cell : table["cells"].toArray()[row].toArray())
        cells << cell.toString();
    return cells;
}

QJsonObject buttonWithText(const QJsonArray& widgets, const QString& text) {
    for (const QJsonValue& widget : widgets) {
        if (widget["class"].toString() == QStringLiteral("QPushButton") &&
            widget["text"].toString() == text)
            return widget.toObject();
    }
    return {};
}

// Where a person would click a widget of the console's dump: its middle.
QString middleOf(const QJsonObject& widget) {
    return QStringLiteral("%1 %2")
        .arg(widget["x"].toInt() + widget["width"].toInt() / 2)
        .arg(widget["y"].toInt() + widget["height"].toInt() / 2);
}

}  // namespace

TEST(TeacherConsoleE2E, TwoPupilsOnOneComputerKeepTheirOwnGrades) {
    ScriptedRun first;
    ScriptedRun second;
    second.shareClassroomPortsOf(first);

    // Where the console's buttons are, and those of its question before the
    // link is ended, as a first short run shows them.
    QString saveAt, endAt, confirmAt;
    {
        Console layout(first.classroomPorts());
        layout.start(QStringLiteral("idle\ndump layout.json\nquit\n"));
        ASSERT_EQ(layout.finish(), 0) << layout.errors().toStdString();
        const QJsonArray widgets = layout.dump(QStringLiteral("layout.json"));
        saveAt = middleOf(ScriptedRun::find(widgets, "save"));
        endAt = middleOf(ScriptedRun::find(widgets, "endLink"));
    }
    {
        Console question(first.classroomPorts());
        question.start(
            QStringLiteral("idle\nclick %1\nidle\ndump asked.json\nkey Escape\nquit\n").arg(endAt));
        ASSERT_EQ(question.finish(), 0) << question.errors().toStdString();
        const QJsonObject confirm = buttonWithText(question.dump(QStringLiteral("asked.json")),
                                                   QStringLiteral("Завершить связь"));
        ASSERT_FALSE(confirm.isEmpty());
        confirmAt = middleOf(confirm);
    }

    Console console(first.classroomPorts());
    const QString csv = console.file(QStringLiteral("класс.csv"));
    console.start(
        QStringLiteral("waitfile %1\n"
                       "waitfor summary text=На связи: 1, вышли: 1 20000\n"
                       "idle\ndump console.json\nshot console.png\n"
                       "click %2\nwaitfor fileNameEdit\nkey Ctrl+A\ntype %3\nkey Enter\n"
                       "waitfile %3\n"
                       "click %4\nidle\nclick %5\n"
                       "waitfor summary text=На связи: 0, связь завершена: 1, вышли: 1 "
                       "20000\n"
                       "dump ended.json\nquit\n")
            .arg(second.file(QStringLiteral("pupil2.json")), saveAt, csv, endAt, confirmAt));

    const int firstStatus =
        first.run(pupilScript(QStringLiteral("dulma"), {"Ү", "һ", "ү", "ө"}, {}));
    // The second pupil stays until the console has seen both, and is told
    // when the teacher ends the link.
    const QString end = QStringLiteral(
                            "dump pupil2.json\nwaitfile %1\n"
                            "waitfor Memo1 contains=таһарба 20000\ndump told.json\nwaitfile %2\n")
                            .arg(console.file(QStringLiteral("console.json")),
                                 console.file(QStringLiteral("ended.json")));
    const int secondStatus =
        second.run(pupilScript(QStringLiteral("bair"), {"а", "а", "а", "а"}, end));
    const int consoleStatus = console.finish();
    ASSERT_EQ(firstStatus, 0) << first.errorOutput().toStdString();
    ASSERT_EQ(secondStatus, 0) << second.errorOutput().toStdString() << "\nconsole "
                               << consoleStatus << ": " << console.errors().toStdString();
    ASSERT_EQ(consoleStatus, 0) << console.errors().toStdString();

    const QJsonArray shown = console.dump(QStringLiteral("console.json"));
    const QJsonObject pupils = ScriptedRun::find(shown, "pupils");
    ASSERT_EQ(pupils["cells"].toArray().size(), 2);
    EXPECT_EQ(cellsOf(pupils, 0).mid(0, 2), (QStringList{"dulma", "вышел"}));
    EXPECT_EQ(cellsOf(pupils, 1).mid(0, 2), (QStringList{"bair", "на связи"}));
    EXPECT_EQ(cellsOf(pupils, 0).value(3), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(cellsOf(pupils, 1).value(3), QStringLiteral("127.0.0.1"));
    const QJsonObject grid = ScriptedRun::find(shown, "grid");
    EXPECT_EQ(cellsOf(grid, 0), (QStringList{"dulma", "5", "5,0"}));
    EXPECT_EQ(cellsOf(grid, 1), (QStringList{"bair", "2", "2,0"}));

    // After "Завершить связь" the console says what is true, and so does the pupil's screen.
    const QJsonArray ended = console.dump(QStringLiteral("ended.json"));
    EXPECT_EQ(cellsOf(ScriptedRun::find(ended, "pupils"), 1).value(1),
              QStringLiteral("связь завершена"));
    EXPECT_EQ(cellsOf(ScriptedRun::find(ended, "pupils"), 0).value(1), QStringLiteral("вышел"));
    EXPECT_TRUE(ScriptedRun::find(second.dump(QStringLiteral("told.json")), "Memo1")["text"]
                    .toString()
                    .contains(QStringLiteral("таһарба")));

    QFile saved(csv);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(saved.readAll()).split(QStringLiteral("\r\n"));
    QStringList gradesByLogin;
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() >= 9 && fields[4] == QStringLiteral("упражнение"))
            gradesByLogin << fields[1] + QLatin1Char('=') + fields[8];
    }
    EXPECT_EQ(gradesByLogin, (QStringList{"dulma=5", "bair=2"})) << lines.join('\n').toStdString();
}
