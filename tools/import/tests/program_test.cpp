// tavolin-import run as the administrator runs it.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

std::string str(const QString& text) {
    return text.toStdString();
}

const QString kProgram = QStringLiteral(TAVOLIN_IMPORT_PROGRAM);
const QString kFixtures = QStringLiteral(TAVOLIN_JET_FIXTURES);

QByteArray folderChecksum(const QString& folder) {
    QCryptographicHash sum(QCryptographicHash::Sha256);
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString& name : files) {
        QFile file(name);
        file.open(QIODevice::ReadOnly);
        sum.addData(name.toUtf8());
        sum.addData(file.readAll());
    }
    return sum.result();
}

class ImportProgramTest : public ::testing::Test {
  protected:
    void SetUp() override { target = dir.path() + QStringLiteral("/новый"); }

    // OLD: a writable copy of a fixture set, so that a test may damage it.
    QString copyOf(const QString& set) {
        const QString old = dir.path() + QStringLiteral("/старый");
        QDir().mkpath(old + QStringLiteral("/data"));
        for (const char* store : {"ex", "dict", "usr"}) {
            const QString to = old + QStringLiteral("/data/") + QLatin1String(store);
            QFile::copy(kFixtures + QLatin1Char('/') + set + QStringLiteral("/data/") +
                            QLatin1String(store),
                        to);
            QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        return old;
    }

    int run(const QStringList& arguments) {
        QProcess process;
        process.start(kProgram, arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        out = QString::fromLocal8Bit(process.readAllStandardOutput());
        err = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QTemporaryDir dir;
    QString target;
    QString out;
    QString err;
};

TEST_F(ImportProgramTest, SaysEachStepOnItsLineAndEndsWithTheSummary) {
    const QString old = kFixtures + QStringLiteral("/small");
    ASSERT_EQ(run({old, target}), 0) << str(err);
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Not a terminal: no bar redrawn in place, one line per step.
    EXPECT_FALSE(out.contains(QLatin1Char('\r')));
    for (const char* line :
         {"Чтение data/ex: готово (4)", "Чтение data/dict: готово (1)",
          "Чтение data/usr: готово (1)", "Пароли учеников: готово (3)",
          "Копирование файлов: готово (1)", "  data/ex, таблица ex1: записей 4",
          "  data/dict, таблица dict: записей 2", "  data/usr, таблица usr1: записей 3",
          "  Скопировано файлов: 1", "Старая папка не изменена."})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << str(out);
    EXPECT_TRUE(err.isEmpty()) << str(err);
}

TEST_F(ImportProgramTest, ADamagedStoreEndsWithStatusTwoNamingIt) {
    const QString old = copyOf(QStringLiteral("small"));
    QFile ex(old + QStringLiteral("/data/ex"));
    ASSERT_TRUE(ex.resize(50000));
    EXPECT_EQ(run({old, target}), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("data/ex"))) << str(err);
    EXPECT_TRUE(err.contains(QStringLiteral("Новая папка не создана"))) << str(err);
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(ImportProgramTest, ARefusedImportEndsWithStatusOne) {
    const QString old = kFixtures + QStringLiteral("/small");
    EXPECT_EQ(run({}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("tavolin-import"))) << str(err);
    EXPECT_EQ(run({old}), 1);
    EXPECT_EQ(run({dir.path() + QStringLiteral("/нет"), target}), 1);
    EXPECT_FALSE(QFileInfo::exists(target));
    QDir().mkpath(target + QStringLiteral("/что-то"));
    EXPECT_EQ(run({old, target}), 1);
    EXPECT_TRUE(err.contains(target)) << str(err);
}

// Killed while the passwords are hashed: NEW is not there, not even half of
// it, and OLD is as it was.
TEST_F(ImportProgramTest, KilledHalfWayLeavesNoNewFolder) {
    const QString old = copyOf(QStringLiteral("large"));
    const QByteArray before = folderChecksum(old);
    QProcess process;
    process.start(kProgram, {old, target});
    QByteArray seen;
    while (!seen.contains(QStringLiteral("Чтение data/usr: готово").toUtf8()) &&
           process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(30000);
        seen += process.readAllStandardOutput();
    }
    ASSERT_EQ(process.state(), QProcess::Running) << seen.toStdString();
    process.kill();
    process.waitForFinished();
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(folderChecksum(old), before);
}

}  // namespace

namespace {

// Stopped politely (Ctrl+C, a closed terminal) while the passwords are
// hashed: it says so, and nothing is left beside NEW either.
TEST_F(ImportProgramTest, StoppedHalfWayCleansUpAfterItself) {
    const QString old = copyOf(QStringLiteral("large"));
    QProcess process;
    process.start(kProgram, {old, target});
    QByteArray seen;
    while (!seen.contains(QStringLiteral("Чтение data/usr: готово").toUtf8()) &&
           process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(30000);
        seen += process.readAllStandardOutput();
    }
    ASSERT_EQ(process.state(), QProcess::Running) << seen.toStdString();
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError())
                    .contains(QStringLiteral("Перенос остановлен")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("старый")});
}

// A new folder where nothing can be made: refused, nothing written.
TEST_F(ImportProgramTest, ANewFolderThatCannotBeWrittenIsRefused) {
    EXPECT_EQ(run({kFixtures + QStringLiteral("/small"), QStringLiteral("/proc/tavolin-новый")}),
              1);
    EXPECT_TRUE(err.contains(QStringLiteral("/proc"))) << str(err);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/tavolin-новый")));
}

}  // namespace
