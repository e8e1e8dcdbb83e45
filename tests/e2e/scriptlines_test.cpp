// The script lines that wait for the screen rather than for a time.

#include <gtest/gtest.h>

#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"

using namespace tavolin::e2e;

// Each test runs the real program on a short script and judges it by its exit status together with
// a dump or the error output: the two waits that can be met must leave Login in the dump, the one
// that can't must fail the run.
TEST(ScriptLinesE2E, WaitforGoesOnOnceTheWidgetIsShown) {
    ScriptedRun run;
    const QString script =
        QStringLiteral("%1\nwaitfor Login\ndump signin.json\nquit\n").arg(kSignInArea);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    EXPECT_FALSE(ScriptedRun::find(run.dump("signin.json"), "Login").isEmpty());
}

TEST(ScriptLinesE2E, IdleGoesOnOnceTheClickHasBeenCarriedOut) {
    ScriptedRun run;
    const QString script = QStringLiteral("%1\nidle\ndump signin.json\nquit\n").arg(kSignInArea);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    EXPECT_FALSE(ScriptedRun::find(run.dump("signin.json"), "Login").isEmpty());
}

TEST(ScriptLinesE2E, AStateThatNeverComesFailsTheRunNamingTheLineAndWhatWasSeen) {
    ScriptedRun run;
    const QString script = QStringLiteral("# the intro screen\nwaitfor Login 300\nquit\n");
    EXPECT_EQ(run.run(script), 2);
    const QString error = run.errorOutput();
    EXPECT_TRUE(error.contains("script line 2")) << error.toStdString();
    EXPECT_TRUE(error.contains("Login")) << error.toStdString();
    EXPECT_TRUE(error.contains("hidden") || error.contains("no widget named Login"))
        << error.toStdString();
}
