// Writing files without following links: a link, a folder or a store where a
// written file should be is refused with nothing written, and a link or
// folder swapped in while the program writes never receives the bytes.
#include "platform/safewrite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <thread>

#include "platform/contentpaths.h"
#include "support/coursewords.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

QByteArray contents(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
}

class SafeWriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ContentPaths::setCurrent(folder.path());
        store = folder.write("data/usr", "the register");
        secret = elsewhere.write("secret.txt", "not the program's");
        folder.mkdir("games");
    }
    void TearDown() override { ContentPaths::setCurrent(QDir::currentPath()); }

    QStringList leftBeside(const QString& dir) const {
        return QDir(dir).entryList({QStringLiteral(".*.new")}, QDir::Files | QDir::Hidden);
    }

    testutil::TempFolder folder;
    testutil::TempFolder elsewhere;
    QString store, secret;
};

TEST_F(SafeWriteTest, WritesTheWholeFileAndLeavesNothingBeside) {
    const QString file = folder.path() + "/games/res.txt";
    ASSERT_TRUE(writeFileSafely(file, "first"));
    ::chmod(QFile::encodeName(file).constData(), 0664);
    QString error;
    ASSERT_TRUE(writeFileSafely(file, "second, longer", &error)) << error.toStdString();
    EXPECT_EQ(contents(file), "second, longer");
    // A rewritten file keeps who may write it (a results table shared by pupils).
    EXPECT_EQ(QFileInfo(file).permissions() & QFileDevice::WriteGroup, QFileDevice::WriteGroup);
    EXPECT_TRUE(leftBeside(folder.path() + "/games").isEmpty());
}

TEST_F(SafeWriteTest, WhatStandsWhereTheFileShouldBeIsRefusedAndLeftAsItWas) {
    const QString games = folder.path() + "/games/";
    ASSERT_TRUE(QFile::link(secret, games + "outside.txt"));
    ASSERT_TRUE(QFile::link(store, games + "register.txt"));
    ASSERT_TRUE(QFile::link(games + "none", games + "dangling.txt"));
    ASSERT_EQ(::link(QFile::encodeName(store).constData(),
                     QFile::encodeName(games + "hard.txt").constData()),
              0);
    folder.mkdir("games/folder.txt");
    struct Case {
        const char* name;
        const char* why;
    };
    const Case cases[] = {
        {"outside.txt", "ссылка"},  {"register.txt", "ссылка"}, {"dangling.txt", "ссылка"},
        {"hard.txt", "баз данных"}, {"folder.txt", "папка"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        QString error;
        EXPECT_FALSE(writeFileSafely(games + name, "garbage", &error)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.why))) << error.toStdString();
        EXPECT_TRUE(testutil::inCourseWords(error, "games/" + name));
    }
    EXPECT_EQ(contents(secret), "not the program's");
    EXPECT_EQ(contents(store), "the register");
    EXPECT_TRUE(QFileInfo(games + "register.txt").isSymLink());
    EXPECT_TRUE(QFileInfo(games + "dangling.txt").isSymLink());
    EXPECT_FALSE(QFile::exists(games + "none"));
    EXPECT_TRUE(leftBeside(games).isEmpty());
}

TEST_F(SafeWriteTest, AStoreItselfIsNeverWritten) {
    QString error;
    EXPECT_FALSE(writeFileSafely(store, "garbage", &error));
    EXPECT_TRUE(testutil::inCourseWords(error, "data/usr"));
    EXPECT_EQ(contents(store), "the register");
}

TEST_F(SafeWriteTest, AFolderOfTheProgramIsNotReachedThroughALink) {
    folder.mkdir("DB");
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder.path() + "/DB/Saves"));
    QString error;
    EXPECT_FALSE(writeFileSafely(folder.path() + "/DB/Saves/tree1.chr", "x", &error));
    EXPECT_TRUE(testutil::inCourseWords(error, "DB/Saves")) << error.toStdString();
    EXPECT_FALSE(WriteFolder::open(folder.path() + "/DB/Saves"));
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"secret.txt"});
}

TEST_F(SafeWriteTest, AFolderSwappedForALinkAfterItWasOpenedStillGetsTheFile) {
    const QString saves = folder.mkdir("DB/Saves");
    auto opened = WriteFolder::open(saves);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(QDir().rename(saves, folder.path() + "/DB/Old"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), saves));
    ASSERT_TRUE(opened->write("tree1.chr", "persons"));
    EXPECT_FALSE(QFile::exists(elsewhere.path() + "/tree1.chr"));
    EXPECT_EQ(contents(folder.path() + "/DB/Old/tree1.chr"), "persons");
}

TEST_F(SafeWriteTest, ALinkPlantedAfterTheFileWasWrittenBesideIsNotFollowed) {
    const QString games = folder.path() + "/games";
    auto opened = WriteFolder::open(games);
    ASSERT_TRUE(opened);
    const auto beside = opened->writeBeside("res.txt", "results");
    ASSERT_TRUE(beside);
    ASSERT_TRUE(QFile::link(store, games + "/res.txt"));
    QString error;
    EXPECT_FALSE(opened->moveIntoPlace(*beside, "res.txt", &error));
    EXPECT_TRUE(testutil::inCourseWords(error, "games/res.txt"));
    EXPECT_EQ(contents(store), "the register");
    // The new file waits beside for the caller, who finishes or discards it.
    EXPECT_EQ(leftBeside(games), QStringList{*beside});
    opened->discard(*beside);
    EXPECT_TRUE(leftBeside(games).isEmpty());
}

// A second program swaps the target between a plain file and a link to the
// register, and the folder between itself and a link elsewhere, as fast as it
// can, while the course writes: the register and the outside file never
// change, whichever way each write ends.
TEST_F(SafeWriteTest, LinksSwappedInDuringWritesNeverReceiveTheBytes) {
    const QString games = folder.path() + "/games";
    const QByteArray link = QFile::encodeName(games + "/link");
    const QByteArray plain = QFile::encodeName(games + "/plain");
    const QByteArray target = QFile::encodeName(games + "/res.txt");
    const QByteArray gamesName = QFile::encodeName(games);
    const QByteArray gamesAside = QFile::encodeName(folder.path() + "/games-aside");
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        for (unsigned i = 0; !stop; ++i) {
            if (i % 8 == 7) {
                // The whole folder away and a link in its place, then back.
                if (std::rename(gamesName.constData(), gamesAside.constData()) == 0) {
                    ::symlink(elsewhere.path().toLocal8Bit().constData(), gamesName.constData());
                    ::unlink(gamesName.constData());
                    std::rename(gamesAside.constData(), gamesName.constData());
                }
                continue;
            }
            ::unlink(link.constData());
            ::symlink(QFile::encodeName(i % 2 ? store : secret).constData(), link.constData());
            std::rename(link.constData(), target.constData());
            ::close(::open(plain.constData(), O_CREAT | O_WRONLY, 0644));
            std::rename(plain.constData(), target.constData());
        }
    });
    int written = 0;
    int refused = 0;
    // At least 400 writes, and more until both ways have happened: on a slow
    // or busy machine the swapper may win a long run of them.
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < 400 || ((written == 0 || refused == 0) && clock.elapsed() < 10000); ++n) {
        QString error;
        if (writeFileSafely(games + "/res.txt", "results " + QByteArray::number(n), &error))
            ++written;
        else
            ++refused;
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(contents(store), "the register");
    EXPECT_EQ(contents(secret), "not the program's");
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"secret.txt"});
    EXPECT_GT(written, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
