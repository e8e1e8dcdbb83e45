// libFuzzer target of the exercise records of every type: whatever a record
// of the exercise store holds (Task, Vars, Answear, Score) and whatever the
// pupil gives, the screen-free readers and checks must not crash, and every
// grade must be one the course knows. Built with -DTAVOLIN_FUZZ=ON (clang).

#include <QList>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "exercises/classified/classifiedselection.h"
#include "exercises/features/featureplaces.h"
#include "exercises/gaptext/gaptext.h"
#include "exercises/markedplaces.h"
#include "exercises/matching/matching.h"
#include "exercises/pairs/pairselection.h"
#include "exercises/punctuation/punctuationtext.h"
#include "exercises/recordcheck.h"
#include "exercises/resultfield.h"
#include "exercises/selection/selectiontext.h"
#include "exercises/table/tabletask.h"
#include "exercises/ticklist/ticklist.h"
#include "support/fuzzinput.h"

using namespace tavolin;

namespace {

// The values index the text fields that fuzz::split cuts out of the raw input; kFieldCount must
// stay last, since it is the number of fields asked for. Inserting or reordering names gives the
// inputs of an existing corpus another meaning.
enum Field { kTask, kVars, kAnswear, kPupil, kScore, kFieldCount };

// Trapping instead of assert keeps the check alive in builds with NDEBUG, and libFuzzer reports
// the trap as a crash with its input. 0 and 5 both pass; -1 and 6 trap.
void expectGrade(int grade) {
    if (grade < 0 || grade > 5) __builtin_trap();
}

// Up to a few numbers the pupil's field stands for (places, options, ticks).
QList<int> picks(const QString& pupil, int limit) {
    // Each UTF-16 unit is reduced modulo limit + 1, so the numbers run from 0 to limit inclusive:
    // with limit 3, 'A' (65) gives 65 % 4 = 1. The limit itself can thus be one past the last
    // index, on purpose of range checks. A limit of 0 or less gives zeros and keeps the divisor
    // positive.
    QList<int> numbers;
    for (qsizetype i = 0; i < pupil.size() && numbers.size() < 40; ++i)
        numbers << (limit > 0 ? pupil[i].unicode() % (limit + 1) : 0);
    return numbers;
}

// Takes the numbers two by two as the bounds of a selection, so at most 20 selections come out and
// an odd last number is dropped. The bounds are not sorted: a start behind its end, an empty range
// and overlaps all reach SelectionText::select, and only what it accepts is kept.
QList<WordInf> selections(const QString& text, const QString& pupil) {
    QList<WordInf> list;
    const QList<int> bounds = picks(pupil, static_cast<int>(text.size()));
    for (qsizetype i = 0; i + 1 < bounds.size(); i += 2) {
        if (auto word = SelectionText::select(text, bounds[i], bounds[i + 1])) list << *word;
    }
    return list;
}

// The pupil's field is graded twice, once as a list of answers and once as the whole edited text.
// The split keeps empty parts and knows nothing of the gaps, so there may be fewer or more answers
// than gaps; an empty field still gives one empty answer.
void gapText(const fuzz::Input& in) {
    const GapText text(in.field(kVars), in.field(kAnswear), in.number(kScore, 40));
    expectGrade(text.grade(in.field(kPupil).split(QLatin1Char(' '))).grade);
    expectGrade(text.gradeText(in.field(kPupil)).grade);
}

void punctuation(const fuzz::Input& in) {
    const PunctuationText text(in.field(kVars), in.field(kAnswear), in.number(kScore, 40));
    expectGrade(text.grade(in.field(kPupil)).grade);
}

// Nothing is matched between reset and grade, so the grading meets the state that reset leaves,
// with sizes taken from the two parsed lists.
void matching(const fuzz::Input& in) {
    const MatchingItems items = MatchingItems::parse(in.field(kVars));
    Matching m;
    m.reset(static_cast<int>(items.questions.size()), static_cast<int>(items.options.size()));
    expectGrade(m.grade(in.field(kAnswear)).grade);
}

void choice(const fuzz::Input& in) {
    const MarkedText text = MarkedText::parse(in.field(kTask));
    const ChoiceOptions options = ChoiceOptions::parse(in.field(kVars));
    PlaceChoices choices;
    choices.reset(text.placeCount(), static_cast<int>(options.captions.size()));
    const QList<int> numbers = picks(in.field(kPupil), text.placeCount());
    // Numbers go in pairs: the first picks a place, the second chooses an option for it. The + 1
    // in the remainder keeps the divisor at 1 when Vars gives no captions.
    for (qsizetype i = 0; i + 1 < numbers.size(); i += 2) {
        choices.pick(numbers[i]);
        choices.choose(numbers[i + 1] % (static_cast<int>(options.captions.size()) + 1));
    }
    // The text is thrown away; the call is here only to run the code on odd choices.
    choices.summary(options.captions);
    expectGrade(choices.grade(in.field(kAnswear)).grade);
}

void selection(const fuzz::Input& in) {
    const QString text = in.field(kTask);
    expectGrade(SelectionText::grade(selections(text, in.field(kPupil)), in.field(kAnswear)).grade);
}

void table(const fuzz::Input& in) {
    const TableTask task(in.field(kVars));
    // Rows end at line breaks and cells at bars, so "a|b\nc" becomes a row of two cells and a row
    // of one. Ragged rows reach the grading as they are.
    QList<QStringList> cells;
    for (const QString& row : in.field(kPupil).split(QLatin1Char('\n')))
        cells << row.split(QLatin1Char('|'));
    expectGrade(task.grade(cells, in.field(kAnswear), in.number(kScore, 40)).grade);
}

void classified(const fuzz::Input& in) {
    const int categories =
        static_cast<int>(ClassifiedSelection::categories(in.field(kVars)).size());
    QList<ClassifiedWord> words;
    // Categories are dealt out in turn, 0 included: with 2 categories the words get 1, 2, 0, 1 and
    // so on. Without categories each word gets 0.
    int n = 0;
    for (const WordInf& word : selections(in.field(kTask), in.field(kPupil)))
        words << ClassifiedWord{word, categories > 0 ? ++n % (categories + 1) : 0};
    expectGrade(ClassifiedSelection::grade(words, categories, in.field(kAnswear)).grade);
}

void features(const fuzz::Input& in) {
    const FeatureList list = FeatureList::parse(in.field(kVars));
    const MarkedText text = MarkedText::parse(in.field(kTask));
    PlaceFeatures marks;
    marks.reset(text.placeCount(), list.featureCount());
    const QList<int> numbers = picks(in.field(kPupil), text.placeCount());
    // As in choice, a place is picked before its tick is set, and the + 1 avoids a remainder by
    // zero when the list has no features.
    for (qsizetype i = 0; i + 1 < numbers.size(); i += 2) {
        marks.pick(numbers[i]);
        marks.setTick(numbers[i + 1] % (list.featureCount() + 1), true);
    }
    QStringList placeTexts;
    for (const MarkedPlace& place : text.places)
        placeTexts << place.text;
    expectGrade(marks.grade(list, placeTexts, in.field(kAnswear)).grade);
}

// Neighbouring selections form a pair. With three of them the second pair has an empty second text
// and false as its last value, so the grading also meets a half-made pair.
void pairs(const fuzz::Input& in) {
    QList<WordPair> list;
    const QList<WordInf> words = selections(in.field(kTask), in.field(kPupil));
    for (qsizetype i = 0; i < words.size(); i += 2)
        list << WordPair{words[i].text, i + 1 < words.size() ? words[i + 1].text : QString(),
                         i + 1 < words.size()};
    expectGrade(PairSelection::grade(list, in.field(kAnswear)).grade);
}

// The numbers may repeat, come in any order and equal count.
void ticks(const fuzz::Input& in) {
    const int count = static_cast<int>(TickList::statements(in.field(kVars)).size());
    expectGrade(TickList::grade(picks(in.field(kPupil), count), in.field(kAnswear)).grade);
}

void results(const fuzz::Input& in) {
    const QString field = in.field(kTask);
    ResultField::read(field);
    // The - 1 turns a number of 0 into topic -1, so a topic below the range is tried as well.
    ResultField::hasTopic(field, in.number(kScore, 130) - 1);
    // Here Vars and Pupil are read as numbers, not as text. What store returns is read again to
    // show that the reader copes with it; the values are not compared.
    const QString stored = ResultField::store(field, in.number(kScore, 130) - 1,
                                              in.number(kVars, 40) + 1, in.number(kPupil, 10));
    ResultField::read(stored);
    DictationField::read(DictationField::add(in.field(kAnswear), in.number(kScore, 100)));
}

}  // namespace

// libFuzzer calls this many times in one process and finds it by its C name. All state is local,
// so a crash depends on its own input alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input in = fuzz::split(data, size, kFieldCount);
    ExerciseRecord record;
    // The selector is reduced twice with different divisors, so the type given to RecordCheck is
    // not tied to the exercise run below: selector 20 gives exType 3 and case 8, the pairs.
    record.exType = in.selector % 17;
    record.Task = in.field(kTask);
    record.Vars = in.field(kVars);
    record.Answear = in.field(kAnswear);
    RecordCheck::check(record);
    switch (in.selector % 12) {
        case 0:
            gapText(in);
            break;
        case 1:
            punctuation(in);
            break;
        case 2:
            matching(in);
            break;
        case 3:
            choice(in);
            break;
        case 4:
            selection(in);
            break;
        case 5:
            table(in);
            break;
        case 6:
            classified(in);
            break;
        case 7:
            features(in);
            break;
        case 8:
            pairs(in);
            break;
        case 9:
            ticks(in);
            break;
        // Remainders 10 and 11 both land here.
        default:
            results(in);
            break;
    }
    return 0;
}
