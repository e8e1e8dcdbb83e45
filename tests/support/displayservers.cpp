/*
 * Starts a private Xvfb or Weston process in a constructor, waits until clients can reach it and
 * stops it again in the destructor. A start that fails is not thrown: the constructor returns
 * early and leaves display_ empty or running_ false, so a caller has to ask isRunning() first.
 * Readiness is read from the number Xvfb prints, or from the socket files Weston creates.
 * runClient() then runs a program against the X display and tells success from failure.
 */
#include "support/displayservers.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

namespace tavolin::test {
namespace {

// Limit for starting and, counted anew, for becoming ready; a constructor may thus take about 30 s
// to give up.
constexpr int kStartMs = 15000;

// Asks politely first and kills after 5 s, then waits again so that the QProcess is not destroyed
// while its child still runs.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

}  // namespace

bool XvfbServer::installed() {
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

XvfbServer::XvfbServer(QSize size) {
    if (!installed()) return;
    // -displayfd 1: Xvfb picks a free display and writes its number to
    // standard output once it accepts clients.
    server_.start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
         QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!server_.waitForStarted(kStartMs)) return;
    QByteArray number;
    const QDeadlineTimer deadline(kStartMs);
    // The number may arrive in pieces, so output is gathered up to the newline; otherwise the "1"
    // of "12\n" could pass for the whole number. An Xvfb that exits early also ends the loop.
    while (!number.contains('\n') && !deadline.hasExpired() &&
           server_.state() == QProcess::Running) {
        server_.waitForReadyRead(100);
        number += server_.readAllStandardOutput();
    }
    // "99\n" becomes ":99".
    if (number.contains('\n')) display_ = ':' + number.trimmed();
}

XvfbServer::~XvfbServer() {
    stop(server_);
}

bool XvfbServer::runClient(const QString& program, const QStringList& arguments,
                           const QByteArray& input) const {
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display_));
    client.setProcessEnvironment(env);
    client.start(program, arguments);
    if (!client.waitForStarted(kStartMs)) return false;
    client.write(input);
    // Gives the client its end of file; one that reads standard input to the end would otherwise
    // hang until the timeout.
    client.closeWriteChannel();
    return client.waitForFinished(kStartMs) && client.exitStatus() == QProcess::NormalExit &&
           client.exitCode() == 0;
}

bool WestonServer::installed() {
    return !QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty();
}

WestonServer::WestonServer(QSize size, int scale, const QString& transform) {
    if (!installed() || !runtimeDir_.isValid()) return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A folder per object lets several servers use the same socket name at once.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("DISPLAY"));
    server_.setProcessEnvironment(env);
    // Weston reports its whole set-up on its error output.
    server_.setStandardOutputFile(QProcess::nullDevice());
    server_.setStandardErrorFile(QProcess::nullDevice());
    // The kiosk shell starts no helper clients of its own.
    server_.start(
        QStringLiteral("weston"),
        {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--shell=kiosk-shell.so"),
         QStringLiteral("--no-config"), QStringLiteral("--idle-time=0"),
         QStringLiteral("--socket=wayland-test"), QStringLiteral("--width=%1").arg(size.width()),
         QStringLiteral("--height=%1").arg(size.height()), QStringLiteral("--scale=%1").arg(scale),
         QStringLiteral("--transform=%1").arg(transform)});
    if (!server_.waitForStarted(kStartMs)) return;
    const QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired() && server_.state() == QProcess::Running) {
        // The lock file is made before the socket, so both are awaited.
        if (QFileInfo::exists(QString::fromLocal8Bit(socketPath()) + QStringLiteral(".lock")) &&
            QFileInfo::exists(QString::fromLocal8Bit(socketPath()))) {
            running_ = true;
            return;
        }
        QThread::msleep(20);
    }
}

WestonServer::~WestonServer() {
    stop(server_);
}

QByteArray WestonServer::socketPath() const {
    return QFile::encodeName(runtimeDir_.path() + QStringLiteral("/wayland-test"));
}

}  // namespace tavolin::test
