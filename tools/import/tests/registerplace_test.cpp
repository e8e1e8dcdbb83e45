// tavolin-import putting the converted register into a data folder or onto a
// register server rather than into the new course folder.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "platform/contentpaths.h"
#include "platform/datafolder.h"
#include "platform/tabledataset.h"
#include "shell/registerlocation.h"
#include "shell/userregister.h"
#include "support/freeports.h"
#include "support/pgserver.h"

namespace tavolin::import {
namespace {

using testutil::PgServer;

std::string str(const QString& text) {
    return text.toStdString();
}

const QString kProgram = QStringLiteral(TAVOLIN_IMPORT_PROGRAM);
const QString kSmall = QStringLiteral(TAVOLIN_JET_FIXTURES) + QStringLiteral("/small");

QJsonArray expectedPupils() {
    QFile in(kSmall + QStringLiteral("/expected.json"));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(in.readAll()).object().value("usr1").toArray();
}

QByteArray fileSum(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256);
}

class ImportRegisterPlaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        target = dir.path() + QStringLiteral("/новый");
        data = dir.path() + QStringLiteral("/данные");
    }
    void TearDown() override {
        RegisterLocation::setCurrent(RegisterLocation());
        DataFolder::setCurrent(DataFolder(QDir::currentPath(), QString()));
    }

    int run(const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(kProgram, arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        out = QString::fromLocal8Bit(process.readAllStandardOutput());
        err = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Every pupil of the fixture signs in with the old password where the
    // program, set to the given register, looks for it.
    void expectEveryPupilSignsIn() {
        QString error;
        {
            TableDataset all;
            ASSERT_TRUE(RegisterLocation::current().open(all, &error)) << str(error);
            EXPECT_EQ(all.recordCount(), expectedPupils().size());
        }
        TableDataset dataset;
        UserRegister users(dataset);
        ASSERT_TRUE(users.open(&error)) << str(error);
        for (const QJsonValue& pupil : expectedPupils()) {
            const QString login = pupil.toObject().value("login").toString();
            EXPECT_EQ(users.signIn(login, pupil.toObject().value("password").toString(), &error),
                      UserRegister::SignIn::Ok)
                << str(login) << ' ' << str(error);
            EXPECT_NE(users.signIn(login, QStringLiteral("не тот"), &error),
                      UserRegister::SignIn::Ok);
        }
    }

    QTemporaryDir dir;
    QString target;
    QString data;
    QString out;
    QString err;
};

TEST_F(ImportRegisterPlaceTest, TheDataFolderGetsTheRegisterTheProgramOpens) {
    struct Case {
        const char* name;
        bool fromEnvironment;
    };
    for (const Case& c : {Case{"option", false}, Case{"environment", true}}) {
        SCOPED_TRACE(c.name);
        QDir(target).removeRecursively();
        QDir(data).removeRecursively();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QStringList arguments{kSmall, target};
        if (c.fromEnvironment)
            environment.insert("TAVOLIN_DATA", data);
        else
            arguments = QStringList{"--data", data} + arguments;
        ASSERT_EQ(run(arguments, environment), 0) << str(err);
        EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/data/ex")));
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/data/usr")));
        EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/data/usr")));
        EXPECT_TRUE(out.contains(data + QStringLiteral("/data/usr"))) << str(out);

        ContentPaths::setCurrent(target);
        DataFolder::setCurrent(DataFolder(target, data));
        RegisterLocation::setCurrent(RegisterLocation());
        expectEveryPupilSignsIn();
    }
}

TEST_F(ImportRegisterPlaceTest, ADataFolderHoldingARegisterIsLeftAsItIs) {
    QDir().mkpath(data + QStringLiteral("/data"));
    const QString existing = data + QStringLiteral("/data/usr");
    ASSERT_TRUE(UserRegister::createRegister(existing));
    const QByteArray before = fileSum(existing);

    EXPECT_EQ(run({kSmall, "--data", data, target}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("уже есть реестр"))) << str(err);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(fileSum(existing), before);
    EXPECT_EQ(QDir(data + QStringLiteral("/data")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"usr"});
}

TEST_F(ImportRegisterPlaceTest, ADataFolderInsideTheOldOrNewFolderIsRefused) {
    const QString old = dir.path() + QStringLiteral("/старый");
    ASSERT_TRUE(QDir().mkpath(old + QStringLiteral("/data")));
    for (const char* store : {"ex", "dict", "usr"})
        ASSERT_TRUE(QFile::copy(kSmall + QStringLiteral("/data/") + QLatin1String(store),
                                old + QStringLiteral("/data/") + QLatin1String(store)));
    for (const QString& inside :
         {old, old + QStringLiteral("/данные"), target, target + QStringLiteral("/данные")}) {
        SCOPED_TRACE(str(inside));
        EXPECT_EQ(run({"--data", inside, old, target}), 1);
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(QDir(old).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"data"});
        EXPECT_EQ(QDir(old + QStringLiteral("/data")).entryList(QDir::Files | QDir::Hidden).size(),
                  3);
    }
}

TEST_F(ImportRegisterPlaceTest, ARegisterUriWithAPasswordIsRefused) {
    EXPECT_EQ(run({"--register", "postgresql://tavolin:secret@127.0.0.1/tavolin", kSmall, target}),
              1);
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(ImportRegisterPlaceTest, AClosedServerPortIsRefusedAndNoFolderIsMade) {
    const quint16 port = testutil::freePortBlock(1).first();
    const QString uri = QStringLiteral("postgresql://tavolin@127.0.0.1:%1/postgres").arg(port);
    EXPECT_EQ(run({"--register", uri, kSmall, target}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("не отвечает"))) << str(err);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QDir(dir.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

class RegisterServerImportTest : public ImportRegisterPlaceTest {
  protected:
    void SetUp() override {
        ImportRegisterPlaceTest::SetUp();
        const QString reason = PgServer::unavailableReason();
        if (!reason.isEmpty()) {
            if (PgServer::required())
                FAIL() << "No PostgreSQL server, and one is required: " << str(reason);
            GTEST_SKIP() << "No PostgreSQL server for this test: " << str(reason);
        }
        QString error;
        ASSERT_TRUE(server.start(&error)) << str(error);
    }

    QString rows() const {
        QString value;
        const QString failure = server.exec(
            "SELECT string_agg(login || '|' || login_key || '|' || password || '|' || e1, "
            "chr(10) ORDER BY id) FROM usr1",
            &value);
        EXPECT_TRUE(failure.isEmpty()) << str(failure);
        return value;
    }

    PgServer server;
};

TEST_F(RegisterServerImportTest, EveryPupilGoesOntoTheServerHashedAndKeyed) {
    ASSERT_EQ(run({"--register", server.uri(), kSmall, target}), 0) << str(err);
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/data/ex")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/data/usr")));

    const QStringList lines = rows().split(QLatin1Char('\n'));
    const QJsonArray pupils = expectedPupils();
    ASSERT_EQ(lines.size(), pupils.size()) << str(rows());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList row = lines[i].split(QLatin1Char('|'));
        const QJsonObject pupil = pupils[i].toObject();
        ASSERT_EQ(row.size(), 4) << str(lines[i]);
        EXPECT_EQ(row[0], pupil.value("login").toString());
        EXPECT_EQ(row[1], UserRegister::loginKey(row[0]));
        EXPECT_TRUE(UserRegister::isHashed(row[2])) << str(row[2]);
        EXPECT_TRUE(UserRegister::verifyPassword(row[2], pupil.value("password").toString()));
        EXPECT_EQ(row[3], pupil.value("e1").toString());
    }
    RegisterLocation::setCurrent(RegisterLocation::onServerAt(server.uri()));
    expectEveryPupilSignsIn();
}

TEST_F(RegisterServerImportTest, AServerHoldingAPupilIsRefusedWithNothingWritten) {
    RegisterLocation::setCurrent(RegisterLocation::onServerAt(server.uri()));
    {
        TableDataset dataset;
        UserRegister users(dataset);
        QString error;
        ASSERT_TRUE(users.open(&error)) << str(error);
        ASSERT_EQ(users.registerUser("Дулма", "pw", "pw"), UserRegister::Registration::Ok);
    }
    const QString before = rows();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TAVOLIN_REGISTER", server.uri());
    EXPECT_EQ(run({kSmall, target}, environment), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("уже есть ученики (1)"))) << str(err);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(rows(), before);
}

TEST_F(RegisterServerImportTest, APupilTheServerRefusesLeavesNoPupilThereAndNoFolder) {
    // The last pupil of the fixture is refused by the server, after the
    // others went in.
    QString error;
    ASSERT_TRUE(UserRegister::createRegister(server.uri(), &error)) << str(error);
    const QString last = expectedPupils().last().toObject().value("login").toString();
    ASSERT_EQ(server.exec(QStringLiteral("ALTER TABLE usr1 ADD CHECK (login <> '%1')").arg(last)),
              QString());

    EXPECT_EQ(run({"--register", server.uri(), kSmall, target}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("ничего не записано"))) << str(err);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(rows(), QString());
}

}  // namespace
}  // namespace tavolin::import
