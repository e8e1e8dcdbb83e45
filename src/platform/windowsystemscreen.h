#pragma once

#include <QByteArray>
#include <QSize>
#include <functional>
#include <optional>

// Asks the window system itself for the primary screen's size, before any Qt
// application exists: the full-screen scale has to be known before the one
// QApplication of the run is built. The client libraries are loaded only
// when asked, so a start that never asks does not pay for them.
namespace tavolin {

// Which window system the run's Qt application is going to talk to.
enum class WindowSystem {
    Virtual,  // offscreen or minimal: one virtual screen, nothing to ask
    X11,
    Wayland,
    Other,  // any other platform (eglfs, linuxfb, vnc…): not asked here
};

// Follows Qt's own choice: the platforms named by "-platform" or
// QT_QPA_PLATFORM (a ';'-separated list, the first that can load wins), else
// Wayland in a Wayland session when Qt's Wayland plugin is installed, else X11.
// `waylandPluginInstalled` is asked only when a Wayland platform comes up.
WindowSystem expectedWindowSystem(const QByteArray& requestedPlatforms,
                                  const QByteArray& sessionType,
                                  const std::function<bool()>& waylandPluginInstalled);

// True when a Qt platform plugin for Wayland is among the installed ones.
bool qtWaylandPluginInstalled();

// The primary screen as the window system reports it.
struct NativeScreen {
    QSize pixels;   // in device pixels
    int scale = 1;  // the compositor's integer scale of the output (Wayland); 1 on X11
    QSize logicalSize() const { return scale > 1 ? pixels / scale : pixels; }
};

// The primary RandR monitor of X display `displayName` (empty: $DISPLAY), or
// the first active one when none is primary, as Qt picks its primary screen.
// Nothing when the display cannot be reached, the libraries are missing or
// the server has no RandR 1.5 monitors.
std::optional<NativeScreen> askX11PrimaryMonitor(const QByteArray& displayName);

// The first output the Wayland compositor `displayName` (empty:
// $WAYLAND_DISPLAY) announces, which Qt takes as its primary screen: its
// current mode turned as the output is, and its scale.
std::optional<NativeScreen> askWaylandFirstOutput(const QByteArray& displayName);

}  // namespace tavolin
