/*
 * Turns the text of a PostgreSQL address into host, port, user, database and options, and those
 * options back into the string Qt's driver takes. parse() stops at the first thing it does not
 * accept, so an address that comes out of it has passed the checks for passwords, keys and plain
 * values. connectOptions() relies on those checks and joins the options without escaping them.
 * display() gives the short form for messages. Nothing here opens a connection.
 */
#include "platform/serveraddress.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace tavolin {
namespace {

// Seconds a connection attempt may take before the server counts as away.
constexpr int kConnectTimeoutSeconds = 3;

const QStringList& knownKeys() {
    static const QStringList keys{QStringLiteral("host"),
                                  QStringLiteral("sslmode"),
                                  QStringLiteral("sslrootcert"),
                                  QStringLiteral("sslcert"),
                                  QStringLiteral("sslkey"),
                                  QStringLiteral("sslcrl"),
                                  QStringLiteral("service"),
                                  QStringLiteral("passfile"),
                                  QStringLiteral("connect_timeout"),
                                  QStringLiteral("application_name"),
                                  QStringLiteral("target_session_attrs")};
    return keys;
}

// Values go into libpq's connection string as they are, so they may hold no
// space, quote, backslash or separator.
bool plainValue(const QString& value) {
    static const QRegularExpression pattern(QStringLiteral(R"(^[A-Za-z0-9_.,/:@%+~=-]+$)"));
    return pattern.match(value).hasMatch();
}

// Holds no part of the address, so the refusal itself cannot repeat the password.
const QString kPasswordRefused = QStringLiteral(
    "Пароль в адресе реестра учеников не принимается: его видно в списке процессов. "
    "Запишите его в файл ~/.pgpass (или PGPASSFILE, PGSERVICE).");

std::nullopt_t refuse(QString* error, const QString& text) {
    if (error) *error = text;
    return std::nullopt;
}

}  // namespace

bool ServerAddress::isServerUri(const QString& text) {
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

std::optional<ServerAddress> ServerAddress::parse(const QString& uri, QString* error) {
    // Messages name the address without what comes before "@" or after "?",
    // where a password could be.
    const QString shown = QUrl(uri).toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    const QString bad = QStringLiteral("Адрес реестра учеников \"%1\" не годится: ").arg(shown);
    const QUrl url(uri, QUrl::StrictMode);
    // The tolerant parse is asked here because the strict one gives an empty URL for a malformed
    // address, and a password in it would go unnoticed. The test comes before the scheme test, so
    // the advice on passwords wins over the other messages.
    if (!QUrl(uri).password().isEmpty())
        return refuse(error, kPasswordRefused);
    if (!isServerUri(uri))
        return refuse(error, bad + QStringLiteral("он должен начинаться с postgresql://."));
    if (!url.isValid()) return refuse(error, bad + QStringLiteral("он записан с ошибкой."));
    ServerAddress address;
    address.host = url.host();
    address.port = url.port(-1);
    address.user = url.userName();
    address.database = url.path().mid(1);
    // plainValue() lets a slash through, so the database name needs its own test: the path
    // "/school" gives "school", while "/school/a" is refused. Empty names pass and are left to
    // libpq.
    if (address.database.contains(QLatin1Char('/')) ||
        (!address.database.isEmpty() && !plainValue(address.database)) ||
        (!address.user.isEmpty() && !plainValue(address.user))) {
        return refuse(error, bad + QStringLiteral("имя базы или пользователя неверно."));
    }
    const QUrlQuery query(url);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("password")) return refuse(error, kPasswordRefused);
        if (!knownKeys().contains(key))
            return refuse(error, bad + QStringLiteral("параметр %1 неизвестен.").arg(key));
        if (!plainValue(value))
            return refuse(error, bad + QStringLiteral("значение параметра %1 неверно.").arg(key));
        // A host key replaces the host given before the path and stays out of the options, so
        // connectOptions() does not repeat it.
        if (key == QLatin1String("host"))
            address.host = value;
        else
            address.options.append({key, value});
    }
    return address;
}

// The driver splits this string at semicolons, which plainValue() does not accept, so a value from
// parse() cannot bring in a further keyword.
QString ServerAddress::connectOptions() const {
    QStringList parts;
    bool timeoutGiven = false;
    for (const auto& [key, value] : options) {
        parts << key + QLatin1Char('=') + value;
        timeoutGiven = timeoutGiven || key == QLatin1String("connect_timeout");
    }
    if (!timeoutGiven) parts << QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds);
    // A server that stops answering in the middle of a statement is noticed
    // within seconds, not after the system's TCP time-outs.
    parts << QStringLiteral("keepalives=1") << QStringLiteral("keepalives_idle=5")
          << QStringLiteral("keepalives_interval=2") << QStringLiteral("keepalives_count=2")
          << QStringLiteral("tcp_user_timeout=%1").arg(kConnectTimeoutSeconds * 2000);
    // tcp_user_timeout counts milliseconds, 3 * 2000 = 6000; an idle dead link is noticed after
    // about 5 + 2 * 2 = 9 seconds.
    return parts.join(QLatin1Char(';'));
}

QString ServerAddress::display() const {
    QString text = QStringLiteral("postgresql://");
    // A socket folder is left out, as its slashes would read like the database path.
    text += host.startsWith(QLatin1Char('/')) ? QString() : host;
    if (port >= 0) text += QLatin1Char(':') + QString::number(port);
    return text + QLatin1Char('/') + database;
}

}  // namespace tavolin
