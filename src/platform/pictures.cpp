/*
 * Turns a course path into a pixmap: the path is resolved to a file, the cache is asked for it,
 * and only on a miss is the file read and decoded. Failures to resolve or decode end in failed(),
 * which notes the path and gives a null pixmap. The cache and the list of failed paths are shared
 * by all callers.
 */
#include "platform/pictures.h"

#include <QBuffer>
#include <QCache>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

#include "platform/contentpaths.h"
#include "platform/coursefile.h"
#include "platform/plainbmp.h"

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
    // An 800x600 picture at 32 bits costs 1875, so about 26 of them fit in the limit of 49152. The
    // 64-bit product avoids overflow, and a tiny picture that would round down to 0 costs 1.
    return std::max(1, int(qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8 / 1024));
}

QImage decode(const QString& file, QString* why) {
    const auto read = coursefile::read(file, coursefile::kPictureLimit, why);
    if (!read) return {};
    const QByteArray& bytes = *read;
    if (QImage plain = readPlainBmp(bytes); !plain.isNull()) return plain;
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        *why = QStringLiteral("Картинка %1 не читается: файл повреждён или это не картинка.")
                   .arg(coursefile::shownName(file));
    return image;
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
    QString why;
    QImage image = decode(*file, &why);
    if (image.isNull()) {
        if (error) *error = why;
        return failed(coursePath);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // The cache owns this copy and deletes it at once if it costs more than the whole limit, so
    // the local pixmap is the one returned; both share their pixels.
    decoded().insert(key, new QPixmap(pixmap), costOf(pixmap));
    return pixmap;
}

}  // namespace tavolin
