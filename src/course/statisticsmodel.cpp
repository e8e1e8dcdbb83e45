/*
 * Turns the pupil's stored result fields and a sub-part's topic list into plain values and picture
 * paths that the statistics can draw. detail() joins the pieces: it caps the item counts, gets the
 * bars from grades() and the dictation marks from dictations(), and averages the exercise bars
 * alone. The functions are static and share no state, so they can be called in any order.
 */
#include "course/statisticsmodel.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

#include "exercises/resultfield.h"
#include "platform/contentpaths.h"
#include "platform/coursefile.h"
#include "platform/textcodec.h"

namespace tavolin {

namespace {

bool isMark(int grade) {
    return grade >= 2 && grade <= 5;
}

}  // namespace

StatTopicList StatisticsTopics::parse(const QString& text) {
    StatTopicList list;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Strips the carriage return of a CRLF file, which would otherwise end up in the caption.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        const qsizetype slash = line.indexOf(QLatin1Char('/'));
        bool ok = false;
        // Without a slash toInt() is not called, so `ok` stays false and the line is rejected just
        // like one with a bad number.
        const int number = slash < 0 ? 0 : line.left(slash).trimmed().toInt(&ok);
        if (!ok) {
            list.ok = false;
            return list;
        }
        list.topics.append({number, line.mid(slash + 1)});
    }
    return list;
}

QString StatisticsTopics::path(int subPart) {
    return QStringLiteral("./data/ST/tree%1.sav").arg(subPart);
}

StatTopicList StatisticsTopics::read(int subPart) {
    const QString file = contentFile(path(subPart));
    const auto bytes =
        file.isEmpty() ? std::nullopt : coursefile::read(file, coursefile::kTextLimit);
    if (!bytes) return {{}, false};
    return parse(text::decodeEditable(*bytes));
}

bool StatisticsModel::workedOn(const QString& exercises, const QString& controls, int topic) {
    return ResultField::hasTopic(exercises, topic) || ResultField::hasTopic(controls, topic);
}

QList<int> StatisticsModel::grades(const QString& field, int topic, int count) {
    // A negative count gives an empty list instead of a negative size.
    QList<int> bars(std::max(count, 0), 0);
    for (const StoredGrade& stored : ResultField::read(field)) {
        if (stored.topic != topic || stored.exercise < 1 || stored.exercise > count) continue;
        // Items are numbered from 1, bars from 0. If an item occurs twice, the later entry wins,
        // even when it holds no mark and resets the bar to 0.
        bars[stored.exercise - 1] = isMark(stored.grade) ? stored.grade : 0;
    }
    return bars;
}

int StatisticsModel::average(const QList<int>& grades) {
    int sum = 0;
    int count = 0;
    for (int grade : grades) {
        if (!isMark(grade)) continue;
        sum += grade;
        ++count;
    }
    if (count == 0) return 0;
    const int whole = sum / count;
    // Compares twice the remainder with the count to stay in integers: 3, 3, 4, 4 gives 14 / 4,
    // whole 3, a half, and odd 3 goes up to 4; 4, 5 gives 9 / 2, and even 4 stays.
    const int twiceRest = 2 * (sum % count);
    if (twiceRest > count || (twiceRest == count && whole % 2 == 1)) return whole + 1;
    return whole;
}

QList<bool> StatisticsModel::dictations(const QString& field, int count) {
    QList<bool> written(std::max(count, 0), false);
    for (int number : DictationField::read(field)) {
        // Numbers outside 1..count are dropped, which keeps the index in range; repeats change
        // nothing.
        if (number >= 1 && number <= count) written[number - 1] = true;
    }
    return written;
}

TopicDetail StatisticsModel::detail(const QString& e, const QString& c, const QString& d, int topic,
                                    int exerciseCount, int controlCount, int dictationCount) {
    TopicDetail detail;
    detail.exercises = grades(e, topic, std::min(exerciseCount, kMaxExercises));
    detail.controls = grades(c, topic, std::min(controlCount, kMaxControls));
    // Taken from the capped bars, so a grade beyond the last bar does not count.
    detail.average = average(detail.exercises);
    detail.dictations = dictations(d, std::min(dictationCount, kMaxDictations));
    return detail;
}

QString StatisticsModel::barPicture(int grade) {
    return QStringLiteral("./images/stat/col%1.bmp").arg(isMark(grade) ? grade : 0);
}

QString StatisticsModel::averagePicture(int grade) {
    return QStringLiteral("./images/stat/s%1.bmp").arg(grade);
}

QString StatisticsModel::dictationPicture(bool written) {
    return written ? QStringLiteral("./images/stat/c2.bmp")
                   : QStringLiteral("./images/stat/c0.bmp");
}

QString StatisticsModel::listBackground(int subPart) {
    return QStringLiteral("./images/stat/start2_%1.bmp").arg(subPart);
}

QString StatisticsModel::detailBackground(int subPart) {
    return QStringLiteral("./images/stat/start1_%1.bmp").arg(subPart);
}

QString StatisticsModel::shortCaption(const QString& caption) {
    // The limit excludes the dots: 37 characters stay whole, 38 become 40 with them.
    if (caption.size() <= 37) return caption;
    return caption.left(37) + QStringLiteral("...");
}

}  // namespace tavolin
