#include "platform/pictures.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

#include "platform/contentpaths.h"

namespace tavolin {
namespace {

QStringList& notLoaded() {
    static QStringList paths;
    return paths;
}

QPixmap failed(const QString& coursePath) {
    if (!notLoaded().contains(coursePath)) notLoaded().append(coursePath);
    return {};
}

// Decoded pictures by file, so that a screen shown again (and the intro's
// backgrounds) is not decoded again. The key carries the file's time and size:
// a picture the program rewrites is read afresh. Costs are kilobytes.
constexpr int kCacheKilobytes = 48 * 1024;

QCache<QString, QPixmap>& decoded() {
    static QCache<QString, QPixmap> cache(kCacheKilobytes);
    return cache;
}

QString cacheKey(const QString& file) {
    const QFileInfo info(file);
    return info.absoluteFilePath() + QLatin1Char('\n') +
           QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('\n') +
           QString::number(info.size());
}

int costOf(const QPixmap& pixmap) {
    return std::max(1, int(qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8 / 1024));
}

}  // namespace

QStringList picturesNotLoaded() {
    return notLoaded();
}
void forgetPicturesNotLoaded() {
    notLoaded().clear();
}

QPixmap loadPicture(const QString& coursePath, QString* error) {
    auto file = ContentPaths::current().resolve(coursePath, error);
    if (!file) return failed(coursePath);
    const QString key = cacheKey(*file);
    if (const QPixmap* known = decoded().object(key)) return *known;
    QImageReader reader(*file);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        if (error) {
            *error = QStringLiteral("The picture %1 cannot be read: %2")
                         .arg(coursePath, reader.errorString());
        }
        return failed(coursePath);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    decoded().insert(key, new QPixmap(pixmap), costOf(pixmap));
    return pixmap;
}

}  // namespace tavolin
