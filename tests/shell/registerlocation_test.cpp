#include "shell/registerlocation.h"

#include <gtest/gtest.h>

using namespace tavolin;

namespace {

// TAVOLIN_REGISTER set for one test, as it was afterwards.
class RegisterLocationTest : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = qgetenv("TAVOLIN_REGISTER"); }
    void TearDown() override {
        if (saved_.isEmpty())
            qunsetenv("TAVOLIN_REGISTER");
        else
            qputenv("TAVOLIN_REGISTER", saved_);
    }
    QByteArray saved_;
};

TEST_F(RegisterLocationTest, TheOptionWinsOverTheEnvironmentAndTheFileIsTheDefault) {
    qunsetenv("TAVOLIN_REGISTER");
    QString error;
    EXPECT_FALSE(RegisterLocation::choose(QString(), &error).onServer());
    EXPECT_EQ(RegisterLocation::choose(QString(), &error).store(), "./data/usr");

    qputenv("TAVOLIN_REGISTER", "postgresql://lab/from-environment");
    EXPECT_EQ(RegisterLocation::choose(QString(), &error).store(),
              "postgresql://lab/from-environment");
    EXPECT_EQ(RegisterLocation::choose("postgresql://lab/from-option", &error).store(),
              "postgresql://lab/from-option");
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

TEST_F(RegisterLocationTest, AnAddressWithAPasswordIsRefusedWhereverItComesFrom) {
    for (const bool fromEnvironment : {false, true}) {
        const QString uri = QStringLiteral("postgresql://teacher:s3cret@lab/tavolin");
        if (fromEnvironment)
            qputenv("TAVOLIN_REGISTER", uri.toUtf8());
        else
            qunsetenv("TAVOLIN_REGISTER");
        QString error;
        const RegisterLocation where =
            RegisterLocation::choose(fromEnvironment ? QString() : uri, &error);
        EXPECT_FALSE(where.onServer());
        EXPECT_TRUE(error.contains("Пароль")) << error.toStdString();
        EXPECT_FALSE(error.contains("s3cret")) << error.toStdString();
    }
}

}  // namespace
