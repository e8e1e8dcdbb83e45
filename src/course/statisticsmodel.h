#pragma once

#include <QList>
#include <QString>

namespace tavolin {

// One line of a sub-part's statistics topic list: the topic's node number in
// the topic tree and the caption shown for it.
struct StatTopic {
    int number = 0;
    QString caption;
    bool operator==(const StatTopic&) const = default;
};

// The topic list "./data/ST/tree" + sub-part + ".sav": one line per topic,
// the number, "/", the caption (everything after the first "/").
struct StatTopicList {
    QList<StatTopic> topics;  // the lines read before any error
    bool ok = true;           // false: the file is missing or a line is malformed
};

class StatisticsTopics {
  public:
    // Parses decoded text. Blank lines (a trailing line break) are skipped.
    static StatTopicList parse(const QString& text);
    // Reads and decodes (code page 1251) the list of `subPart`.
    static StatTopicList read(int subPart);
    static QString path(int subPart);
};

// What the statistics show for one topic, from the pupil's register fields.
struct TopicDetail {
    QList<int> exercises;    // grade 2..5 per exercise bar, 0 = not done
    QList<int> controls;     // the same per control item
    int average = 0;         // of the exercise grades found; 0 = no average shown
    QList<bool> dictations;  // per dictation of the sub-part: written or not
    bool operator==(const TopicDetail&) const = default;
};

// The reading of the register's result fields for the statistics screen.
class StatisticsModel {
  public:
    static constexpr int kMaxExercises = 15;
    static constexpr int kMaxControls = 6;
    static constexpr int kMaxDictations = 20;

    // Whether the pupil has results of exactly this topic in the exercise or
    // the control-test field.
    static bool workedOn(const QString& exercises, const QString& controls, int topic);

    // The bars of the first `count` items of `topic` in an e or c field.
    // Entries that hold no school mark (0 or 1, left by an exercise that
    // could not be checked) count as not done.
    static QList<int> grades(const QString& field, int topic, int count);

    // The average of the grades given, rounded to the nearest integer with
    // halves to the even neighbour; 0 when none is a grade.
    static int average(const QList<int>& grades);

    // Which of `count` dictations the d field lists as written.
    static QList<bool> dictations(const QString& field, int count);

    // Everything a topic's detail shows; the counts are the numbers of
    // exercises, control items and dictations in the stores, capped here.
    static TopicDetail detail(const QString& e, const QString& c, const QString& d, int topic,
                              int exerciseCount, int controlCount, int dictationCount);

    // Picture files of the screen.
    static QString barPicture(int grade);      // "./images/stat/col" + digit + ".bmp"
    static QString averagePicture(int grade);  // "./images/stat/s" + grade + ".bmp"
    static QString dictationPicture(bool written);
    static QString listBackground(int subPart);
    static QString detailBackground(int subPart);

    // A caption for the section label: cut to 37 characters + "...".
    static QString shortCaption(const QString& caption);
};

}  // namespace tavolin
