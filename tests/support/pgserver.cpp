/*
 * Runs initdb and pg_ctl as child processes to give a test its own database cluster, and sends it
 * SQL through Qt's QPSQL driver. The first successful start makes the cluster; later starts reuse
 * its data folder and try the same port first. Both programs go through one runner that switches
 * to the user postgres when this process is root, which is why the cluster folder is handed to
 * that user beforehand. The password never appears in a URI or connection setting: libpq reads it
 * from the file the constructor writes.
 */
#include "support/pgserver.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <atomic>

namespace tavolin::testutil {
namespace {

// The folder of initdb, pg_ctl and postgres: the newest Debian cluster
// version, else whatever PATH finds.
QString serverBinaries() {
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Compared as numbers, since as text "9" would sort above "16". A name that is no number
    // counts as 0 and goes last.
    std::sort(found.begin(), found.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& version : found) {
        const QString bin = versions.filePath(version + QStringLiteral("/bin"));
        // Both programs must be there, because a version folder may hold client programs only.
        if (QFile::exists(bin + QStringLiteral("/initdb")) &&
            QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    for (const QString& dir : qEnvironmentVariable("PATH").split(QLatin1Char(':'))) {
        if (QFile::exists(dir + QStringLiteral("/initdb")) &&
            QFile::exists(dir + QStringLiteral("/pg_ctl")))
            return dir;
    }
    return {};
}

bool asRoot() {
    return geteuid() == 0;
}

struct passwd* serverUser() {
    return getpwnam("postgres");
}

// Port 0 lets the system choose. The probe closes on return, so the port is free but not reserved;
// start() copes with losing it by trying again. Returns 0 when listening fails.
quint16 freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

// Runs a server program, as the user postgres when this process is root.
bool runServerProgram(const QString& program, const QStringList& arguments, QString* output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString path = serverBinaries() + QLatin1Char('/') + program;
    if (asRoot()) {
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                  QStringLiteral("--"), path} +
                          arguments);
    } else {
        process.start(path, arguments);
    }
    // A program that cannot be started or runs past 60 seconds counts as failed, just like a
    // non-zero exit status.
    const bool ended = process.waitForFinished(60000);
    if (output) *output = QString::fromLocal8Bit(process.readAll());
    return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString nextConnectionName() {
    // Qt replaces an existing connection when a name is used twice, so every call gets a new
    // number; the atomic keeps that true across threads.
    static std::atomic<int> counter{0};
    return QStringLiteral("tavolin.test.pgserver.%1").arg(++counter);
}

}  // namespace

PgServer::PgServer() {
    const QString passFile = passDir_.filePath(QStringLiteral("pgpass"));
    QFile file(passFile);
    if (file.open(QIODevice::WriteOnly)) {
        // The fields are host, port, database, user and password. The stars let the line match
        // whatever port the server ends up on.
        file.write(QStringLiteral("*:*:*:tavolin:%1\n").arg(password()).toUtf8());
        file.close();
        // libpq ignores a password file that group or others can read.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    qputenv("PGPASSFILE", passFile.toLocal8Bit());
}

PgServer::~PgServer() {
    stop();
}

QString PgServer::unavailableReason() {
    if (serverBinaries().isEmpty())
        return QStringLiteral(
            "no PostgreSQL server programs (initdb, pg_ctl) are installed: "
            "bash scripts/install-deps.sh installs postgresql");
    if (asRoot() && !serverUser())
        return QStringLiteral("running as root and there is no user postgres to run the server");
    return {};
}

bool PgServer::initCluster(QString* error) {
    const QString reason = unavailableReason();
    if (!reason.isEmpty()) {
        *error = reason;
        return false;
    }
    if (asRoot()) {
        struct passwd* user = serverUser();
        // QTemporaryDir makes the folder for its owner alone, so without this the user postgres
        // could neither enter it nor create the data folder.
        if (chown(QFile::encodeName(dir_.path()).constData(), user->pw_uid, user->pw_gid) != 0) {
            *error = QStringLiteral("cannot hand %1 to the user postgres").arg(dir_.path());
            return false;
        }
    }
    const QString pwFile = dir_.filePath(QStringLiteral("pw"));
    {
        QFile file(pwFile);
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write(password().toUtf8() + "\n");
        file.close();
        // As root, this file belongs to root while initdb reads it as postgres, hence the read
        // permission for others.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    }
    QString output;
    if (!runServerProgram(
            QStringLiteral("initdb"),
            {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-U"),
             QStringLiteral("tavolin"), QStringLiteral("--pwfile=") + pwFile,
             QStringLiteral("--auth=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
             QStringLiteral("--no-locale")},
            &output)) {
        *error = QStringLiteral("initdb failed: ") + output;
        return false;
    }
    QFile::remove(pwFile);
    // Set only after initdb succeeded, so a start() after a failure tries to make the cluster
    // again.
    made_ = true;
    return true;
}

bool PgServer::pgCtl(const QStringList& arguments, QString* error) const {
    QString output;
    const bool done = runServerProgram(
        QStringLiteral("pg_ctl"),
        QStringList{QStringLiteral("-D"), dir_.filePath(QStringLiteral("data"))} + arguments,
        &output);
    // The server writes to its log file rather than to pg_ctl's output, so the reason for a failed
    // start is often found only there.
    if (!done && error) *error = output + log();
    return done;
}

bool PgServer::start(QString* error) {
    if (running_) return true;
    if (!made_ && !initCluster(error)) return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The first attempt keeps the port of an earlier start, so a URI handed out before a stop
        // still fits after a restart. Later attempts pick a new port, in case another program has
        // taken that one.
        if (port_ == 0 || attempt > 0) port_ = freePort();
        const QString settings =
            QStringLiteral(
                "-c listen_addresses=127.0.0.1 -c port=%1 -c unix_socket_directories=%2 "
                "-c max_connections=60")
                .arg(port_)
                .arg(dir_.path());
        // With -w, pg_ctl returns once the server accepts connections, so running_ means that
        // clients can connect.
        if (pgCtl({QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-t"),
                   QStringLiteral("60"), QStringLiteral("-l"), dir_.filePath(QStringLiteral("log")),
                   QStringLiteral("-o"), settings},
                  error)) {
            running_ = true;
            return true;
        }
    }
    return false;
}

bool PgServer::stop() {
    if (!running_) return true;
    // Fast mode disconnects clients instead of waiting for them to leave. If stopping fails,
    // running_ stays true and a later call, or the destructor, tries again.
    running_ = !pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast"),
                       QStringLiteral("-w")},
                      nullptr);
    return !running_;
}

QString PgServer::uri(const QString& query) const {
    return QStringLiteral("postgresql://tavolin@127.0.0.1:%1/postgres%2").arg(port_).arg(query);
}

QString PgServer::exec(const QString& sql, QString* value) const {
    const QString name = nextConnectionName();
    QString failure;
    {
        // The inner scope destroys db and query before removeDatabase, which must not run while
        // objects still use the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port_);
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setUserName(QStringLiteral("tavolin"));
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery query(db);
            // When the statement yields no row, `value` keeps what the caller put there.
            if (!query.exec(sql))
                failure = query.lastError().text();
            else if (value && query.next())
                *value = query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return failure;
}

QString PgServer::log() const {
    // Empty as long as no start has created the log file.
    QFile file(dir_.filePath(QStringLiteral("log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

}  // namespace tavolin::testutil
