// The Debian package as a school's administrator gets it: built by CPack,
// checked by lintian, desktop-file-validate and appstreamcli, unpacked into
// a root of its own that is made read-only, and the installed program run
// from there on a data folder elsewhere. A pupil signs in, stores a grade,
// finishes a game and saves a family tree; nothing is written under the
// installed tree, and the next start finds all of it again.
//
// One process for the whole program: the package is built and unpacked once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include "e2e/coursescreens.h"
#include "greetings/bodygame/bodygamedata.h"
#include "greetings/games/gamesrandom.h"
#include "greetings/games/wordtest.h"
#include "support/freeports.h"

using namespace tavolin;
using namespace tavolin::e2e;

namespace {

// runInstalled() hands this number to the program as TAVOLIN_GAMES_SEED and finishTheBodyGame()
// replays the draws from it. The two must agree, or the scripted clicks answer other questions
// than the ones asked.
constexpr quint32 kGamesSeed = 2026;
const QString kLogin = QStringLiteral("dulma");
const QString kPassword = QStringLiteral("pw-27");
// The account the installed program runs as when the test runs as root, so
// that the read-only tree really stops it.
constexpr uid_t kNobody = 65534;

// status is the exit code after a normal exit, -2 when the program didn't finish in time and was
// killed, and -3 after a crash, so `EXPECT_EQ(status, 0)` covers all of these. The -1 is only the
// value before a run.
struct Outcome {
    int status = -1;
    QString output;
};

// A tool that isn't installed also ends as -2, since waitForFinished() returns false for a process
// that never started; its output is then empty.
Outcome runCommand(const QString& program, const QStringList& arguments, int timeoutMs = 120000) {
    QProcess process;
    // Error text goes into the same stream as normal output, so a failed expectation prints both
    // in the order they were written.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // The second wait collects the killed process; without it the QProcess would be destroyed
        // while still running, and the last output could be missed.
        process.waitForFinished();
        return {-2, QString::fromLocal8Bit(process.readAll())};
    }
    // exitCode() means something only after a normal exit, so a crash is turned into -3 first.
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
    return {status, QString::fromLocal8Bit(process.readAll())};
}

// Four ports for the run's classroom link that nothing else uses (below the
// ephemeral range): a busy one would make the program say another copy runs.
QString freeClassroomPorts() {
    QStringList ports;
    for (quint16 port : testutil::freePortBlock(4))
        ports << QString::number(port);
    return ports.join(QLatin1Char(','));
}

// Every entry below `root` with its kind, size, time and mode: any write
// under it changes this.
QStringList snapshot(const QString& root) {
    // Hidden brings in dot files, and System brings in links whose target is missing, sockets and
    // pipes. Without these flags such an entry could appear under the tree and go unnoticed.
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // A link is recorded by its target, because size() would follow it and report the file
        // behind it. The time is kept in milliseconds, so a rewrite of equal length still shows.
        // The mode is in hexadecimal with one digit each for owner, user, group and others:
        // r-xr-xr-x, seen by the ordinary account that owns the file, prints as 5555.
        entries << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(info.filePath())
                       .arg(info.isSymLink() ? QStringLiteral("link ") + info.symLinkTarget()
                                             : QString::number(info.size()))
                       .arg(info.lastModified().toMSecsSinceEpoch())
                       .arg(static_cast<int>(info.permissions()), 0, 16)
                       .arg(info.isDir() ? "dir" : "file");
    }
    // A directory walk promises no order, so the lines are sorted; otherwise two snapshots of an
    // unchanged tree could compare as different.
    entries.sort();
    return entries;
}

// Links are left out because changing the mode of a link changes the file it points to, which may
// lie outside `root`. A second call changes nothing, so each test can call it whichever test ran
// before.
void makeReadOnly(const QString& root) {
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    // The walk is finished before any mode changes, and it doesn't return `root` itself, so that
    // is put in by hand. Parents may come before their children: a folder without the write bit
    // still lets its owner change modes below it.
    QStringList paths{root};
    while (it.hasNext())
        paths << it.next();
    for (const QString& path : paths) {
        // Read and execute bits stay, so the tree can still be listed and its programs started:
        // 0755 becomes 0555 and 0644 becomes 0444.
        QFile::setPermissions(path,
                              QFile::permissions(path) & ~(QFile::WriteOwner | QFile::WriteGroup |
                                                           QFile::WriteOther | QFile::WriteUser));
    }
}

// Like the other script helpers it only returns text, one command per line with a newline at the
// end, so pieces can be joined with +. It needs a pupil already in the register; the first run
// gets one from registerAndSignIn().
QString signIn() {
    return QStringLiteral("%1\nwait 100\n%2\ntype %3\n%4\ntype %5\n%6\nwait 300\n")
        .arg(kSignInArea, kLoginEdit, kLogin, kPasswordEdit, kPassword, kOkSigningIn);
}

// The first exercise of the first phonetics topic solved and its result closed.
QString storeAGrade() {
    // The two templates are filled separately, so %1 to %3 stand for the section, topic and
    // exercise in the first, and for the gap, the check button and the result's button in the
    // second. The text has to follow a sign-in.
    return openPhonetics() +
           QStringLiteral("%1\nwait 200\n%2\nwait 300\n%3\nwait 300\n")
               .arg(kFirstSection, kFirstTopic, kFirstExercise) +
           QStringLiteral(
               "%1\ntype Ү\nkey Space\ntype һ\nkey Space\ntype ү\nkey Space\ntype ө\nwait 100\n"
               "%2\nwait 300\n%3\nwait 300\n")
               .arg(kFirstGap, kCheckButton, kResultOk);
}

// Whole script commands with fixed window positions, shared by the game and the tree scripts. If
// the chooser's layout moves, both must follow.
const char* kGreetingsPart = "click 668 325";
const char* kGamesButton = "click 140 213";

// The body-parts game from the chooser: "Наадаха", every question answered
// right (the game's draws replayed with the same seed), the results shown.
QString finishTheBodyGame() {
    QString script = QStringLiteral(
                         "%1\nwait 300\n%2\nwait 100\nclick 120 307\nwait 400\n"
                         "click 730 553\nwait 200\n")
                         .arg(kGreetingsPart, kGamesButton);
    // The words and their places come from the program's own tables, both indexed by stage, so a
    // changed word list needs no change here.
    const QVector<QStringList> words = bodygame::words();
    const QVector<QVector<QPoint>> places = bodygame::places();
    // This test object runs beside the script and is given the same words, question count and seed
    // as the game. The replay holds only while the program makes the same draws in the same order;
    // an extra draw before the first question would shift each click.
    WordTest test(words, bodygame::kQuestionsPerStage, seededGamesRandom(kGamesSeed));
    test.start();
    while (!test.finished()) {
        const int stage = test.stage();
        // Labels count from 1 and the list from 0: the third word of a stage has index 2, label 3
        // and the place places[stage][2]. The asked word must be among the stage's words, since a
        // miss would give label 0 and index -1.
        const int label = static_cast<int>(words[stage].indexOf(test.askedWord())) + 1;
        // The click lands 10 to the right of and 12 below the stored point: a place at 100, 200 is
        // clicked at 110, 212.
        const QPoint at = places[stage][label - 1] + QPoint(10, 12);
        script += QStringLiteral("click %1 %2\nwait 60\n").arg(at.x()).arg(at.y());
        // Answering moves the replay on to the next question, and to the next stage when one is
        // done, so it has to come after stage and label were used for the click.
        test.answer(label);
    }
    // The dump has a relative name and lands in the program's working folder, output(), where
    // dump() looks for it.
    return script + QStringLiteral("wait 300\ndump game.json\n");
}

// The family tree screen from the chooser.
QString openTheTreeScreen() {
    // Saving and reopening both begin here. Each expects a freshly started program with the pupil
    // signed in, as the clicks start from the chooser.
    return QStringLiteral(
               "%1\nwait 300\n%2\nwait 100\nclick 120 292\nwait 300\n"
               "press 590 405\nrelease 590 405\nwait 300\n")
        .arg(kGreetingsPart, kGamesButton);
}

// Two persons added, then saved under the name the save dialog is given in
// the folder it opens in.
QString saveATree() {
    // Both persons start from a press at 60, 60 and are released at different points, 110, 230 and
    // 260, 230, so they lie apart. The name typed is just "family"; the test then looks for
    // family1.chr and family2.chp. The last line waits until the dialog has gone, so that the
    // "quit" which follows doesn't come while it is still open.
    return openTheTreeScreen() +
           QStringLiteral(
               "click 700 160\ntype Баир\nclick 700 186\ntype 1950\nclick 690 285\nwait 50\n"
               "rclick 60 60\npress 60 60\nrelease 110 230\n"
               "rclick 110 230\nclick 700 160\ntype Сэсэг\nclick 700 186\ntype 1952\n"
               "click 720 236\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n"
               "click 690 285\nwait 50\nrclick 60 60\npress 60 60\nrelease 260 230\n"
               "click 756 436\nwaitfor fileNameEdit\ntype family\nkey Enter\n"
               "waitfor fileNameEdit hidden\n");
}

QString openTheTree() {
    // Here the full file name is typed, not the bare "family" used for saving. Waiting for Person2
    // holds the dump back until the second person is on the screen.
    return openTheTreeScreen() +
           QStringLiteral(
               "click 756 371\nwaitfor fileNameEdit\ntype family1.chr\nkey Enter\n"
               "waitfor Person2\ndump tree.json\n");
}

// Returns the first widget with this name, or an empty object when there is none. Its "text" then
// equals no login, so a missing widget fails the expectation and doesn't crash the test.
QJsonObject widget(const QJsonArray& widgets, const QString& name) {
    for (const QJsonValue& value : widgets) {
        if (value[QStringLiteral("name")].toString() == name) return value.toObject();
    }
    return {};
}

// The static members carry one build through both tests: SetUpTestSuite() builds and unpacks,
// SetUp() stops a test if that failed, and TearDownTestSuite() removes everything. Below work_ lie
// the package, the unpacked root, the current script, and the output and data folders. The output
// folder is shared by all runs, so a dump stays there until a later one of the same name replaces
// it.
class InstalledPackage : public ::testing::Test {
  protected:
    // Nothing is asserted here. A failed step leaves deb_ empty, and SetUp() then fails each test
    // with the build's output.
    static void SetUpTestSuite() {
        work_ = new QTemporaryDir;
        // A QTemporaryDir is open to its owner only. The other account the program may run as must
        // be able to enter it to reach the unpacked tree and the script.
        QFile::setPermissions(work_->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
        // -B sends the package into the temporary folder, not the build folder, so the search
        // below can't find one left from an earlier build. The limit is five minutes, as packing
        // may take longer than the two minutes runCommand() allows by default.
        const Outcome built = runCommand(
            QStringLiteral(TAVOLIN_CPACK),
            {QStringLiteral("--config"), QStringLiteral(TAVOLIN_BUILD_DIR "/CPackConfig.cmake"),
             QStringLiteral("-B"), work_->filePath(QStringLiteral("package"))},
            300000);
        buildOutput_ = built.output;
        // The star stands for the version, so a new version needs no change here. None or several
        // matches count as a failed build, because it would be unclear which package to test.
        const QStringList debs = QDir(work_->filePath(QStringLiteral("package")))
                                     .entryList({QStringLiteral("tavolin_*_amd64.deb")});
        if (built.status != 0 || debs.size() != 1) return;
        deb_ = work_->filePath(QStringLiteral("package/") + debs.first());
        root_ = work_->filePath(QStringLiteral("root"));
        // -x only extracts the files: it runs none of the package's install scripts and needs no
        // root rights.
        const Outcome unpacked =
            runCommand(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, root_});
        if (unpacked.status != 0) deb_.clear();
    }
    static void TearDownTestSuite() {
        // The unpacked tree is read-only; it must be writable to go.
        if (!root_.isEmpty()) {
            QDirIterator it(root_, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                            QDirIterator::Subdirectories);
            // The iterator yields only what lies below root_, so root_ gets its write bit back
            // separately. Folders are enough, because deleting a file needs write permission on
            // its folder and not on the file.
            QFile::setPermissions(root_, QFile::permissions(root_) | QFile::WriteOwner);
            while (it.hasNext()) {
                const QString dir = it.next();
                QFile::setPermissions(dir, QFile::permissions(dir) | QFile::WriteOwner);
            }
        }
        // Deleting the QTemporaryDir removes the folder with all its contents, so it comes after
        // the write bits are back.
        delete work_;
    }

    // A fatal failure in SetUp() keeps the test's body from running, so the tests can rely on deb_
    // and root_ being set.
    void SetUp() override { ASSERT_FALSE(deb_.isEmpty()) << buildOutput_.toStdString(); }

    // Runs the installed `tavolin` (no --content: the course is the one
    // installed beside it) on `data` (none: the default); as another account
    // than root.
    // Every step waits until the program has done what the last one asked,
    // not for a time.
    Outcome runInstalled(QString script, const QString& data) {
        // Only whole lines match: "wait 300" becomes "idle", while "waitfor fileNameEdit" stays as
        // it is.
        script.replace(
            QRegularExpression(QStringLiteral("^wait \\d+$"), QRegularExpression::MultilineOption),
            QStringLiteral("idle"));
        const QString scriptFile = work_->filePath(QStringLiteral("run.script"));
        QFile out(scriptFile);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(script.toUtf8());
        out.close();
        QProcess process;
        // The script's dumps have relative names, so the working folder decides where they land;
        // dump() reads from the same output().
        process.setWorkingDirectory(output());
        process.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Values left in the caller's environment could point the program at another course or
        // data folder than the installed one and `data`. XDG_RUNTIME_DIR belongs to the calling
        // account, and the account switched to below has no access to it.
        for (const char* name : {"TAVOLIN_CONTENT", "TAVOLIN_DATA", "XDG_RUNTIME_DIR"})
            env.remove(QString::fromLatin1(name));
        // Whatever the program keeps in its home goes to the scratch folder and not to the home of
        // whoever runs the test.
        env.insert(QStringLiteral("HOME"), output());
        // Neither a display nor a sound device is needed, so the test also runs on a build server.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        // This address lies in the loopback network, so nothing sent to it leaves the computer.
        env.insert(QStringLiteral("TAVOLIN_CLASSROOM_BROADCAST"),
                   QStringLiteral("127.255.255.255"));
        env.insert(QStringLiteral("TAVOLIN_CLASSROOM_PORTS"), freeClassroomPorts());
        env.insert(QStringLiteral("TAVOLIN_GAMES_SEED"), QString::number(kGamesSeed));
        process.setProcessEnvironment(env);
        QStringList arguments{QStringLiteral("--window"), QStringLiteral("--no-sound"),
                              QStringLiteral("--script"), scriptFile};
        if (!data.isEmpty()) arguments << QStringLiteral("--data") << data;
        QString program = root_ + QStringLiteral("/usr/bin/tavolin");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        // File modes don't hold root back, so a run as root would write into the read-only tree
        // unhindered. setpriv changes user and group and drops the extra groups before it starts
        // the program. Without setpriv the program runs as root.
        if (::geteuid() == 0 && !setpriv.isEmpty()) {
            // "--" ends setpriv's own options, so "--window" and the rest reach tavolin. `program`
            // goes into the list here and is replaced by setpriv only afterwards; the other order
            // would make setpriv start itself.
            arguments =
                QStringList{QStringLiteral("--reuid=%1").arg(kNobody),
                            QStringLiteral("--regid=%1").arg(kNobody),
                            QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
                arguments;
            program = setpriv;
        }
        process.start(program, arguments);
        // Each script has to end with "quit"; a program still open after 60 seconds is killed and
        // reported as -2, as in runCommand().
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return {-2, QString::fromLocal8Bit(process.readAll())};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3,
                QString::fromLocal8Bit(process.readAll())};
    }

    // A folder the program's account may write: the data folder, the dumps.
    static QString writableFolder(const QString& name) {
        // Can be called again for the same name: mkpath() accepts an existing folder and its
        // contents stay. That lets later starts find the data of earlier ones.
        const QString folder = work_->filePath(name);
        QDir().mkpath(folder);
        if (::geteuid() == 0) {
            // An empty name reports the failure. The caller must check it, because runInstalled()
            // takes an empty data folder as a wish to leave out --data.
            if (::chown(QFile::encodeName(folder).constData(), kNobody, kNobody) != 0) return {};
        }
        return folder;
    }
    static QString output() { return writableFolder(QStringLiteral("output")); }

    // A missing or unreadable dump gives an empty array, in which widget() finds nothing, so the
    // expectation on the widget fails.
    static QJsonArray dump(const QString& name) {
        QFile in(output() + QLatin1Char('/') + name);
        if (!in.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(in.readAll()).array();
    }

    // Gives an empty string when the register can't be opened, the pupil isn't in it or the field
    // is empty, so one isEmpty() check covers all these cases.
    static QString registerField(const QString& store, const QString& field) {
        // A name of its own keeps this connection from replacing another one in the process.
        const QString connection = QUuid::createUuid().toString();
        QString value;
        {
            // `db` and `query` have to be gone before removeDatabase(), which otherwise warns that
            // the connection is still in use; the inner block ends their lives in time.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(store);
            // Opened read-only, a missing register stays missing and the query fails; by default
            // SQLite would create an empty file. The option only counts when set before open().
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery query(db);
                // A column name can't be bound as a value, so it is put into the text, while the
                // login is bound.
                query.prepare(QStringLiteral("SELECT %1 FROM usr1 WHERE login = ?").arg(field));
                query.addBindValue(kLogin);
                if (query.exec() && query.next()) value = query.value(0).toString();
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return value;
    }

    // Static because GoogleTest makes a new fixture object for each test, while the package is
    // built once for all of them.
    static QTemporaryDir* work_;
    static QString buildOutput_;
    static QString deb_;
    static QString root_;
};

QTemporaryDir* InstalledPackage::work_ = nullptr;
QString InstalledPackage::buildOutput_;
QString InstalledPackage::deb_;
QString InstalledPackage::root_;

TEST_F(InstalledPackage, PassesLintianAndTheDesktopValidators) {
    // With "--fail-on error" lintian's exit code reports errors only, so warnings don't fail the
    // test.
    const Outcome lintian = runCommand(
        QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error"), deb_});
    EXPECT_EQ(lintian.status, 0) << lintian.output.toStdString();
    EXPECT_FALSE(lintian.output.contains(QStringLiteral("\nE: "))) << lintian.output.toStdString();

    const QString share = root_ + QStringLiteral("/usr/share");
    for (const char* entry : {"org.tavolin.Tavolin.desktop", "org.tavolin.Teacher.desktop"}) {
        const QString file = share + QStringLiteral("/applications/") + QLatin1String(entry);
        const Outcome valid = runCommand(QStringLiteral("desktop-file-validate"), {file});
        EXPECT_EQ(valid.status, 0) << entry << ": " << valid.output.toStdString();
        // The validator can print warnings and still exit with 0, so silence is asked for as well.
        EXPECT_TRUE(valid.output.trimmed().isEmpty())
            << entry << ": " << valid.output.toStdString();
        // The menu entry starts a command the package puts on PATH.
        QFile desktop(file);
        ASSERT_TRUE(desktop.open(QIODevice::ReadOnly)) << entry;
        // Cuts the command out step by step: from "\nExec=tavolin %f\nIcon=x" the first section
        // leaves "tavolin %f\nIcon=x", the second "tavolin %f" and the third "tavolin". The
        // newline in front keeps a TryExec line from matching.
        const QString exec = QString::fromUtf8(desktop.readAll())
                                 .section(QStringLiteral("\nExec="), 1)
                                 .section(QLatin1Char('\n'), 0, 0)
                                 .section(QLatin1Char(' '), 0, 0);
        EXPECT_TRUE(QFileInfo(root_ + QStringLiteral("/usr/bin/") + exec).isSymLink())
            << entry << ": " << exec.toStdString();
    }
    for (const char* info :
         {"org.tavolin.Tavolin.metainfo.xml", "org.tavolin.Teacher.metainfo.xml"}) {
        const QString file = share + QStringLiteral("/metainfo/") + QLatin1String(info);
        // "--no-net" keeps the check from fetching the addresses in the file, so the result
        // doesn't depend on a connection.
        const Outcome valid =
            runCommand(QStringLiteral("appstreamcli"),
                       {QStringLiteral("validate"), QStringLiteral("--no-net"), file});
        EXPECT_EQ(valid.status, 0) << info << ": " << valid.output.toStdString();
    }
    // The commands on PATH, each with its manual page, and the icons at
    // every size of the theme.
    for (const char* command : {"tavolin", "tavolin-teacher", "tavolin-voc", "tavolin-users",
                                "tavolin-kin", "tavolin-import"}) {
        const QFileInfo program(root_ + QStringLiteral("/usr/bin/") + QLatin1String(command));
        // canonicalFilePath() follows the link and is empty when the target is missing, so a
        // dangling link fails too. The link has to be relative to stay inside the unpacked root.
        EXPECT_TRUE(program.isSymLink() && QFileInfo(program.canonicalFilePath()).isExecutable())
            << command;
        EXPECT_TRUE(QFileInfo::exists(share + QStringLiteral("/man/man1/") +
                                      QLatin1String(command) + QStringLiteral(".1.gz")))
            << command;
    }
    for (int size : {16, 32, 48, 64, 128, 256}) {
        for (const char* icon : {"tavolin", "tavolin-teacher"}) {
            // %2 is used twice: size 48 gives icons/hicolor/48x48/apps/tavolin.png.
            EXPECT_TRUE(QFileInfo::exists(QStringLiteral("%1/icons/hicolor/%2x%2/apps/%3.png")
                                              .arg(share)
                                              .arg(size)
                                              .arg(icon)))
                << icon << " " << size;
        }
    }
}

TEST_F(InstalledPackage, ThePupilsFilesGoToTheDataFolderAndAreFoundAgain) {
    makeReadOnly(root_);
    // Taken after makeReadOnly(), since the mode is part of each line and the change itself would
    // look like a write.
    const QStringList before = snapshot(root_);
    const QString data = writableFolder(QStringLiteral("data"));
    ASSERT_FALSE(data.isEmpty());

    // Only this first run registers the pupil. The later ones use signIn(), so they succeed only
    // if the account was kept in `data`.
    const Outcome graded =
        runInstalled(registerAndSignIn(kLogin, kPassword) + storeAGrade() + "quit\n", data);
    ASSERT_EQ(graded.status, 0) << graded.output.toStdString();
    EXPECT_TRUE(graded.output.contains(QStringLiteral("register: stored e1")))
        << graded.output.toStdString() << snapshot(data).join(QLatin1Char('\n')).toStdString();
    const Outcome played = runInstalled(signIn() + finishTheBodyGame() + "quit\n", data);
    ASSERT_EQ(played.status, 0) << played.output.toStdString();
    EXPECT_EQ(widget(dump(QStringLiteral("game.json")), QStringLiteral("result1_0"))["text"],
              kLogin);
    const Outcome saved = runInstalled(signIn() + saveATree() + "quit\n", data);
    ASSERT_EQ(saved.status, 0) << saved.output.toStdString();

    EXPECT_EQ(snapshot(root_), before) << "the installed tree was written";
    // The folder given with --data has a "data" folder of its own inside, so the register lies at
    // data/data/usr below work_.
    const QString store = data + QStringLiteral("/data/usr");
    EXPECT_FALSE(registerField(store, QStringLiteral("e1")).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/images/games/body/res.txt")));
    // Two persons of 32 bytes make 64 here, and two of 216 make 432 in family2.chp. size() is 0
    // for a missing file, so this also checks that the files are there.
    EXPECT_EQ(QFileInfo(data + QStringLiteral("/data/DB/Saves/family1.chr")).size(), 2 * 32)
        << snapshot(data).join(QLatin1Char('\n')).toStdString() << saved.output.toStdString();
    EXPECT_EQ(QFileInfo(data + QStringLiteral("/data/DB/Saves/family2.chp")).size(), 2 * 216);

    // The next start: the pupil signs in with the same password, the game's
    // table holds the first result under the new one, the tree opens again.
    const Outcome again = runInstalled(signIn() + finishTheBodyGame() + "quit\n", data);
    ASSERT_EQ(again.status, 0) << again.output.toStdString();
    // The file of the earlier game has been replaced by now, so the dump is read anew. Both rows
    // must carry the login, which shows that the earlier result was kept.
    const QJsonArray game = dump(QStringLiteral("game.json"));
    EXPECT_EQ(widget(game, QStringLiteral("result1_0"))["text"], kLogin);
    EXPECT_EQ(widget(game, QStringLiteral("result2_0"))["text"], kLogin);
    const Outcome reopened = runInstalled(signIn() + openTheTree() + "quit\n", data);
    ASSERT_EQ(reopened.status, 0) << reopened.output.toStdString();
    const QJsonArray tree = dump(QStringLiteral("tree.json"));
    EXPECT_FALSE(widget(tree, QStringLiteral("Person1")).isEmpty());
    EXPECT_FALSE(widget(tree, QStringLiteral("Person2")).isEmpty());

    // The administrator's tools of the package work on the same folders.
    const Outcome listed = runCommand(root_ + QStringLiteral("/usr/bin/tavolin-users"),
                                      {QStringLiteral("--data"), data, QStringLiteral("list")});
    EXPECT_EQ(listed.status, 0) << listed.output.toStdString();
    EXPECT_TRUE(listed.output.contains(kLogin + QStringLiteral("\t1\t0")))
        << listed.output.toStdString();
    const Outcome terms =
        runCommand(root_ + QStringLiteral("/usr/bin/tavolin-kin"),
                   {QStringLiteral("terms"), data + QStringLiteral("/data/DB/Saves/family1.chr")});
    EXPECT_EQ(terms.status, 0) << terms.output.toStdString();
    EXPECT_EQ(terms.output.count(QLatin1Char('\n')), 2) << terms.output.toStdString();
    // Compared once more, because the later starts and the two tools also ran from the installed
    // tree.
    EXPECT_EQ(snapshot(root_), before) << "the installed tree was written";
}

// Without --data, an installed course writes into the computer's shared
// folder; where that is missing, the pupil is told which folder it is.
TEST_F(InstalledPackage, AMissingSharedFolderIsNamedToThePupil) {
    if (QFileInfo::exists(QStringLiteral(TAVOLIN_SHARED_DATA)))
        GTEST_SKIP() << "this computer has the shared folder; the run would write there";
    makeReadOnly(root_);
    const QStringList before = snapshot(root_);
    // %6 appears twice, so the same password goes into the password and the confirmation field.
    // The empty second argument leaves out --data.
    const Outcome refused = runInstalled(
        QStringLiteral("%1\nidle\n%2\n%3\ntype %4\n%5\ntype %6\n%7\ntype %6\n%8\nidle\n"
                       "dump refused.json\nquit\n")
            .arg(kSignInArea, kRegisterButton, kLoginEdit, kLogin, kPasswordEdit, kPassword,
                 kConfirmationEdit, kOkRegistering),
        QString());
    // The refusal is a message on the screen and not a failed start, so the script runs on to its
    // dump and the program still exits with 0.
    ASSERT_EQ(refused.status, 0) << refused.output.toStdString();
    const QString told = widget(dump(QStringLiteral("refused.json")), "Memo1")["text"].toString();
    EXPECT_TRUE(told.contains(QStringLiteral(TAVOLIN_SHARED_DATA))) << told.toStdString();
    EXPECT_EQ(snapshot(root_), before) << "the installed tree was written";
}

}  // namespace
