#include "platform/pictures.h"

#include <QImageReader>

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
    return QPixmap::fromImage(std::move(image));
}

}  // namespace tavolin
