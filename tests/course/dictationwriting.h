#pragma once

// A pupil at the writing area of a dictation: key presses that carry their
// characters (as the course keyboard delivers them), the caret moved with the
// arrow keys, gaps reached with Space, words and sentences marked by dragging
// the mouse over them. Also the plan of what a starting text needs to become
// the answer.

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "course/dictationinput.h"
#include "course/dictationrecord.h"

namespace tavolin::testutil {

// One thing the pupil does to the starting text: letters into the gap at
// `at`, or a punctuation mark put in before the character at `at` (`at`
// counted in the starting text).
struct WritingStep {
    enum class Kind { Gap, Mark };
    Kind kind;
    int at;
    QString text;
};

struct WritingPlan {
    QList<WritingStep> steps;
    QString mismatch;  // where the answer cannot be reached from the starting text
};

// Walks the starting text and the answer side by side: a "*" takes the
// answer's letters up to the next character of the starting text (at least
// one); a punctuation mark of the answer the starting text lacks is a mark to
// put in. Anything else that differs cannot be written.
inline WritingPlan planWriting(const QString& star, const QString& answer) {
    WritingPlan plan;
    qsizetype i = 0;
    qsizetype j = 0;
    while (j < answer.size()) {
        if (i < star.size() && star[i] == QLatin1Char('*')) {
            QString letters(answer[j++]);
            const QChar next = i + 1 < star.size() ? star[i + 1] : QChar();
            while (j < answer.size() && isDictationLetter(answer[j]) && answer[j] != next)
                letters += answer[j++];
            plan.steps.append({WritingStep::Kind::Gap, int(i), letters});
            ++i;
        } else if (i < star.size() && star[i] == answer[j]) {
            ++i;
            ++j;
        } else if (isDictationPunctuation(answer[j])) {
            plan.steps.append({WritingStep::Kind::Mark, int(i), QString(answer[j++])});
        } else {
            plan.mismatch = QStringLiteral("starting text \"%1\" and answer \"%2\" differ at %3")
                                .arg(star.mid(i, 12), answer.mid(j, 12))
                                .arg(j);
            return plan;
        }
    }
    if (i < star.size())
        plan.mismatch = QStringLiteral("the starting text goes on: \"%1\"").arg(star.mid(i));
    return plan;
}

// A letter that is not `right` (to write a word wrongly).
inline QChar wrongLetter(QChar right) {
    return right == QChar(u'ы') ? QChar(u'э') : QChar(u'ы');
}

// The items to mark of a record, each ended by "," or ".".
inline QStringList itemsToMark(const QString& answer2) {
    static const QRegularExpression ends(QStringLiteral("[,.]"));
    QStringList items;
    for (const QString& item : answer2.split(ends))
        if (!item.trimmed().isEmpty()) items << item.trimmed();
    return items;
}

// Where `word` stands on its own in `text` (no letter before or after it).
inline int wordPosition(const QString& text, const QString& word) {
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        const qsizetype end = at + word.size();
        const bool before = at > 0 && isDictationLetter(text[at - 1]);
        const bool after = end < text.size() && isDictationLetter(text[end]);
        if (!before && !after) return int(at);
    }
    return -1;
}

// Where the sentence numbered `number` begins ("n. " at the start of the
// text or after a space): the position of its first word.
inline int sentencePosition(const QString& text, int number) {
    const QString opening = QString::number(number) + QStringLiteral(". ");
    for (qsizetype at = text.indexOf(opening); at >= 0; at = text.indexOf(opening, at + 1))
        if (at == 0 || text[at - 1] == QLatin1Char(' ')) return int(at + opening.size());
    return -1;
}

class DictationPupil {
  public:
    DictationPupil(QTextEdit* edit, DictationInput& input) : edit_(edit), input_(input) {}

    QString text() const { return edit_->toPlainText(); }
    int caret() const { return edit_->textCursor().position(); }

    // Each character as a key press carrying it; a space is the space bar.
    void type(const QString& characters) {
        for (QChar c : characters) {
            if (c == QLatin1Char(' ')) {
                press(Qt::Key_Space, QStringLiteral(" "));
            } else {
                press(Qt::Key_unknown, QString(c));
            }
        }
    }

    void press(int key, const QString& keyText = {}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QApplication::sendEvent(edit_, &event);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, keyText);
        QApplication::sendEvent(edit_, &release);
    }

    // The caret walked to `position` with the arrow keys.
    void caretTo(int position) {
        for (int guard = 0; caret() != position && guard < 1000; ++guard)
            press(caret() < position ? Qt::Key_Right : Qt::Key_Left);
    }

    // From the character before the gap Space jumps behind it (a gap that
    // opens the text is reached with the caret at the start); the gap timer
    // selects it and the letters replace it. False when the gap at
    // `position` was not the one selected.
    bool fillGap(int position, const QString& letters) {
        caretTo(position > 0 ? position - 1 : 0);
        if (position > 0) press(Qt::Key_Space, QStringLiteral(" "));
        input_.gapTimerTick();
        const QTextCursor selected = edit_->textCursor();
        if (selected.selectionStart() != position || selected.selectionEnd() != position + 1)
            return false;
        type(letters);
        return true;
    }

    void putMark(int position, QChar mark) {
        caretTo(position);
        type(QString(mark));
    }

    // Presses the left button at the caret place of `from`, drags to that of
    // `to` and lets go.
    void drag(int from, int to) {
        QWidget* viewport = edit_->viewport();
        const QPointF start = placeOf(from);
        const QPointF end = placeOf(to);
        QMouseEvent press(QEvent::MouseButtonPress, start, viewport->mapToGlobal(start),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, end, viewport->mapToGlobal(end),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }

  private:
    QPointF placeOf(int position) const {
        QTextCursor cursor(edit_->document());
        cursor.setPosition(position);
        return QRectF(edit_->cursorRect(cursor)).center();
    }

    QTextEdit* edit_;
    DictationInput& input_;
};

}  // namespace tavolin::testutil
