/*
 * Turns the Vars text into numbered features in groups, keeps the pupil's ticks as a table of
 * places by features, and compares that table with one built from the key. reset must size the
 * table first; setTick then writes to the row that pick made current. Places and features are
 * numbered from 1 while the lists start at 0, hence the "- 1" at each access. grade builds both
 * result panes in the same pass that collects the differences for the grade.
 */
#include "exercises/features/featureplaces.h"

#include "exercises/grading.h"
#include "exercises/instructionpanel.h"

namespace tavolin {

namespace {

const QString kIndent = QStringLiteral("        ");
const QString kNone = QStringLiteral("        ---");

// The numbers of one key line up to its ";" (or its end).
QList<int> lineNumbers(const QString& line) {
    QList<int> numbers;
    const qsizetype end = line.indexOf(QLatin1Char(';'));
    const QString list = end < 0 ? line : line.left(end);
    QString digits;
    // The loop runs one step past the end so that a number standing last is still stored: "1,12"
    // gives 1 and 12, and "1,3;5" gives 1 and 3.
    for (qsizetype i = 0; i <= list.size(); ++i) {
        // isDigit also accepts digits of other scripts, so the limit of 128 keeps the ASCII ones.
        if (i < list.size() && list[i].isDigit() && list[i].unicode() < 128) {
            digits += list[i];
        } else if (!digits.isEmpty()) {
            // A number too large for int converts to 0, which keyMarks drops as out of range.
            numbers.append(digits.toInt());
            digits.clear();
        }
    }
    return numbers;
}

void appendPlaceHeading(PaneText& pane, const QString& text) {
    pane.append(text, RunStyle::Heading);
    pane.append(QStringLiteral("\n"));
}

}  // namespace

FeatureList FeatureList::parse(const QString& vars) {
    FeatureList list;
    for (const QString& line : editorText(vars).split(QLatin1Char('\n'))) {
        // The mark may stand anywhere in the line, but it is the first character that is cut off.
        // A line holding both marks opens a group, since "#" is tested first.
        if (line.contains(QLatin1Char('#'))) {
            list.groups.append({line.mid(1), {}});
        } else if (line.contains(QLatin1Char('&'))) {
            if (list.groups.isEmpty()) list.groups.append({QString(), {}});
            list.captions.append(line.mid(1));
            // The caption is appended first, so the list's new size is the feature's number; the
            // count runs on across groups.
            list.groups.last().features.append(int(list.captions.size()));
        }
    }
    return list;
}

int FeatureList::groupOf(int feature) const {
    for (int g = 1; g <= groups.size(); ++g)
        if (groups[g - 1].features.contains(feature)) return g;
    return 0;
}

void PlaceFeatures::reset(int places, int features) {
    features_ = features;
    ticks_ = QList<QList<bool>>(places, QList<bool>(features, false));
    // With at least one place the first is current from the start; with none, 0 makes setTick do
    // nothing.
    current_ = places > 0 ? 1 : 0;
}

void PlaceFeatures::pick(int place) {
    if (place >= 1 && place <= placeCount()) current_ = place;
}

void PlaceFeatures::setTick(int feature, bool ticked) {
    if (current_ == 0 || feature < 1 || feature > features_) return;
    ticks_[current_ - 1][feature - 1] = ticked;
}

bool PlaceFeatures::ticked(int place, int feature) const {
    if (place < 1 || place > placeCount() || feature < 1 || feature > features_) return false;
    return ticks_[place - 1][feature - 1];
}

QList<QList<bool>> PlaceFeatures::keyMarks(const QString& answear, int places, int features) {
    QList<QList<bool>> marks(places, QList<bool>(features, false));
    const QStringList lines = editorText(answear).split(QLatin1Char('\n'));
    // Line n belongs to place n. Places beyond the last line keep an empty row, and surplus lines
    // are ignored.
    for (int n = 1; n <= places && n <= lines.size(); ++n)
        for (int feature : lineNumbers(lines[n - 1]))
            if (feature >= 1 && feature <= features) marks[n - 1][feature - 1] = true;
    return marks;
}

PlaceFeatures::Result PlaceFeatures::grade(const FeatureList& list, const QStringList& placeTexts,
                                           const QString& answear) const {
    Result result;
    AllOrNothingGrade grade;
    const QList<QList<bool>> key = keyMarks(answear, placeCount(), features_);
    for (int n = 1; n <= placeCount(); ++n) {
        const QString text = n <= placeTexts.size() ? placeTexts[n - 1] : QString();
        appendPlaceHeading(result.pupil, text);
        appendPlaceHeading(result.key, text);
        for (const FeatureList::Group& group : list.groups) {
            result.pupil.append(group.caption + QLatin1Char('\n'), RunStyle::Missing);
            result.key.append(group.caption + QLatin1Char('\n'), RunStyle::Missing);
            bool pupilShown = false;
            bool keyShown = false;
            // First the pupil's ticks, then what the pupil missed. With ticks 1, 2 and key 2, 3
            // the pupil pane shows 1 struck out, 2 plain and 3 as missing, the key pane shows 2
            // and 3, and two differences are counted.
            for (int f : group.features) {
                if (f > features_ || !ticked(n, f)) continue;
                pupilShown = true;
                const bool right = key[n - 1][f - 1];
                if (!right) grade.difference();
                result.pupil.append(kIndent);
                result.pupil.append(list.captions[f - 1],
                                    right ? RunStyle::Normal : RunStyle::StruckOut);
                result.pupil.append(QStringLiteral("\n"));
            }
            for (int f : group.features) {
                // The bound on f must come before the key lookup: the rows have features_ entries,
                // while list is passed in separately and could hold more.
                if (f > features_ || !key[n - 1][f - 1]) continue;
                keyShown = true;
                result.key.append(kIndent + list.captions[f - 1] + QLatin1Char('\n'));
                if (ticked(n, f)) continue;
                pupilShown = true;
                grade.difference();
                result.pupil.append(kIndent + list.captions[f - 1] + QLatin1Char('\n'),
                                    RunStyle::Missing);
            }
            // The dashes carry no line break, so the break appended below ends their line. After
            // listed features, which end their own lines, that same break leaves an empty line.
            if (!pupilShown) result.pupil.append(kNone);
            if (!keyShown) result.key.append(kNone);
            result.pupil.append(QStringLiteral("\n"));
            result.key.append(QStringLiteral("\n"));
        }
        result.pupil.append(QStringLiteral("\n"));
        result.key.append(QStringLiteral("\n"));
    }
    result.grade = grade.grade();
    return result;
}

}  // namespace tavolin
