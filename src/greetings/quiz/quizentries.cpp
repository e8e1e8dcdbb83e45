/*
 * Parses the text lines of a quiz into names with picture numbers and maps such a number to its
 * file name. A line is accepted or refused as a whole, so an accepted entry has at least one
 * picture, which QuizDraws::pictureOf relies on.
 */
#include "greetings/quiz/quizentries.h"

#include <limits>

namespace tavolin::greetings {
namespace {

// Picture number m is the file m + 1: the largest whose file name has a number.
constexpr int kLastPictureNumber = std::numeric_limits<int>::max() - 1;

}  // namespace

std::optional<QuizEntry> parseQuizEntry(const QString& line) {
    const qsizetype slash = line.indexOf(QLatin1Char('/'));
    if (slash < 0) return std::nullopt;
    QuizEntry entry;
    entry.name = line.left(slash);
    if (entry.name.trimmed().isEmpty()) return std::nullopt;
    // The closing ";" leaves an empty last piece, which is skipped: "0;4;7;" gives 0, 4, 7, shown
    // from 1.jpg, 5.jpg and 8.jpg.
    for (const QString& part : line.mid(slash + 1).split(QLatin1Char(';'))) {
        const QString number = part.trimmed();
        if (number.isEmpty()) continue;
        bool ok = false;
        const int value = number.toInt(&ok);
        if (!ok || value < 0 || value > kLastPictureNumber) return std::nullopt;
        entry.pictures.append(value);
    }
    if (entry.pictures.isEmpty()) return std::nullopt;
    return entry;
}

QList<QuizEntry> parseQuizEntries(const QStringList& lines, QList<int>* skippedLines) {
    QList<QuizEntry> entries;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) continue;
        if (auto entry = parseQuizEntry(lines[i])) {
            entries.append(*entry);
        } else if (skippedLines) {
            // Counts blank lines too, so the number matches the line's place in the list.
            skippedLines->append(static_cast<int>(i + 1));
        }
    }
    return entries;
}

QString quizPictureFile(int pictureNumber) {
    return QString::number(pictureNumber + 1) + QStringLiteral(".jpg");
}

}  // namespace tavolin::greetings
