// The program full screen on real window systems: the 800 x 600 canvas is
// scaled to fill the screen's height or width, whatever the desktop's own
// scaling, and centred with black on the sides.

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonObject>

#include "e2e/scriptedrun.h"
#include "platform/windowsystemscreen.h"
#include "support/displayservers.h"

namespace tavolin::e2e {
namespace {

using test::WestonServer;
using test::XvfbServer;

struct Expected {
    double devicePixelRatio;
    int width;  // the main window in canvas pixels
    int height;
};

// The sign-in window over the intro: pictures and text.
const char* kScript =
    "click 600 450\nwaitfor Login\nidle\ndump screen.json\nshot screen.png\nquit\n";

void expectFills(ScriptedRun& run, const Expected& expected) {
    ASSERT_EQ(run.run(QString::fromLatin1(kScript)), 0) << qPrintable(run.errorOutput());
    const QJsonObject stage =
        ScriptedRun::find(run.dump(QStringLiteral("screen.json")), QStringLiteral("Form1"));
    ASSERT_FALSE(stage.isEmpty());
    EXPECT_NEAR(stage.value(QStringLiteral("devicePixelRatio")).toDouble(),
                expected.devicePixelRatio, 0.001);
    EXPECT_EQ(stage.value(QStringLiteral("width")).toInt(), expected.width);
    EXPECT_EQ(stage.value(QStringLiteral("height")).toInt(), expected.height);
    // The canvas sits in the middle: the window starts half the spare width
    // to its left.
    EXPECT_EQ(stage.value(QStringLiteral("x")).toInt(), -(expected.width - 800) / 2);
    EXPECT_EQ(stage.value(QStringLiteral("y")).toInt(), 0);
}

TEST(FullScreen, FillsAnX11ScreenWhateverTheDesktopsTextScaling) {
    if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    // 1600 x 1000: the height decides, 1000 / 600; 1600 / (5/3) = 960 canvas
    // pixels wide.
    const Expected expected{5.0 / 3.0, 960, 600};
    XvfbServer plain(QSize(1600, 1000));
    ASSERT_TRUE(plain.isRunning());
    ScriptedRun plainRun;
    plainRun.runFullScreenOn({{QStringLiteral("DISPLAY"), QString::fromLatin1(plain.display())}});
    expectFills(plainRun, expected);

    // A desktop that doubles its text (Xft.dpi 192) changes nothing: the
    // canvas's scale is the whole scale, and the text keeps its size in it.
    XvfbServer doubled(QSize(1600, 1000));
    ASSERT_TRUE(doubled.isRunning());
    if (!doubled.runClient(QStringLiteral("xrdb"),
                           {QStringLiteral("-nocpp"), QStringLiteral("-load"), QStringLiteral("-")},
                           "Xft.dpi: 192\n"))
        GTEST_SKIP() << "xrdb is not installed";
    ScriptedRun doubledRun;
    doubledRun.runFullScreenOn(
        {{QStringLiteral("DISPLAY"), QString::fromLatin1(doubled.display())}});
    expectFills(doubledRun, expected);
    const QImage plainShot(plainRun.file(QStringLiteral("screen.png")));
    ASSERT_FALSE(plainShot.isNull());
    EXPECT_EQ(QImage(doubledRun.file(QStringLiteral("screen.png"))), plainShot);
}

TEST(FullScreen, FillsAWaylandOutputWithItsOwnScale) {
    if (!WestonServer::installed()) GTEST_SKIP() << "weston is not installed";
    if (!qtWaylandPluginInstalled()) GTEST_SKIP() << "Qt's Wayland plugin is not installed";
    WestonServer server(QSize(1280, 750), 2);
    ASSERT_TRUE(server.isRunning());
    ScriptedRun run;
    run.runFullScreenOn({{QStringLiteral("XDG_RUNTIME_DIR"), server.runtimeDir()},
                         {QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-test")},
                         {QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")}});
    // 1280 x 750 logical pixels, each two device pixels: the canvas is
    // scaled by 750 / 600 = 1.25 on top, 2.5 in all; 1280 / 1.25 = 1024.
    expectFills(run, {2.5, 1024, 600});
}

}  // namespace
}  // namespace tavolin::e2e
