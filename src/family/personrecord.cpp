/*
 * Turns person records and details into fixed-size byte blocks and back, and moves text between
 * QString and zero-terminated fields. Each pack and unpack pair shares one set of offsets, so a
 * layout change must be made in both. The text setters and the fits checks run the same
 * setFieldText, so they accept the same texts.
 */
#include "family/personrecord.h"

#include "platform/textcodec.h"

#include <algorithm>
#include <cstring>

namespace tavolin::family {
namespace {

void putInt32(std::uint8_t* at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // The low byte goes first whatever the host's byte order: 1990 is 0x07C6 and is stored as C6
    // 07 00 00.
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t getInt32(const std::uint8_t* at) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

template <std::size_t N>
QString fieldText(const std::array<char, N>& field) {
    // A field with no zero byte is read to its full length, never past it.
    const auto end = std::find(field.begin(), field.end(), '\0');
    return text::decode(QByteArray(field.data(), static_cast<qsizetype>(end - field.begin())));
}

template <std::size_t N>
bool setFieldText(std::array<char, N>& field, const QString& value) {
    const auto bytes = text::encode(value);
    // The longest text is N - 1 bytes, so 45 for the 46-byte name. An inner zero is refused
    // because fieldText would cut the text there.
    if (!bytes || bytes->size() >= static_cast<qsizetype>(N) || bytes->contains('\0')) {
        return false;
    }
    // Zeroing the whole field removes the tail of a longer old text, which would otherwise make
    // equal texts compare as different.
    field.fill('\0');
    std::copy(bytes->begin(), bytes->end(), field.begin());
    return true;
}

template <std::size_t N>
bool fitsField(const QString& value) {
    // The trial runs on a throwaway field, so no record is touched.
    std::array<char, N> probe{};
    return setFieldText(probe, value);
}

}  // namespace

int PersonRecord::pathLength() const {
    const auto end = std::find(path.begin(), path.end(), std::uint8_t{0});
    return static_cast<int>(end - path.begin());
}

void PersonRecord::appendToPath(std::uint8_t byte) {
    // The length is also the index of the first free byte. A zero byte would not lengthen the
    // code, and the next append would overwrite it.
    const int length = pathLength();
    if (length < kPathBytes) path[static_cast<std::size_t>(length)] = byte;
}

PersonRecord::Bytes PersonRecord::pack() const {
    Bytes bytes{};
    putInt32(&bytes[0], generation);
    bytes[4] = static_cast<std::uint8_t>(sex);
    bytes[5] = static_cast<std::uint8_t>(line);
    // The path fills bytes 6 to 20; bytes 21 to 23 stay zero from the initialiser.
    std::copy(path.begin(), path.end(), bytes.begin() + 6);
    putInt32(&bytes[24], birthYear);
    bytes[28] = hasSpouse;
    bytes[29] = hasParent;
    bytes[30] = childCount;
    bytes[31] = birthLow;
    return bytes;
}

PersonRecord PersonRecord::unpack(std::span<const std::uint8_t, kSize> bytes) {
    PersonRecord record;
    record.generation = getInt32(&bytes[0]);
    record.sex = static_cast<char>(bytes[4]);
    record.line = static_cast<char>(bytes[5]);
    std::copy(bytes.begin() + 6, bytes.begin() + 6 + kPathBytes, record.path.begin());
    record.birthYear = getInt32(&bytes[24]);
    record.hasSpouse = bytes[28];
    record.hasParent = bytes[29];
    record.childCount = bytes[30];
    record.birthLow = bytes[31];
    return record;
}

QString PersonDetails::nameText() const {
    return fieldText(name);
}
QString PersonDetails::photoPathText() const {
    return fieldText(photoPath);
}
bool PersonDetails::setName(const QString& text) {
    return setFieldText(name, text);
}
bool PersonDetails::setPhotoPath(const QString& text) {
    return setFieldText(photoPath, text);
}
bool PersonDetails::fitsName(const QString& text) {
    return fitsField<kNameBytes>(text);
}
bool PersonDetails::fitsPhotoPath(const QString& text) {
    return fitsField<kPhotoPathBytes>(text);
}

PersonDetails::Bytes PersonDetails::pack() const {
    Bytes bytes{};
    std::memcpy(&bytes[0], photoPath.data(), kPhotoPathBytes);
    // The picture path ends at byte 149 and the name at 195, so the five integers fill 196 to 215
    // without a gap.
    std::memcpy(&bytes[150], name.data(), kNameBytes);
    putInt32(&bytes[196], top);
    putInt32(&bytes[200], left);
    putInt32(&bytes[204], width);
    putInt32(&bytes[208], height);
    putInt32(&bytes[212], deathYear);
    return bytes;
}

PersonDetails PersonDetails::unpack(std::span<const std::uint8_t, kSize> bytes) {
    PersonDetails details;
    std::memcpy(details.photoPath.data(), &bytes[0], kPhotoPathBytes);
    std::memcpy(details.name.data(), &bytes[150], kNameBytes);
    details.top = getInt32(&bytes[196]);
    details.left = getInt32(&bytes[200]);
    details.width = getInt32(&bytes[204]);
    details.height = getInt32(&bytes[208]);
    details.deathYear = getInt32(&bytes[212]);
    return details;
}

}  // namespace tavolin::family
