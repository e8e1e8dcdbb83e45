#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace tavolin {

// Where a table lives on a PostgreSQL server, read from a URI of the form
//   postgresql://[user@]host[:port]/database[?key=value&...]
// (also postgres://). The keys are libpq's own connection keywords for the
// host, TLS and look-up: host (a Unix socket folder), sslmode, sslrootcert,
// sslcert, sslkey, sslcrl, service, passfile, connect_timeout,
// application_name, target_session_attrs. A URI carrying a password (in the
// user part or as a key) is refused: the password is left to libpq's own
// ways (the password file ~/.pgpass or PGPASSFILE, a service file,
// PGPASSWORD), so that it never shows in a process listing.
struct ServerAddress {
    QString host;  // a host name, an address or a socket folder; empty: libpq's default
    int port = -1;
    QString database;
    QString user;
    QList<QPair<QString, QString>> options;  // libpq keywords as given

    static bool isServerUri(const QString& text);
    // nullopt, and `error` says why in the course's words, for a URI that
    // is not a server URI, carries a password or an unknown key, or a value
    // with spaces or quotes.
    static std::optional<ServerAddress> parse(const QString& uri, QString* error);

    // The connection keywords for Qt's driver ("key=value;..."), with the
    // bounds on every wait added where the URI sets none.
    QString connectOptions() const;
    // How the address is named in messages: the URI without its options.
    QString display() const;
};

}  // namespace tavolin
