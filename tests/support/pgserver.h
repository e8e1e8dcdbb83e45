#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace tavolin::testutil {

// A throw-away PostgreSQL server for a test or a benchmark: a cluster made by
// initdb in a temporary folder, listening on 127.0.0.1 at a free port only,
// with the superuser "tavolin" signing in by password (scram-sha-256). The
// password is in a password file of its own; PGPASSFILE names it for this
// process and the programs it starts. As root the server runs as the system
// user postgres (initdb refuses root). Stopped and removed when it goes.
class PgServer {
  public:
    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // Why no server can be made here (no server programs installed, or as
    // root no user postgres); empty when one can.
    static QString unavailableReason();
    // Whether a test that needs a server fails, rather than skips, when none
    // can be made: TAVOLIN_REQUIRE_PG_SERVER=1, as scripts/test.sh (and so
    // CI) sets it, so that the server tests never pass by being skipped.
    static bool required() {
        return qEnvironmentVariableIntValue("TAVOLIN_REQUIRE_PG_SERVER") == 1;
    }

    bool start(QString* error);  // makes the cluster on the first start
    bool stop();
    bool running() const { return running_; }

    quint16 port() const { return port_; }
    // postgresql://tavolin@127.0.0.1:PORT/postgres plus `query` ("?..." or empty).
    QString uri(const QString& query = QString()) const;
    QString password() const { return QStringLiteral("pg-test-secret"); }
    // Runs `sql` on the server as the superuser; empty when it went well.
    // `value` (may be null) gets the first column of the first row, if any.
    QString exec(const QString& sql, QString* value = nullptr) const;
    QString log() const;

  private:
    bool initCluster(QString* error);
    bool pgCtl(const QStringList& arguments, QString* error) const;

    QTemporaryDir dir_;      // the cluster, owned by the server's user
    QTemporaryDir passDir_;  // the password file, owned by this process
    quint16 port_ = 0;
    bool made_ = false;
    bool running_ = false;
};

}  // namespace tavolin::testutil
