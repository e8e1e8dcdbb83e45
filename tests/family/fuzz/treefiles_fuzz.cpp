// libFuzzer target of the family tree files: the pair B1.chr / B2.chp, read
// as the tree screen and tavolin-kin open it. The first byte is the number of
// 32-byte person records in the tree file, the second adds a partial record
// (modulo 32); the rest is the detail file. A pair that is read must be
// named, take a new person beside every person, lay out in the view, and
// write back to the records it was read from. Built with -DTAVOLIN_FUZZ=ON.

#include <QRect>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "family/familytree.h"
#include "family/kincommand.h"
#include "family/kinshipnaming.h"
#include "family/treefiles.h"
#include "family/viewmath.h"
#include "platform/contentpaths.h"
#include "support/fuzzfiles.h"

using namespace tavolin;
using namespace tavolin::family;

namespace {

const QString kFamilyFolder = QStringLiteral("C:\\Tavolin\\Data");

// The terms of every pair, as the finished tree shows them under a person.
void name(const FamilyTree& tree) {
    TermTable terms;
    KinshipNaming(tree.kinshipFamily()).fill(terms);
    formatTerms(terms, tree.personCount());
    for (int a = 1; a <= tree.personCount(); ++a) {
        for (int b = 1; b <= tree.personCount(); ++b) {
            if (termLines(termText(terms.at(a, b))).size() > 3) __builtin_trap();
        }
    }
}

// Every relation offered beside every person is added to a copy of the tree;
// the first few grown trees are named (naming is the slow part).
void addEverywhere(const FamilyTree& tree) {
    int named = 0;
    for (int selected = 0; selected <= tree.personCount(); ++selected) {
        for (Relation relation : tree.relationChoices(selected)) {
            FamilyTree grown = tree;
            const NewPerson input{
                QStringLiteral("Сэсэг"), QStringLiteral("1960"), {}, relation, false, {}};
            const AddRefusal refusal = grown.AddPerson(input, selected, kFamilyFolder);
            if (refusal == AddRefusal::None && grown.personCount() != tree.personCount() + 1)
                __builtin_trap();
            if (refusal == AddRefusal::None && named++ < 3) name(grown);
        }
    }
}

// The places the screen gives the pictures of an opened tree (the name 100
// and the term lines up to 137 below the picture's top), which must stay
// within int, then the view of the finished tree at a few zooms.
void layOut(const std::vector<PersonDetails>& details) {
    constexpr qint64 kLargest = std::numeric_limits<int>::max();
    std::vector<QRect> pictures;
    for (const PersonDetails& d : details) {
        if (qint64{d.left} + d.width > kLargest ||
            qint64{d.top} + std::max(qint64{d.height}, qint64{137}) > kLargest) {
            __builtin_trap();
        }
        pictures.emplace_back(d.left, d.top, d.width, d.height);
    }
    const ViewScale scale = viewScale(pictures);
    const int nameFont = scaledNameFont(13, scale);
    scaledTermFont(11, scale);
    const int firstHeight = pictures.empty() ? 0 : pictures.front().height();
    for (const QRect& picture : pictures) {
        const QRect view = toViewUnits(picture, scale);
        toEditUnits(view, scale);
        double zoom = 1.0;
        for (int choice = 0; choice < 8; ++choice) {
            zoom = zoomAfterChoice(choice, zoom, firstHeight);
            placeAtZoom(view, zoom, nameFont);
        }
        placeAtZoom(view, zoomOut(zoomOut(zoomIn(zoom))), nameFont);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const QByteArray input = fuzz::bytesOf(data + 2, size - 2);
    const qsizetype treeSize = std::min<qsizetype>(
        data[0] * PersonRecord::kSize + data[1] % PersonRecord::kSize, input.size());
    const QByteArray treeBytes = input.left(treeSize);
    const QByteArray detailBytes = input.mid(treeSize);
    const QString treeFile = fuzz::scratchFile(QStringLiteral("tree1.chr"), treeBytes);
    fuzz::scratchFile(QStringLiteral("tree2.chp"), detailBytes);

    QString error;
    const auto contents = readTreeFiles(treeFile, &error);
    if (!contents) {
        if (error.isEmpty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const auto count = static_cast<qsizetype>(contents->persons.size());
    if (count > kMaxPersons || count != static_cast<qsizetype>(contents->details.size()) ||
        count * PersonRecord::kSize != treeBytes.size() ||
        count * PersonDetails::kSize > detailBytes.size()) {
        __builtin_trap();
    }

    // The screen opens the pair only when every picture is found; a pair it
    // does not open says why.
    QString notOpened;
    const ContentPaths paths(fuzz::scratchFolder());
    if (!openTree(treeFile, familyFolderOf(fuzz::scratchFolder()), paths, &notOpened) &&
        notOpened.isEmpty()) {
        __builtin_trap();
    }

    const KinOutcome terms = kinTerms(treeFile);
    if (terms.status != 0) __builtin_trap();
    FamilyTree tree;
    tree.replacePersons(contents->persons, contents->details);
    addEverywhere(tree);
    layOut(contents->details);

    // The pair written back reads as the same records (the three padding
    // bytes of a person record are written as zeros).
    const QString copy = fuzz::scratchFolder() + QStringLiteral("/copy");
    if (!writeTreeFiles(copy, *contents, &error)) __builtin_trap();
    const auto again = readTreeFiles(treeFileName(copy), &error);
    if (!again || again->persons != contents->persons || again->details != contents->details)
        __builtin_trap();
    return 0;
}
