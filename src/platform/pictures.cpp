#include "platform/pictures.h"

#include <QImageReader>

#include "platform/contentpaths.h"

namespace tavolin {

QPixmap loadPicture(const QString& coursePath, QString* error) {
    auto file = ContentPaths::current().resolve(coursePath, error);
    if (!file)
        return {};
    QImageReader reader(*file);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        if (error) {
            *error = QStringLiteral("The picture %1 cannot be read: %2")
                         .arg(coursePath, reader.errorString());
        }
        return {};
    }
    return QPixmap::fromImage(std::move(image));
}

}  // namespace tavolin
