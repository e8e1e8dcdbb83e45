#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QKeyEvent;
class QTextCursor;
class QTextEdit;
class QTimer;

namespace tavolin {

// The input rules of the writing area while a dictation is written: which
// keys may change the text (free typing, letters into the gaps, punctuation
// anywhere), the timer that keeps the caret on a gap, and marking words or
// sentences with the mouse. Bound to one QTextEdit for its whole life;
// start() sets the rules of a kind up, unbind() removes them again.
class DictationInput : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxGaps = 50;
    static constexpr int kMaxMarkedSentences = 20;
    static constexpr int kGapTimerMs = 100;
    static constexpr int kLongestWordMark = 50;

    explicit DictationInput(QTextEdit* edit, QObject* parent = nullptr);
    ~DictationInput() override;

    // Removes the rules of an earlier dictation, clears the gaps and the
    // marked sentences, and sets `edit` up for a dictation of `kind` (1..12):
    // kinds 3..12 get `star` as their text (the "*" of kinds 3, 4, 5, 10, 11,
    // 12 blue and recorded as gaps), kind 6 read-only with the caret at the
    // end; the text gets the course font and the caret goes to the start
    // (kind 6: the end).
    void start(int kind, const QString& star);

    // Removes the key and mouse rules and stops the gap timer.
    void unbind();
    void stopGapTimer();
    void unbindMouseMarking();

    int kind() const { return kind_; }
    bool keysBound() const { return keys_ != Keys::None; }
    bool wordMarkingBound() const { return mouse_ == Mouse::Words; }
    bool sentenceMarkingBound() const { return mouse_ == Mouse::Sentences; }
    QTimer* gapTimer() const { return gapTimer_; }

    // Positions of the gaps in the document (QTextCursor positions), kept
    // in step with what is typed and removed.
    const QList<int>& gapPositions() const { return gaps_; }
    int gapCount() const { return static_cast<int>(gaps_.size()); }
    // Sentence numbers marked by the pupil, in the order marked.
    const QList<int>& markedSentences() const { return marked_; }
    int markedCount() const { return static_cast<int>(marked_.size()); }
    void clearMarkedSentences() { marked_.clear(); }

    // The number of gaps ("*") of a starting text.
    static int gapCountOf(const QString& star);
    // Whether a dictation of `kind` records the "*" of its text as gaps.
    static bool hasGaps(int kind);
    static bool marksWords(int kind);
    static bool marksSentences(int kind);

    // What happens on a mouse release, public for the tests.
    void markWords();
    void markSentence();
    void gapTimerTick();

  signals:
    // The pupil tried to mark more sentences than the list holds.
    void sentenceRefused();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Keys { None, Tab, Gaps };
    enum class Mouse { None, Words, Sentences };

    bool keyPress(QKeyEvent* event);
    bool gapKey(QKeyEvent* event);
    void insertTenSpaces();
    void jumpToNextGap();
    // Selects the "*" at or just before the caret; false when there is none.
    bool selectGapAtCaret();
    void removeBlue(bool before);
    bool typeCharacter(QChar c);
    void shiftGaps(int after, int by);
    bool onGapPosition(int position) const;
    bool isBlueAt(int position) const;
    bool allBlue(int from, int to) const;
    QChar charAt(int position) const;
    int textLength() const;
    bool isRedSpan(int from, int to) const;
    // Marks [from, to) red and underlined, or clears its mark when it has one.
    // Returns whether it is marked afterwards.
    bool toggleMark(int from, int to);
    void restoreCaret(int position);
    void putText(const QString& text);
    void recordGaps();
    void applyCourseFont();

    QPointer<QTextEdit> edit_;
    QTimer* gapTimer_;
    int kind_ = 0;
    Keys keys_ = Keys::None;
    Mouse mouse_ = Mouse::None;
    QList<int> gaps_;
    QList<int> marked_;
};

}  // namespace tavolin
