#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavolin::greetings {

// One line of a quiz's "id2.txt": a name, "/", then the numbers of the
// pictures that show it, each followed by ";" ("Морин/0;4;7;"). Picture
// number m (from 0) is the file m + 1 + ".jpg".
struct QuizEntry {
    QString name;
    QList<int> pictures;  // at least one
};

// The entry of a line, or nullopt when the line has no "/", no picture
// number, a number that is not a whole number from 0 to 2147483646 (the
// last with a file of its own), or an empty name.
std::optional<QuizEntry> parseQuizEntry(const QString& line);

// The entries of "id2.txt". Blank lines are passed over; a malformed line
// is left out and its number (from 1) is added to `skippedLines`, so that a
// single bad line costs one entry, not the quiz.
QList<QuizEntry> parseQuizEntries(const QStringList& lines, QList<int>* skippedLines = nullptr);

// "1.jpg" for picture number 0, and so on.
QString quizPictureFile(int pictureNumber);

}  // namespace tavolin::greetings
