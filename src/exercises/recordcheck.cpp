/*
 * Decides whether an exercise record can be used and words the refusal if not. The sizes are
 * checked first, so the key parsers called from hasKey do not run on oversized fields. Only the
 * three types named here need a key that yields something to compare.
 */
#include "exercises/recordcheck.h"

#include "exercises/markedplaces.h"
#include "exercises/matching/matching.h"
#include "exercises/selection/selectiontext.h"

namespace tavolin {
namespace {

constexpr int kMatchingType = 4;
constexpr int kChoiceType = 5;
constexpr int kSelectionType = 6;

bool anyNonBlank(const QStringList& lines) {
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty()) return true;
    return false;
}

// A letter for one place is enough. A task without places gives false, since the loop does not
// run.
bool choiceKeyNamesAPlace(const ExerciseRecord& record) {
    const int places = MarkedText::parse(record.Task).placeCount();
    for (int place = 1; place <= places; ++place)
        if (!PlaceChoices::keyLetter(record.Answear, place).isNull()) return true;
    return false;
}

bool hasKey(const ExerciseRecord& record) {
    if (!record.canRead(QStringLiteral("Answear")) || record.Answear.trimmed().isEmpty())
        return false;
    // A key that is not blank can still parse to nothing useful, so each type asks its own parser.
    switch (record.exType) {
        case kMatchingType:
            return anyNonBlank(Matching::keyLines(record.Answear));
        case kChoiceType:
            return choiceKeyNamesAPlace(record);
        case kSelectionType:
            return anyNonBlank(SelectionText::keyEntries(record.Answear));
        default:
            return true;
    }
}

}  // namespace

RecordCheck::Problem RecordCheck::check(const ExerciseRecord& record) {
    // The limit itself is allowed: 65536 UTF-16 units pass, 65537 do not.
    for (const QString* field : {&record.Task, &record.Vars, &record.Answear})
        if (field->size() > kMaxFieldChars) return Problem::TooLarge;
    const bool needsKey = record.exType == kMatchingType || record.exType == kChoiceType ||
                          record.exType == kSelectionType;
    if (needsKey && !hasKey(record)) return Problem::NoKey;
    return Problem::None;
}

QString RecordCheck::message(Problem problem) {
    switch (problem) {
        case Problem::None:
            return {};
        case Problem::TooLarge:
            return QStringLiteral(
                       "Упражнение повреждено: его текст слишком велик (больше %1 знаков).")
                .arg(kMaxFieldChars);
        case Problem::NoKey:
            return QStringLiteral("Упражнение повреждено: в нём нет ключа для проверки.");
    }
    // Reached only with a value outside the enum.
    return {};
}

}  // namespace tavolin
