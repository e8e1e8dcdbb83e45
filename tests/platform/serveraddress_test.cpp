#include "platform/serveraddress.h"

#include <gtest/gtest.h>

using namespace tavolin;

namespace {

struct Refused {
    const char* uri;
    const char* says;  // a part of the message
};

class RefusedAddress : public ::testing::TestWithParam<Refused> {};

// A password never comes in the address (it would show in a process
// listing), and nothing outside libpq's own keywords and plain values goes
// into the connection string.
TEST_P(RefusedAddress, IsRefusedWithAReason) {
    QString error;
    EXPECT_FALSE(ServerAddress::parse(QString::fromUtf8(GetParam().uri), &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().says))) << error.toStdString();
    EXPECT_FALSE(error.contains(QLatin1String("s3cret"))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedAddress,
    ::testing::Values(Refused{"postgresql://teacher:s3cret@lab/tavolin", "Пароль"},
                      Refused{"postgresql://lab/tavolin?password=s3cret", "Пароль"},
                      Refused{"postgresql://lab/tavolin?sslmode=require&password=s3cret", "Пароль"},
                      Refused{"postgresql://lab/tavolin?options=-c%20x%3Dy", "options"},
                      Refused{"postgresql://lab/tavolin?sslmode=require%20host%3Devil", "sslmode"},
                      Refused{"postgresql://lab/tavolin?application_name=a'b", "application_name"},
                      Refused{"mysql://lab/tavolin", "postgresql://"},
                      Refused{"mysql://teacher:s3cret@lab/tavolin", "Пароль"},
                      Refused{"postgresql://teacher:s3cret@la b/tavolin", "Пароль"},
                      Refused{"postgresql://la b/tavolin?password=s3cret", "не годится"},
                      Refused{"/srv/tavolin/usr", "postgresql://"}));

TEST(ServerAddress, ReadsHostPortDatabaseUserAndTlsOptions) {
    QString error;
    const auto address = ServerAddress::parse(
        "postgresql://teacher@lab.school:6543/tavolin?sslmode=verify-full&"
        "sslrootcert=/etc/tavolin/root.crt",
        &error);
    ASSERT_TRUE(address) << error.toStdString();
    EXPECT_EQ(address->host, "lab.school");
    EXPECT_EQ(address->port, 6543);
    EXPECT_EQ(address->database, "tavolin");
    EXPECT_EQ(address->user, "teacher");
    const QStringList options = address->connectOptions().split(';');
    EXPECT_TRUE(options.contains("sslmode=verify-full"));
    EXPECT_TRUE(options.contains("sslrootcert=/etc/tavolin/root.crt"));
    // Every wait bounded: a connection attempt gives up after seconds.
    EXPECT_TRUE(options.contains("connect_timeout=3"));
    EXPECT_EQ(address->display(), "postgresql://lab.school:6543/tavolin");
}

TEST(ServerAddress, APortWithoutAUserIsNoPassword) {
    QString error;
    const auto address = ServerAddress::parse("postgresql://lab:5433/tavolin", &error);
    ASSERT_TRUE(address) << error.toStdString();
    EXPECT_EQ(address->host, "lab");
    EXPECT_EQ(address->port, 5433);
    EXPECT_TRUE(address->user.isEmpty());
}

TEST(ServerAddress, TakesASocketFolderAndAGivenTimeout) {
    QString error;
    const auto address = ServerAddress::parse(
        "postgres:///tavolin?host=/run/postgresql&connect_timeout=10&service=lab", &error);
    ASSERT_TRUE(address) << error.toStdString();
    EXPECT_EQ(address->host, "/run/postgresql");
    EXPECT_EQ(address->port, -1);
    const QStringList options = address->connectOptions().split(';');
    EXPECT_TRUE(options.contains("connect_timeout=10"));
    EXPECT_FALSE(options.contains("connect_timeout=3"));
    EXPECT_TRUE(options.contains("service=lab"));
}

}  // namespace
