#pragma once

#include <QList>
#include <QString>

#include "course/dictationrecord.h"
#include "exercises/resultpanes.h"

class QTextDocument;

namespace tavolin {

// What the check of a dictation found.
struct DictationOutcome {
    int errors = 0;
    int missed = 0;         // expected items not marked (kinds 4, 8, 9, 11, 12)
    int falseMarks = 0;     // marked items that are not expected (kinds 8, 9, 11, 12)
    int wordCount = 0;      // words counted by the kind-2 check
    int itemCount = 0;      // N: the non-blank items listed in answer2
    int grade = 2;          // grade by errors (kind 2's word-count rule applied)
    bool detailed = false;  // kinds 4, 8, 9, 11, 12: the two-grade result dialog
    // Grade by items, when detailed: P = (N - missed) * 100 / N, minus
    // 20 * falseMarks from kind 8 on; > 80 -> 5, > 70 -> 4, > 50 -> 3, else 2.
    // With N = 0 nothing can be missed and P starts at 100.
    int itemsGrade = 0;
    bool showsMessage = false;  // kinds 1, 2, 3, 5, 7, 10: the result message
    // Result dialog panes (detailed kinds), one item a line ("\n" between):
    // the pupil's marks, StruckOut where not expected; the expected items,
    // Wrong where the pupil did not mark them.
    PaneText pupilItems;
    PaneText expectedItems;
};

// Grade by errors: <= 1 -> 5, <= 3 -> 4, <= 5 -> 3, otherwise 2.
int dictationGradeByErrors(int errors);

// Runs the check of `record.type` on the pupil's text in `document` (the
// writing area's document with the colours and underlines the input left in
// it) against `record.answer`, then replaces the document by the pupil's
// text, a blank line, the "Зүб харюу:" line, a blank line and the correct
// text, coloured (red: the pupil's errors; green: the missed parts of the
// correct text; red in the correct text: its missed punctuation marks). The
// pupil's own colours and marks stay on the pupil's text, except for kind 1,
// which shows the pupil's text normalised. Line breaks are paragraphs.
// `markedSentences` are the sentence numbers the pupil marked (kinds 8, 12),
// in the order marked. A kind outside 1..12 leaves the document alone.
DictationOutcome checkDictation(QTextDocument& document, const DictationRecord& record,
                                const QList<int>& markedSentences);

// The result message of kinds 1, 2, 3, 5, 7, 10 (words, errors, grade), its
// two lines separated by "\n".
QString dictationResultMessage(const DictationRecord& record, const DictationOutcome& outcome);

// The verdict line of the detailed result dialog:
// "Сэгнэлтэ: " + grade by errors + " / " + grade by items.
QString dictationVerdictText(const DictationOutcome& outcome);

}  // namespace tavolin
