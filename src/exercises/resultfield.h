#pragma once

#include <QList>
#include <QString>

namespace tavolin {

// One stored grade of an exercise or control-test field.
struct StoredGrade {
    int topic = 0;
    int exercise = 0;  // 1-based within the topic
    int grade = 0;
    bool operator==(const StoredGrade&) const = default;
};

// The result fields e1..e4 (exercises) and c1..c4 (control tests) of the
// user register: topic records "t" + topic + "^" + entries + "^", each entry
// "/" + exercise number + ";" + grade digit, e.g. "t5^/1;4/2;5^t7^/1;3^".
//
// A field is never cut: once a pupil's results pass 255 characters the field
// just grows. The register's fields are SQLite TEXT, which has no length
// limit, so keeping every entry costs nothing, while cutting would lose
// grades or leave a topic record without its closing "^".
class ResultField {
  public:
    // What StoreResult writes: the entry of `exercise` in the record of
    // `topic` gets `grade` (a digit 0..9); an entry that is not there is
    // appended to its topic's record, a topic not there gets a new record at
    // the end. Everything else in the field stays as it is and where it is.
    // A grade outside 0..9 has no digit and leaves the field unchanged.
    static QString store(const QString& field, int topic, int exercise, int grade);

    // Every entry of the field, in field order. Pieces that do not follow the
    // format are skipped; a record whose closing "^" is missing (a field cut
    // short) still gives the entries it holds.
    static QList<StoredGrade> read(const QString& field);

    // Whether the field holds a record of exactly this topic.
    static bool hasTopic(const QString& field, int topic);
};

// The dictation fields d1..d4: each completed dictation's number followed by
// ";", in the order of completion, each number once, e.g. "3;1;5;".
class DictationField {
  public:
    // Appends `number` + ";" unless the number is already listed.
    static QString add(const QString& field, int number);
    // The numbers listed, in order; pieces that are not numbers are skipped.
    static QList<int> read(const QString& field);
};

}  // namespace tavolin
