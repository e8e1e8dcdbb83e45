#include "platform/coursefile.h"

#include <QDir>
#include <QFile>

#include "platform/contentpaths.h"

namespace tavolin::coursefile {
namespace {

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

QString why(QFileDevice::FileError error) {
    switch (error) {
        case QFileDevice::PermissionsError:
            return QStringLiteral("нет права чтения");
        case QFileDevice::OpenError:
            return QStringLiteral("файл не найден или не открывается");
        default:
            return QStringLiteral("ошибка чтения с диска");
    }
}

QString kilobytes(qint64 bytes) {
    return QString::number((bytes + 1023) / 1024);
}

}  // namespace

QString shownName(const QString& file) {
    const QString root = ContentPaths::current().folder();
    QString path = QDir::cleanPath(file);
    if (path.startsWith(root + QLatin1Char('/'))) path = path.mid(root.size() + 1);
    return QDir::toNativeSeparators(path);
}

std::optional<QByteArray> read(const QString& file, qint64 limit, QString* error) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error,
                 QStringLiteral("Файл %1 не читается: %2.").arg(shownName(file), why(in.error())));
        return std::nullopt;
    }
    // Read one byte past the limit: a file growing meanwhile is caught as well.
    QByteArray bytes = in.read(limit + 1);
    if (in.error() != QFileDevice::NoError) {
        setError(error,
                 QStringLiteral("Файл %1 не читается: %2.").arg(shownName(file), why(in.error())));
        return std::nullopt;
    }
    if (bytes.size() > limit) {
        setError(error, QStringLiteral("Файл %1 слишком большой: такой файл бывает не больше "
                                       "%2 КБ. Файл не прочитан.")
                            .arg(shownName(file), kilobytes(limit)));
        return std::nullopt;
    }
    return bytes;
}

}  // namespace tavolin::coursefile
