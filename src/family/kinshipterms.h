#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

namespace tavolin::family {

// The Buryat kinship terms the naming ever stores, in UTF-8. A term is kept
// as its number in this list plus one; 0 is "no term".
inline constexpr std::array<std::string_view, 99> kKinshipVocabulary = {
    "абга",
    "абга эгэшэ",
    "абгайхан",
    "абиһаалин",
    "аха",
    "аша",
    "аша бэри",
    "аша хүрьгэн",
    "база",
    "басаган",
    "буурал эмгэ",
    "буурал үбгэ",
    "бэри",
    "бэрьгэн",
    "бүлэ",
    "бүлэ абга",
    "бүлэ абга эгэшэ",
    "бүлэ абгайхан",
    "бүлэ аша",
    "бүлэ бэри",
    "бүлэ зээ",
    "бүлэ нагаса",
    "бүлэ нагаса абгай",
    "бүлэ нагаса эгэшэ",
    "бүлэ хуряахай",
    "бүлэ хүрьгэн",
    "бүлөөлинсэр",
    "гуша",
    "дүшэ",
    "дүү басаган",
    "дүү хүбүүн",
    "зээ",
    "зээ бэри",
    "зээ хүрьгэн",
    "зээнсэр",
    "нагаса",
    "нагаса абгай",
    "нагаса эгэшэ",
    "нагаса эжы",
    "нагаса үбгэ",
    "нүхэр",
    "уг нагаса",
    "уг нагаса эмгэ",
    "хадам аха",
    "хадам бүлэ",
    "хадам бүлэ бэри",
    "хадам бүлэ хүрьгэн",
    "хадам дүү басаган",
    "хадам дүү хүбүүн",
    "хадам хуряахай",
    "хадам хүрьгэн",
    "хадам эгэшэ",
    "хадам эжы",
    "хадам эсэгэ",
    "хадам эхэ",
    "хадам үеэлэ",
    "хадам үеэлэ бэри",
    "хадам үеэлэ хүрьгэн",
    "хаяала",
    "хулинсаг нагаса",
    "хулинсаг нагаса эмгэ",
    "хулинсаг эмгэ",
    "хулинсаг үбгэ",
    "хуряахай",
    "хүбүүн",
    "хүгшэн эжы",
    "хүр абгайхан",
    "хүр аха",
    "хүр бэри",
    "хүр дүү басаган",
    "хүр дүү хүбүүн",
    "хүр эгэшэ",
    "хүрьгэн",
    "эгэшэ",
    "эжы",
    "элинсэг нагаса",
    "элинсэг нагаса эмгэ",
    "элинсэг эмгэ",
    "элинсэг үбгэ",
    "эсэгэ",
    "эхэ",
    "үбгэ эсэгэ",
    "үеэлэ",
    "үеэлэ абга",
    "үеэлэ абга эгэшэ",
    "үеэлэ абгайхан",
    "үеэлэ аша",
    "үеэлэ бэри",
    "үеэлэ зээ",
    "үеэлэ нагаса",
    "үеэлэ нагаса абгай",
    "үеэлэ нагаса эгэшэ",
    "үеэлэ хуряахай",
    "үеэлэ хүрьгэн",
    "үндэр нагаса",
    "үндэр нагаса эмгэ",
    "үндэр эмгэ",
    "үндэр үбгэ",
    "һамган",
};

using TermId = std::uint8_t;
inline constexpr TermId kNoTerm = 0;

// The number of a term of the vocabulary, found while compiling: a term that
// is not in the vocabulary does not compile.
consteval TermId term(std::string_view text) {
    for (std::size_t i = 0; i < kKinshipVocabulary.size(); ++i) {
        if (kKinshipVocabulary[i] == text) return static_cast<TermId>(i + 1);
    }
    throw "not a kinship term";
}

// The text of a term; empty for kNoTerm.
std::string_view termUtf8(TermId id);
QString termText(TermId id);
// The number of a vocabulary term given as text; kNoTerm when it is none.
TermId termFromText(const QString& text);

}  // namespace tavolin::family
