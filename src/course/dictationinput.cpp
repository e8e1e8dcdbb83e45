/*
 * Sets up a text editor for one dictation kind and then filters its key presses and mouse
 * releases, so the pupil can change only what that kind allows. start() loads the text, picks the
 * key and mouse modes and installs the filters; from then on eventFilter() passes keys to the gap
 * rules and left-button releases to word or sentence marking. Character colour is working state as
 * well as display: blue text may be typed into or deleted, red text is marked. The gap positions
 * in gaps_ are document offsets, so each insertion or removal under the gap rules has to shift
 * them.
 */
#include "course/dictationinput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "course/dictationrecord.h"
#include "platform/fonts.h"

namespace tavolin {
namespace {

const QChar kGap = QLatin1Char('*');

// Characters the pupil typed carry this mark, so that taking a word's mark
// away gives them their blue back.
constexpr int kTypedProperty = QTextFormat::UserProperty + 71;

// Both forms are needed: toPlainText() gives "\n" between paragraphs, while characterAt() gives
// the paragraph separator.
bool isLineBreak(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
           c == QChar::LineSeparator;
}

bool endsMarkedWord(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('.') || isLineBreak(c);
}

// A format with no foreground set still reports black as its colour, so the brush style is tested
// first.
bool hasColour(const QTextCharFormat& format, QRgb colour) {
    return format.foreground().style() != Qt::NoBrush &&
           format.foreground().color().rgb() == colour;
}

// Walks the fragments of the block because a cursor's charFormat() describes the character before
// it, not the one at the position. A paragraph break belongs to no fragment and gets an empty
// format.
QTextCharFormat formatAt(const QTextDocument* document, int position) {
    const QTextBlock block = document->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(position)) return fragment.charFormat();
    }
    return {};
}

QTextCharFormat typedFormat() {
    QTextCharFormat format;
    format.setForeground(QColor(kDictationBlue));
    // Text typed beside or over an underlined, marked gap must not take over that underline.
    format.setFontUnderline(false);
    format.setProperty(kTypedProperty, true);
    return format;
}

bool isNavigationKey(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

}  // namespace

DictationInput::DictationInput(QTextEdit* edit, QObject* parent)
    : QObject(parent), edit_(edit), gapTimer_(new QTimer(this)) {
    gapTimer_->setInterval(kGapTimerMs);
    connect(gapTimer_, &QTimer::timeout, this, &DictationInput::gapTimerTick);
}

DictationInput::~DictationInput() {
    unbind();
}

// These kinds record "*" positions and run the gap timer. Kinds 7, 8 and 9 use the same key rules
// but with an empty gaps_.
bool DictationInput::hasGaps(int kind) {
    return (kind >= 3 && kind <= 5) || (kind >= 10 && kind <= 12);
}

bool DictationInput::marksWords(int kind) {
    return kind == 4 || kind == 6 || kind == 9 || kind == 11;
}

bool DictationInput::marksSentences(int kind) {
    return kind == 8 || kind == 12;
}

int DictationInput::gapCountOf(const QString& star) {
    return static_cast<int>(star.count(kGap));
}

// The order matters: the old binding goes first, then the text is loaded, and only then can gap
// offsets be read from it. Kind 4, for example, gets gaps, the timer, the gap keys and word
// marking; kind 6 gets word marking on a read-only text. Kinds 1 and 2 start empty, and a kind
// outside 1..12 gets an empty editor with no filter.
void DictationInput::start(int kind, const QString& star) {
    unbind();
    gaps_.clear();
    marked_.clear();
    kind_ = kind;
    if (!edit_) return;
    edit_->setReadOnly(false);
    edit_->setAcceptRichText(false);
    putText(kind >= 3 && kind <= 12 ? star : QString());
    if (hasGaps(kind)) {
        recordGaps();
        gapTimer_->start();
    }
    if (kind >= 3 && kind <= 12 && kind != 6) keys_ = Keys::Gaps;
    if (kind == 1 || kind == 2) keys_ = Keys::Tab;
    if (kind == 6) edit_->setReadOnly(true);
    if (marksWords(kind)) mouse_ = Mouse::Words;
    if (marksSentences(kind)) mouse_ = Mouse::Sentences;
    applyCourseFont();
    restoreCaret(0);
    if (keys_ != Keys::None) edit_->installEventFilter(this);
    // A drop changes the text without a key press, so gapKey() would not see it.
    if (keys_ == Keys::Gaps) edit_->setAcceptDrops(false);
    // Mouse events of a text edit arrive at its viewport, hence the second filter.
    if (mouse_ != Mouse::None || keys_ == Keys::Gaps) edit_->viewport()->installEventFilter(this);
    edit_->setFocus();
}

// May run when nothing is bound, since removing a filter that is not installed has no effect.
// gaps_ and marked_ are kept; start() clears them.
void DictationInput::unbind() {
    stopGapTimer();
    keys_ = Keys::None;
    mouse_ = Mouse::None;
    if (!edit_) return;
    edit_->removeEventFilter(this);
    edit_->viewport()->removeEventFilter(this);
    edit_->setAcceptDrops(true);
}

void DictationInput::stopGapTimer() {
    gapTimer_->stop();
}

// The viewport filter stays installed, so middle-click pasting is still blocked under the gap
// keys.
void DictationInput::unbindMouseMarking() {
    mouse_ = Mouse::None;
}

// setPlainText() inserts with the current character format, so a blue left from earlier typing
// would colour the whole new text.
void DictationInput::putText(const QString& text) {
    edit_->setCurrentCharFormat(QTextCharFormat());
    edit_->setPlainText(text);
    edit_->setCurrentCharFormat(QTextCharFormat());
}

void DictationInput::recordGaps() {
    const QString text = edit_->document()->toPlainText();
    QTextCursor cursor(edit_->document());
    QTextCharFormat blue;
    blue.setForeground(QColor(kDictationBlue));
    // Colouring does not change the length, so indices found in the copied text stay valid
    // document positions: "a*b*" records 1 and 3. Past kMaxGaps a "*" still turns blue but gets no
    // entry in gaps_.
    for (int i = text.indexOf(kGap); i >= 0; i = text.indexOf(kGap, i + 1)) {
        cursor.setPosition(i);
        cursor.setPosition(i + 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(blue);
        if (gaps_.size() < kMaxGaps) gaps_.append(i);
    }
}

void DictationInput::applyCourseFont() {
    QTextCursor cursor(edit_->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat font;
    font.setFontFamilies(courseFont(16).families());
    // Merging sets only the font families and keeps the blue that recordGaps() gave the gaps.
    cursor.mergeCharFormat(font);
}

// ---- Reading the document ---------------------------------------------------

QChar DictationInput::charAt(int position) const {
    // Callers may pass a position one before the start; the null character returned matches no
    // gap, space or line break.
    if (position < 0 || position >= textLength()) return {};
    return edit_->document()->characterAt(position);
}

int DictationInput::textLength() const {
    // characterCount() includes the final paragraph separator, so an empty document has length 0.
    return edit_->document()->characterCount() - 1;
}

// Line breaks do not count as blue, so deleting cannot join paragraphs. A typed letter turned red
// by marking is not blue either and cannot be deleted until it is unmarked.
bool DictationInput::isBlueAt(int position) const {
    if (position < 0 || position >= textLength() || isLineBreak(charAt(position))) return false;
    return hasColour(formatAt(edit_->document(), position), kDictationBlue);
}

bool DictationInput::allBlue(int from, int to) const {
    if (from >= to) return false;
    for (int i = from; i < to; ++i)
        if (!isBlueAt(i)) return false;
    return true;
}

// An entry outlives its "*": after the gap has been emptied, this is what still lets the pupil
// type between two black letters.
bool DictationInput::onGapPosition(int position) const {
    return gaps_.contains(position);
}

// A gap exactly at `after` stays. Removing 5..8 calls this with (5, -3): a gap at 7 would land on
// 4 and is held at 5, one at 9 moves to 6. Two gaps may therefore end up sharing a position.
void DictationInput::shiftGaps(int after, int by) {
    for (int& gap : gaps_) {
        if (gap <= after) continue;
        gap = by < 0 ? qMax(after, gap + by) : gap + by;
    }
}

void DictationInput::restoreCaret(int position) {
    QTextCursor cursor(edit_->document());
    cursor.setPosition(qBound(0, position, textLength()));
    edit_->setTextCursor(cursor);
}

// ---- Keys ---------------------------------------------------------------------

bool DictationInput::eventFilter(QObject* watched, QEvent* event) {
    if (!edit_) return false;
    if (watched == edit_) {
        if (event->type() == QEvent::KeyPress) return keyPress(static_cast<QKeyEvent*>(event));
        // Composed text would bypass the gap rules.
        if (event->type() == QEvent::InputMethod && keys_ == Keys::Gaps) return true;
        return false;
    }
    if (watched != edit_->viewport()) return false;
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!press && !release) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The selection clipboard pastes on a middle click.
    if (press && keys_ == Keys::Gaps && mouse->button() == Qt::MiddleButton) return true;
    if (release && mouse->button() == Qt::LeftButton) {
        if (mouse_ == Mouse::Words) markWords();
        if (mouse_ == Mouse::Sentences) markSentence();
    }
    // Returning false lets the editor finish its own handling of the click.
    return false;
}

bool DictationInput::keyPress(QKeyEvent* event) {
    if (keys_ == Keys::Tab) {
        if (event->key() != Qt::Key_Tab) return false;
        insertTenSpaces();
        return true;
    }
    if (keys_ == Keys::Gaps) return gapKey(event);
    return false;
}

void DictationInput::insertTenSpaces() {
    QTextCursor cursor = edit_->textCursor();
    cursor.insertText(QString(10, QLatin1Char(' ')));
    edit_->setTextCursor(cursor);
}

bool DictationInput::gapKey(QKeyEvent* event) {
    const int key = event->key();
    if (isNavigationKey(key) || event->matches(QKeySequence::Copy) ||
        event->matches(QKeySequence::SelectAll))
        return false;
    const QString text = event->text();
    const Qt::KeyboardModifiers held =
        event->modifiers() &
        (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key == Qt::Key_Space || text == QLatin1String(" ")) {
        // Ctrl+Space alone belongs to the sound player.
        if (held != Qt::ControlModifier) jumpToNextGap();
        return true;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        removeBlue(key == Qt::Key_Backspace);
        return true;
    }
    if (text.size() == 1 && text.at(0).isPrint() && !held.testFlag(Qt::ControlModifier))
        typeCharacter(text.at(0));
    return true;  // the text is read-only to every other key
}

void DictationInput::jumpToNextGap() {
    const QString text = edit_->document()->toPlainText();
    if (!text.contains(kGap)) return;
    // Starting one past the selection start skips a "*" that is selected now. With gaps at 5 and
    // 12 and the first selected, the search starts at 6, finds 12 and puts the caret at 13; from
    // the last gap it wraps to the first.
    int gap = text.indexOf(kGap, edit_->textCursor().selectionStart() + 1);
    if (gap < 0) gap = text.indexOf(kGap);
    restoreCaret(gap + 1);
}

void DictationInput::removeBlue(bool before) {
    QTextCursor cursor = edit_->textCursor();
    int from = cursor.selectionStart();
    int to = cursor.selectionEnd();
    if (!cursor.hasSelection()) {
        from = before ? cursor.position() - 1 : cursor.position();
        to = from + 1;
    }
    // One black character in the range refuses the whole deletion. This also covers Backspace at
    // the start (from is -1) and Delete at the end of the text.
    if (!allBlue(from, to)) return;
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    edit_->setTextCursor(cursor);
    shiftGaps(from, from - to);
}

// Letters go only into a gap; from kind 7 on, punctuation may go anywhere. Returns false when the
// character is refused and the text is unchanged.
bool DictationInput::typeCharacter(QChar c) {
    const bool mark = isDictationPunctuation(c);
    if (!mark && !isDictationLetter(c)) return false;
    // A letter typed before the gap timer's next tick (right after Space,
    // say) goes where the tick would have put it: over the gap's "*".
    if (hasGaps(kind_) && gapTimer_->isActive()) selectGapAtCaret();
    QTextCursor cursor = edit_->textCursor();
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    // Without a selection, a blue neighbour on either side counts as being in the gap, so an
    // answer can grow at both ends.
    const bool inGap = cursor.hasSelection()
                           ? allBlue(from, to)
                           : isBlueAt(from - 1) || isBlueAt(from) || onGapPosition(from);
    const bool anywhere = mark && kind_ >= 7;
    if (!inGap && !anywhere) return false;
    if (cursor.hasSelection() && !inGap) cursor.clearSelection();  // never overwrite black text
    // Read again because clearing the selection may have moved the insertion point to its other
    // end.
    const int at = cursor.selectionStart();
    const int replaced = cursor.selectionEnd() - at;
    cursor.insertText(QString(c), typedFormat());
    edit_->setTextCursor(cursor);
    if (replaced == 0) {
        shiftGaps(at, 1);
    } else {
        // The replaced characters' gaps stay at the start; later ones move.
        for (int& gap : gaps_) {
            if (gap >= at + replaced)
                gap += 1 - replaced;
            else if (gap > at)
                gap = at;
        }
    }
    return true;
}

void DictationInput::gapTimerTick() {
    // Changing the selection while a button is held would disturb the pupil's drag.
    if (!edit_ || QApplication::mouseButtons() != Qt::NoButton) return;
    selectGapAtCaret();
}

// Selects the "*" at the caret, or else the one just before it, where jumpToNextGap() leaves the
// caret. Typing then replaces the "*".
bool DictationInput::selectGapAtCaret() {
    QTextCursor cursor = edit_->textCursor();
    if (cursor.hasSelection()) return false;
    const int position = cursor.position();
    int gap = -1;
    if (charAt(position) == kGap)
        gap = position;
    else if (charAt(position - 1) == kGap)
        gap = position - 1;
    if (gap < 0) return false;
    cursor.setPosition(gap);
    cursor.setPosition(gap + 1, QTextCursor::KeepAnchor);
    edit_->setTextCursor(cursor);
    return true;
}

// ---- Marking with the mouse -------------------------------------------------------

bool DictationInput::isRedSpan(int from, int to) const {
    for (int i = from; i < to; ++i) {
        if (charAt(i) == kGap) continue;
        return hasColour(formatAt(edit_->document(), i), kDictationRed);
    }
    return false;
}

bool DictationInput::toggleMark(int from, int to) {
    const bool unmark = isRedSpan(from, to);
    QTextCursor cursor(edit_->document());
    for (int i = from; i < to; ++i) {
        if (isLineBreak(charAt(i))) continue;
        cursor.setPosition(i);
        cursor.setPosition(i + 1, QTextCursor::KeepAnchor);
        // The cursor now stands at i + 1, so charFormat() describes character i.
        QTextCharFormat format = cursor.charFormat();
        const bool typed = format.boolProperty(kTypedProperty);
        if (charAt(i) == kGap) {
            // A gap must stay blue to remain editable, so its mark is the underline alone.
            format.setForeground(QColor(kDictationBlue));
            format.setFontUnderline(!unmark);
        } else if (unmark) {
            if (typed)
                format.setForeground(QColor(kDictationBlue));
            else
                format.clearForeground();
            format.setFontUnderline(false);
        } else {
            format.setForeground(QColor(kDictationRed));
            format.setFontUnderline(true);
        }
        // Sets the whole format, because merging could not take away the foreground that was
        // cleared.
        cursor.setCharFormat(format);
    }
    return !unmark;
}

void DictationInput::markWords() {
    if (!edit_) return;
    const QTextCursor selection = edit_->textCursor();
    if (!selection.hasSelection()) return;
    const int from = selection.selectionStart();
    const int to = selection.selectionEnd();
    // This is the selection selectGapAtCaret() makes, so a click at a gap does not mark the word
    // around it.
    if (to - from == 1 && charAt(from) == kGap) return;
    const int length = textLength();
    // Starting on the last selected character keeps a selection that already includes the space
    // from running into the next word. In "the red fox.", selecting "ed" (5..7) widens to 4..8,
    // the word with its trailing space.
    int end = to - 1;
    while (end < length && !endsMarkedWord(charAt(end)))
        ++end;
    end = qMin(end + 1, length);
    int start = from - 1;
    while (start >= 0 && charAt(start) != QLatin1Char(' ') && !isLineBreak(charAt(start)))
        --start;
    ++start;
    if (end - start > kLongestWordMark) return;
    toggleMark(start, end);
    // Dropping the selection keeps a later plain click from toggling the same word again.
    restoreCaret(from);
}

void DictationInput::markSentence() {
    if (!edit_) return;
    const QTextCursor selection = edit_->textCursor();
    if (!selection.hasSelection()) return;
    const int from = selection.selectionStart();
    // The search would start at -1, which QString counts from the end of the text.
    if (from == 0) return;
    const QString text = edit_->document()->toPlainText();
    const int around = from - 1;
    const int first = static_cast<int>(text.lastIndexOf(QLatin1Char('.'), around));
    const int last = static_cast<int>(text.indexOf(QLatin1Char('.'), around));
    // The sentence lies between two full stops, the first closing its number. In "12. The red fox
    // ran." a selection starting at 8 finds stops at 2 and 19, reads 12 before the first and marks
    // 3..20. Fewer than nine characters between the stops is refused.
    if (first < 0 || last < 0 || last - first <= 9) return;
    if (text.mid(first + 1, last - first - 1).contains(QLatin1String("   "))) return;
    int numberStart = first - 1;
    while (numberStart >= 0 && text.at(numberStart) != QLatin1Char(' ') &&
           !isLineBreak(text.at(numberStart)))
        --numberStart;
    bool ok = false;
    const int number = text.mid(numberStart + 1, first - numberStart - 1).toInt(&ok);
    // Text before the first stop that is not a number, such as the last word of an earlier
    // sentence, means there is nothing to mark.
    if (!ok) return;
    // Has to be read before toggleMark() changes the colour. The limit stops only new numbers, so
    // a marked sentence can still be unmarked when the list is full.
    const bool marked = isRedSpan(first + 1, last + 1);
    if (!marked && !marked_.contains(number) && marked_.size() >= kMaxMarkedSentences) {
        restoreCaret(from);
        emit sentenceRefused();
        return;
    }
    toggleMark(first + 1, last + 1);
    if (marked)
        marked_.removeOne(number);
    else if (!marked_.contains(number))
        marked_.append(number);
    // Clears the selection as in markWords(). marked_ keeps the order of marking, so a sentence
    // unmarked and marked again moves to the end.
    restoreCaret(from);
}

}  // namespace tavolin
