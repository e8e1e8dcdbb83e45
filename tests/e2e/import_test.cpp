// A school's old course brought over with tavolin-import and used at once:
// a pupil of the old register signs in with the old password and stores a
// grade of an exercise of the old store, merged into the old results.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"

using namespace tavolin::e2e;

namespace {

QMap<QString, QByteArray> checksums(const QString& folder) {
    QMap<QString, QByteArray> sums;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        sums[file.fileName()] =
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    return sums;
}

// The sample course's folder as the old program would have left it: its
// three stores are the Jet files of a school's course.
QString oldCourseFolder(const ScriptedRun& run) {
    const QString folder = run.programFolder();
    for (const char* store : {"ex", "dict", "usr"}) {
        const QString file = folder + QStringLiteral("/data/") + QLatin1String(store);
        QFile::remove(file);
        QFile::copy(QStringLiteral(TAVOLIN_JET_FIXTURES "/small/data/") + QLatin1String(store),
                    file);
    }
    return folder;
}

TEST(ImportE2E, AnImportedPupilSignsInWithTheOldPasswordAndStoresAGrade) {
    ScriptedRun run;
    const QString old = oldCourseFolder(run);
    const auto before = checksums(old);
    const QString imported = run.file(QStringLiteral("imported"));
    QProcess import;
    import.start(QStringLiteral(TAVOLIN_IMPORT_PROGRAM), {old, imported});
    ASSERT_TRUE(import.waitForFinished(120000));
    ASSERT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();
    run.useProgramFolder(imported);
    ASSERT_EQ(run.registerField(QStringLiteral("Сэсэг"), QStringLiteral("e1")),
              QStringLiteral("t0^/1;5/2;4^"));

    // Сэсэг of the old register, her old password; topic 2 of phonetics,
    // whose one exercise came from the old store: "М*рин.", answered right.
    const QString script =
        QStringLiteral("%1\nidle\n%2\ntype Сэсэг\n%3\ntype наран\n%4\nidle\n")
            .arg(kSignInArea, kLoginEdit, kPasswordEdit, kOkSigningIn) +
        openPhonetics() +
        QStringLiteral(
            "%1\nidle\ndclick 220 133\nidle\n%2\nwaitfor GapTextEditor "
            "contains=М*рин.\nclick 88 146\ntype о\n%3\nwaitfor ResultDialog\n%4\n"
            "waitfor ResultDialog hidden\nidle\nquit\n")
            .arg(kFirstSection, kFirstExercise, kCheckButton, kResultOk);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    EXPECT_TRUE(
        run.errorOutput().contains(QStringLiteral("register: stored e1 topic 2 item 1 grade 5")))
        << run.errorOutput().toStdString();
    const QString results = run.registerField(QStringLiteral("Сэсэг"), QStringLiteral("e1"));
    EXPECT_TRUE(results.contains(QStringLiteral("t0^/1;5/2;4^"))) << results.toStdString();
    EXPECT_TRUE(results.contains(QStringLiteral("t2^/1;5^"))) << results.toStdString();
    EXPECT_EQ(run.registerField(QStringLiteral("Сэсэг"), QStringLiteral("c1")),
              QStringLiteral("t0^/1;4^"));
    EXPECT_EQ(checksums(old), before);
}

}  // namespace

namespace {

bool anyWidgetSays(const QJsonArray& widgets, const QString& text) {
    for (const QJsonValue& widget : widgets)
        if (widget.toObject().value(QStringLiteral("text")).toString().contains(text)) return true;
    return false;
}

// The old course's folder opened as it is: the course says that its stores
// are the old program's and names the program that converts them.
TEST(ImportE2E, TheOldFolderAsItIsNamesTavolinImport) {
    ScriptedRun run;
    oldCourseFolder(run);
    const QString script =
        QStringLiteral(
            "%1\nwaitfor Memo1 contains=data/usr\ndump register.json\n%2\n"
            "waitfor MessageWindow hidden\n")
            .arg(kSignInArea, kMessageOk) +
        // The phonetics' tree does not open: the course says why instead.
        QStringLiteral("%1\nidle\n%2\nwaitfor Memo1 contains=data/ex\ndump exercises.json\nquit\n")
            .arg(kGrammarPart, kPhonetics);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    const QJsonArray atSignIn = run.dump(QStringLiteral("register.json"));
    EXPECT_TRUE(anyWidgetSays(atSignIn, QStringLiteral("data/usr")));
    EXPECT_TRUE(anyWidgetSays(atSignIn, QStringLiteral("tavolin-import")));
    const QJsonArray inCourse = run.dump(QStringLiteral("exercises.json"));
    EXPECT_TRUE(anyWidgetSays(inCourse, QStringLiteral("data/ex")));
    EXPECT_TRUE(anyWidgetSays(inCourse, QStringLiteral("tavolin-import")));
    EXPECT_FALSE(anyWidgetSays(inCourse, QStringLiteral("Error in starting ADO!")));
}

}  // namespace
