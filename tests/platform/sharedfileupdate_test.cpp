// Updates of a file that several programs rewrite: each sees what the
// others stored, and none waits forever for another's lock.

#include "platform/sharedfileupdate.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <atomic>
#include <thread>
#include <vector>

#include "support/testfiles.h"

using namespace tavolin;

namespace {

QByteArray contents(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

SharedFileUpdate::Merge appendLine(const QByteArray& line) {
    return [line](const std::optional<QByteArray>& now) {
        return std::optional(now.value_or(QByteArray()) + line + "\r\n");
    };
}

}  // namespace

TEST(SharedFileUpdate, AMissingFileIsMergedFromNothingAndTheLockIsGoneAfterwards) {
    testutil::TempFolder folder;
    const QString file = folder.path() + QStringLiteral("/res.txt");
    bool sawNothing = false;
    SharedFileUpdate update(file);
    EXPECT_EQ(update.apply([&](const std::optional<QByteArray>& now) {
        sawNothing = !now.has_value();
        return std::optional(QByteArray("first\r\n"));
    }),
              SharedFileUpdate::Result::Stored);
    EXPECT_TRUE(sawNothing);
    EXPECT_EQ(contents(file), QByteArray("first\r\n"));
    EXPECT_FALSE(QFile::exists(SharedFileUpdate::lockFileName(file)));
}

// Another program holds the lock: the update gives up after its wait,
// touching nothing, and stores once the lock is free.
TEST(SharedFileUpdate, ALockHeldElsewhereIsBusyAndTheFileStaysAsItWas) {
    testutil::TempFolder folder;
    const QString file = folder.write(QStringLiteral("res.sav"), "a/1#1\r\n");
    QLockFile other(SharedFileUpdate::lockFileName(file));
    ASSERT_TRUE(other.lock());
    bool merged = false;
    SharedFileUpdate update(file, 200);
    EXPECT_EQ(update.apply([&](const auto&) {
        merged = true;
        return std::optional(QByteArray());
    }),
              SharedFileUpdate::Result::Busy);
    EXPECT_FALSE(merged);
    EXPECT_EQ(contents(file), QByteArray("a/1#1\r\n"));
    other.unlock();
    EXPECT_EQ(update.apply(appendLine("b/2#2")), SharedFileUpdate::Result::Stored);
    EXPECT_EQ(contents(file), QByteArray("a/1#1\r\nb/2#2\r\n"));
}

// Writers that read, merge and write at the same time: every line each of
// them added is in the file at the end.
TEST(SharedFileUpdate, WritersAtTheSameTimeLoseNothing) {
    testutil::TempFolder folder;
    const QString file = folder.path() + QStringLiteral("/res.txt");
    constexpr int kWriters = 6;
    constexpr int kLines = 20;
    std::vector<std::thread> writers;
    std::atomic<int> stored = 0;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < kLines; ++i) {
                SharedFileUpdate update(file, 20000);
                if (update.apply(appendLine(QByteArray::number(w * 100 + i))) ==
                    SharedFileUpdate::Result::Stored)
                    ++stored;
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(stored, kWriters * kLines);
    const QList<QByteArray> lines = contents(file).split('\n');
    EXPECT_EQ(lines.size() - 1, kWriters * kLines);
}

TEST(SharedFileUpdate, AMergeThatChangesNothingWritesNothing) {
    testutil::TempFolder folder;
    const QString file = folder.write(QStringLiteral("res.txt"), "same\r\n");
    const QDateTime past = QDateTime::currentDateTime().addDays(-3);
    {
        QFile touch(file);
        ASSERT_TRUE(touch.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touch.setFileTime(past, QFileDevice::FileModificationTime));
    }
    SharedFileUpdate update(file);
    EXPECT_EQ(update.apply([](const std::optional<QByteArray>& now) { return now; }),
              SharedFileUpdate::Result::Stored);
    EXPECT_EQ(update.apply([](const auto&) { return std::optional<QByteArray>(); }),
              SharedFileUpdate::Result::Stored);
    EXPECT_EQ(contents(file), QByteArray("same\r\n"));
    EXPECT_EQ(QFileInfo(file).lastModified().toSecsSinceEpoch(), past.toSecsSinceEpoch());
}
