// libFuzzer target of the record an interrupted tree save leaves
// (B.tree-change): whatever it holds, finishing or undoing the save leaves
// each file of the pair old or new, never gone, and a record that is refused
// touches nothing. "@" in the input stands for the scratch folder, so that
// the record can name the pair's files. Built with -DTAVOLIN_FUZZ=ON.

#include <QFile>
#include <cstddef>
#include <cstdint>

#include "family/treefiles.h"
#include "support/fuzzfiles.h"

using namespace tavolin;
using namespace tavolin::family;

namespace {

QByteArray contentOf(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<gone>");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString folder = fuzz::scratchFolder();
    const QString base = folder + QStringLiteral("/tree");
    fuzz::scratchFile(QStringLiteral("tree1.chr"), "old tree");
    fuzz::scratchFile(QStringLiteral("tree2.chp"), "old details");
    fuzz::scratchFile(QStringLiteral("tree1.chr.new"), "new tree");
    fuzz::scratchFile(QStringLiteral("tree2.chp.new"), "new details");
    QByteArray record = fuzz::bytesOf(data, size);
    record.replace('@', folder.toUtf8());
    fuzz::scratchFile(QStringLiteral("tree.tree-change"), record);

    QString error;
    const bool recovered = recoverTree(base + QStringLiteral("1.chr"), &error, folder + "/cat");
    const QByteArray tree = contentOf(base + QStringLiteral("1.chr"));
    const QByteArray details = contentOf(base + QStringLiteral("2.chp"));
    if (recovered) {
        if (QFile::exists(base + QStringLiteral(".tree-change"))) __builtin_trap();
        if (tree != "old tree" && tree != "new tree") __builtin_trap();
        if (details != "old details" && details != "new details") __builtin_trap();
    } else {
        if (error.isEmpty() || tree != "old tree" || details != "old details") __builtin_trap();
    }
    QFile::remove(base + QStringLiteral(".tree-change"));
    return 0;
}
