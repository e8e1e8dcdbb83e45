#include "platform/storefile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace tavolin {
namespace {

// A Jet 3 or Jet 4 file names its engine at offset 4; an Access 2007 and
// later file (ACE) does the same in its own words.
bool isJetHeader(const QByteArray& head) {
    const QByteArray name = head.mid(4, 15);
    return name == QByteArrayLiteral("Standard Jet DB") ||
           name == QByteArrayLiteral("Standard ACE DB");
}

}  // namespace

StoreFileKind storeFileKind(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists()) return StoreFileKind::Missing;
    QFile in(file);
    if (!info.isFile() || !in.open(QIODevice::ReadOnly)) return StoreFileKind::Unreadable;
    const QByteArray head = in.read(32);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return StoreFileKind::Sqlite;
    if (isJetHeader(head)) return StoreFileKind::Jet;
    return StoreFileKind::Other;
}

QString oldStoreText(const QString& store) {
    return QStringLiteral(
               "Файл %1 — база старой программы курса. Перенесите курс программой "
               "tavolin-import.")
        .arg(store);
}

}  // namespace tavolin
