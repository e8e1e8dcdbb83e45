#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <span>

namespace tavolin::family {

// A family tree holds at most this many persons, in positions 1 to 50.
inline constexpr int kMaxPersons = 50;
// Bytes of a person's position code.
inline constexpr int kPathBytes = 15;

inline constexpr char kMan = 'm';
inline constexpr char kWoman = 'f';
inline constexpr char kBloodLine = '+';    // the first person's side
inline constexpr char kMarriedLine = '-';  // married in, or the wife's side
inline constexpr char kBlank = ' ';

// The position code bytes a father adds below his child's code.
inline constexpr std::uint8_t kFatherByte = 255;
inline constexpr std::uint8_t kWifesFatherByte = 128;

// One person of a family tree: 32 bytes, the record of the tree file too.
struct PersonRecord {
    static constexpr int kSize = 32;
    using Bytes = std::array<std::uint8_t, kSize>;

    std::int32_t generation = 0;  // 0 for the first person, +1 his children, -1 his father
    char sex = kBlank;            // kMan or kWoman; blank in an empty position
    char line = kBlank;           // kBloodLine or kMarriedLine; blank in an empty position
    std::array<std::uint8_t, kPathBytes> path{};  // non-zero bytes, zero-padded
    std::int32_t birthYear = 0;                   // a spouse carries the partner's year
    std::uint8_t hasSpouse = 0;
    std::uint8_t hasParent = 0;
    std::uint8_t childCount = 0;
    std::uint8_t birthLow = 0;  // low 8 bits of the year as typed

    bool isMan() const { return sex == kMan; }
    bool isWoman() const { return sex == kWoman; }
    // Number of leading non-zero bytes of `path`.
    int pathLength() const;
    // Appends one byte to the code; a full code gets no further byte.
    void appendToPath(std::uint8_t byte);

    Bytes pack() const;
    static PersonRecord unpack(std::span<const std::uint8_t, kSize> bytes);

    bool operator==(const PersonRecord&) const = default;
};

// The name, picture and place of a person: 216 bytes, the record of the
// detail file. Texts are kept as stored (code page 1251, zero-terminated).
struct PersonDetails {
    static constexpr int kSize = 216;
    static constexpr int kPhotoPathBytes = 150;
    static constexpr int kNameBytes = 46;
    using Bytes = std::array<std::uint8_t, kSize>;

    std::array<char, kPhotoPathBytes> photoPath{};
    std::array<char, kNameBytes> name{};
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t deathYear = 0;  // 0 when none was entered

    // The texts up to their first zero byte, decoded from the course code page.
    QString nameText() const;
    QString photoPathText() const;
    // Encode, zero-terminate and zero-pad; false (field unchanged) when the
    // text has no course-code-page form or leaves no room for the zero byte.
    bool setName(const QString& text);
    bool setPhotoPath(const QString& text);
    static bool fitsName(const QString& text);
    static bool fitsPhotoPath(const QString& text);

    Bytes pack() const;
    static PersonDetails unpack(std::span<const std::uint8_t, kSize> bytes);

    bool operator==(const PersonDetails&) const = default;
};

}  // namespace tavolin::family
