#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavolin::coursefile {

// The largest text file of the course of its kind: tree, list and heading
// files, id.txt, Quests.txt, result tables. The biggest of the course are a
// few kilobytes; a file beyond this is damaged and would hold a screen up.
constexpr qint64 kTextLimit = 256 * 1024;
// The grammar dictionary's word list: every entry of the course in one file.
constexpr qint64 kDictionaryLimit = 4 * 1024 * 1024;
// A picture file: the largest backgrounds and photos are a few megabytes.
constexpr qint64 kPictureLimit = 32 * 1024 * 1024;

// The bytes of `file` (an absolute path), at most `limit` of them; a larger
// file is refused. nullopt with `error` for the pupil, naming the file once.
std::optional<QByteArray> read(const QString& file, qint64 limit, QString* error = nullptr);

// The file as the pupil knows it: below the program folder without it.
QString shownName(const QString& file);

}  // namespace tavolin::coursefile
