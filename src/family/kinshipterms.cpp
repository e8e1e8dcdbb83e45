/*
 * Converts between stored term numbers and text; a number is the vocabulary index plus one.
 */
#include "family/kinshipterms.h"

namespace tavolin::family {

std::string_view termUtf8(TermId id) {
    // With 99 terms, 99 reads the last entry, while 0 and 100 give empty text.
    if (id == kNoTerm || id > kKinshipVocabulary.size()) return {};
    return kKinshipVocabulary[id - 1];
}

QString termText(TermId id) {
    const std::string_view utf8 = termUtf8(id);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

TermId termFromText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const std::string_view wanted(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    for (std::size_t i = 0; i < kKinshipVocabulary.size(); ++i) {
        if (kKinshipVocabulary[i] == wanted) return static_cast<TermId>(i + 1);
    }
    return kNoTerm;
}

}  // namespace tavolin::family
