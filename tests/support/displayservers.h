#pragma once

#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// Window systems of the test's own, for what must be checked against a real
// X server or Wayland compositor: Xvfb and Weston's headless back end, both
// drawing into memory only. Each server ends with its object.
namespace tavolin::test {

// Xvfb with one screen of `size`, on a free display number it picks itself,
// reachable only through its local socket.
class XvfbServer {
  public:
    explicit XvfbServer(QSize size);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    static bool installed();
    bool isRunning() const { return !display_.isEmpty(); }
    // ":N", for DISPLAY.
    QByteArray display() const { return display_; }
    // Runs an X client (xrandr, xrdb) against the server with `input` on its
    // standard input; true when it ends with status 0.
    bool runClient(const QString& program, const QStringList& arguments,
                   const QByteArray& input = {}) const;

  private:
    QProcess server_;
    QByteArray display_;
};

// Weston's headless back end with one output whose panel is `size` logical
// pixels at `scale`, turned by `transform` ("normal", "rotate-90",
// "flipped-rotate-270", …).
class WestonServer {
  public:
    WestonServer(QSize size, int scale, const QString& transform = QStringLiteral("normal"));
    ~WestonServer();
    WestonServer(const WestonServer&) = delete;
    WestonServer& operator=(const WestonServer&) = delete;

    static bool installed();
    bool isRunning() const { return running_; }
    // The socket's absolute path, for WAYLAND_DISPLAY or wl_display_connect.
    QByteArray socketPath() const;
    QString runtimeDir() const { return runtimeDir_.path(); }

  private:
    QTemporaryDir runtimeDir_;
    QProcess server_;
    bool running_ = false;
};

}  // namespace tavolin::test
