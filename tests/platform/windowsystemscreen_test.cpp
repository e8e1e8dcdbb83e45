/*
 * Checks two steps that lead to a screen size: deciding which window system Qt will use, and
 * asking that system's server for its screen. The decision is tested as plain logic, from a
 * platform request, a session type and a callback that tells whether the Wayland plugin exists.
 * The queries run against real Xvfb and Weston servers that a test starts for itself, and the
 * fixtures skip those tests where the server is not installed. An answer is an optional
 * NativeScreen holding device pixels and a scale, and it is empty when no server can be reached.
 */
#include "platform/windowsystemscreen.h"

#include <gtest/gtest.h>

#include "support/displayservers.h"

namespace tavolin {
namespace {

using test::WestonServer;
using test::XvfbServer;

TEST(ExpectedWindowSystem, FollowsQtsChoiceOfPlatform) {
    struct Case {
        const char* requested;
        const char* session;
        bool waylandPlugin;
        WindowSystem expected;
    };
    // The request outranks the session, and an empty request leaves the choice to the session. In
    // a list the first entry that can come up wins: "wayland;xcb" without the plugin moves on to
    // xcb, while "wayland" alone has nothing left and gives Other. Options after a colon are
    // ignored, so "xcb:nograb" counts as xcb.
    const Case cases[] = {
        {"", "", false, WindowSystem::X11},
        {"", "x11", true, WindowSystem::X11},
        {"", "wayland", true, WindowSystem::Wayland},
        // Without the plugin Qt falls back to X11 (XWayland).
        {"", "wayland", false, WindowSystem::X11},
        {"xcb", "wayland", true, WindowSystem::X11},
        {"wayland", "x11", true, WindowSystem::Wayland},
        {"wayland-egl", "", true, WindowSystem::Wayland},
        {"wayland;xcb", "", false, WindowSystem::X11},
        {"xcb:nograb", "", false, WindowSystem::X11},
        {"offscreen", "wayland", true, WindowSystem::Virtual},
        {"minimal", "", false, WindowSystem::Virtual},
        {"eglfs", "", false, WindowSystem::Other},
        {"vnc;xcb", "", false, WindowSystem::Other},
        {"wayland", "", false, WindowSystem::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(expectedWindowSystem(c.requested, c.session, [&] { return c.waylandPlugin; }),
                  c.expected)
            << "platform '" << c.requested << "', session '" << c.session << "', plugin "
            << c.waylandPlugin;
    }
}

TEST(ExpectedWindowSystem, LooksForTheWaylandPluginOnlyWhenWaylandComesUp) {
    int looks = 0;
    // The callback counts its calls, so the test sees when the plugin is looked for and not just
    // the resulting answer.
    const auto plugin = [&] {
        ++looks;
        return true;
    };
    expectedWindowSystem("offscreen", "wayland", plugin);
    expectedWindowSystem("", "x11", plugin);
    // xcb comes first and settles the choice, so the wayland entry behind it must not trigger a
    // look.
    expectedWindowSystem("xcb;wayland", "wayland", plugin);
    EXPECT_EQ(looks, 0);
    expectedWindowSystem("", "wayland", plugin);
    EXPECT_EQ(looks, 1);
}

TEST(NativeScreen, LogicalSizeDividesByTheOutputScale) {
    // 2732 / 2 = 1366 and 1536 / 2 = 768. The extra parentheses keep the comma inside the braces
    // from splitting the macro's arguments.
    EXPECT_EQ((NativeScreen{QSize(2732, 1536), 2}.logicalSize()), QSize(1366, 768));
    EXPECT_EQ((NativeScreen{QSize(1920, 1080), 1}.logicalSize()), QSize(1920, 1080));
    // A scale of 0 acts like 1, so the size comes back undivided.
    EXPECT_EQ((NativeScreen{QSize(1920, 1080), 0}.logicalSize()), QSize(1920, 1080));
}

class X11Screen : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    }
};

TEST_F(X11Screen, ReportsTheScreenOfTheDisplay) {
    XvfbServer server(QSize(1280, 1024));
    ASSERT_TRUE(server.isRunning());
    const auto screen = askX11PrimaryMonitor(server.display());
    // Stops here on an empty answer, because the lines below dereference it.
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->pixels, QSize(1280, 1024));
    EXPECT_EQ(screen->scale, 1);
}

TEST_F(X11Screen, ReportsThePrimaryMonitorOrElseTheFirst) {
    XvfbServer server(QSize(1600, 1200));
    ASSERT_TRUE(server.isRunning());
    // The geometry reads width/millimetres x height/millimetres + x + y, and "none" ties the
    // monitor to no output.
    const auto monitor = [&](const QString& name, const QString& geometry) {
        return server.runClient(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"), name,
                                                           geometry, QStringLiteral("none")});
    };
    // A failure of the first call is taken as a missing ability of this machine and skips the
    // test. Once it has worked, later failures count as errors.
    if (!monitor(QStringLiteral("left"), QStringLiteral("800/200x1200/300+0+0")))
        GTEST_SKIP() << "xrandr cannot set monitors here";
    ASSERT_TRUE(monitor(QStringLiteral("right"), QStringLiteral("700/180x500/130+800+0")));
    // No monitor is primary: the first the server lists, as Qt takes it.
    auto screen = askX11PrimaryMonitor(server.display());
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->pixels, QSize(800, 1200));

    ASSERT_TRUE(server.runClient(QStringLiteral("xrandr"),
                                 {QStringLiteral("--delmonitor"), QStringLiteral("right")}));
    // The leading asterisk makes xrandr mark the monitor as primary. The expected size therefore
    // changes from left's 800x1200 to right's 700x500.
    ASSERT_TRUE(monitor(QStringLiteral("*right"), QStringLiteral("700/180x500/130+800+0")));
    screen = askX11PrimaryMonitor(server.display());
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->pixels, QSize(700, 500));
}

TEST_F(X11Screen, NothingWhenTheDisplayCannotBeReached) {
    XvfbServer server(QSize(640, 480));
    ASSERT_TRUE(server.isRunning());
    // A display number next to a live one, with nobody behind it.
    const QByteArray unused = server.display() + "9";
    EXPECT_FALSE(askX11PrimaryMonitor(unused).has_value());
    // A malformed display name ends in the same empty answer as an unreachable one.
    EXPECT_FALSE(askX11PrimaryMonitor("not a display").has_value());
}

class WaylandScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!WestonServer::installed()) GTEST_SKIP() << "weston is not installed";
    }
};

TEST_F(WaylandScreen, ReportsTheOutputsModeAndScale) {
    struct Case {
        QSize panel;  // Weston's --width and --height: the panel's logical size
        int scale;
        const char* transform;
        QSize pixels;  // the screen as it is seen, in device pixels
    };
    // Pixels are the panel times the scale, with the sides swapped for a quarter turn: 600x1000
    // turned by 270 degrees is 1000x600, and at scale 2 that is 2000x1200.
    const Case cases[] = {
        {QSize(1024, 768), 1, "normal", QSize(1024, 768)},
        {QSize(1366, 768), 2, "normal", QSize(2732, 1536)},
        {QSize(800, 1280), 1, "rotate-90", QSize(1280, 800)},
        {QSize(600, 1000), 2, "flipped-rotate-270", QSize(2000, 1200)},
    };
    for (const Case& c : cases) {
        // The server lives for one pass of the loop, so it is destroyed before the next case
        // starts its own.
        WestonServer server(c.panel, c.scale, QString::fromLatin1(c.transform));
        ASSERT_TRUE(server.isRunning()) << c.transform;
        const auto screen = askWaylandFirstOutput(server.socketPath());
        ASSERT_TRUE(screen.has_value()) << c.transform;
        EXPECT_EQ(screen->pixels, c.pixels) << c.transform;
        EXPECT_EQ(screen->scale, c.scale) << c.transform;
        // Compared with the turned pixels and not with the panel: the last case gives 1000x600,
        // although its panel is 600x1000.
        EXPECT_EQ(screen->logicalSize(), c.pixels / c.scale) << c.transform;
    }
}

TEST_F(WaylandScreen, NothingWithoutACompositor) {
    WestonServer server(QSize(640, 480), 1);
    ASSERT_TRUE(server.isRunning());
    EXPECT_FALSE(askWaylandFirstOutput(server.socketPath() + "-gone").has_value());
}

}  // namespace
}  // namespace tavolin
