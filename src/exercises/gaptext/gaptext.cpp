#include "exercises/gaptext/gaptext.h"

#include "exercises/comparison.h"
#include "exercises/exerciserecord.h"
#include "exercises/grading.h"
#include "exercises/instruction.h"

namespace tavolin {

namespace {

// Constants are constexpr so that exercises built during static
// initialisation (tables of cases, sample content) see them set.
constexpr QLatin1StringView kWordGap("...");
constexpr QChar kLetterGap = QLatin1Char('*');
constexpr QChar kSpace = QLatin1Char(' ');

bool startsWordGap(const QString& text, qsizetype at) {
    return QStringView(text).mid(at, 3) == kWordGap;
}

bool isMovableMark(const QString& text, qsizetype at) {
    const QChar c = text[at];
    if (c == QLatin1Char(',') || c == QLatin1Char(':') || c == QLatin1Char('?') ||
        c == QLatin1Char('!'))
        return true;
    // A full stop moves unless it opens a run of stops (a word gap).
    return c == QLatin1Char('.') && !QStringView(text).mid(at + 1, 2).contains(QLatin1Char('.'));
}

bool startsPupilWord(const QString& text, qsizetype at) {
    return GapText::isWordChar(text[at]) || text[at] == kLetterGap || startsWordGap(text, at);
}

// Where the pupil's word that starts at `at` ends: word characters, letter
// gaps and whole word gaps.
qsizetype pupilWordEnd(const QString& text, qsizetype at) {
    while (at < text.size()) {
        if (GapText::isWordChar(text[at]) || text[at] == kLetterGap)
            ++at;
        else if (startsWordGap(text, at))
            at += 3;
        else
            break;
    }
    return at;
}

bool touches(const CheckedWord& word, const GapText::Gap& gap) {
    if (gap.start == gap.end) return word.start <= gap.start && gap.start <= word.end;
    return word.start < gap.end && gap.start < word.end;
}

// Walks the pupil's text and the key in step, word by word.
class WordCheck {
  public:
    WordCheck(const QString& pupil, const QString& key) : p_(pupil), a_(key) {}

    void run(GapResult& result) {
        while (pi_ < p_.size()) {
            copySpaces(a_, ai_, result.key);
            copySpaces(p_, pi_, result.pupil);
            if (pi_ == p_.size()) break;
            const QString keyWord = takeKeyWord(result.key);
            checkPupilWord(keyWord, result);
        }
    }

  private:
    static void copySpaces(const QString& text, qsizetype& at, PaneText& pane) {
        const qsizetype from = at;
        while (at < text.size() && text[at] == kSpace)
            ++at;
        pane.append(text.mid(from, at - from));
    }

    QString takeKeyWord(PaneText& pane) {
        qsizetype start = ai_;
        while (start < a_.size() && !GapText::isWordChar(a_[start]))
            ++start;
        qsizetype end = start;
        while (end < a_.size() && GapText::isWordChar(a_[end]))
            ++end;
        pane.append(a_.mid(ai_, end - ai_));
        ai_ = end;
        return a_.mid(start, end - start);
    }

    void checkPupilWord(const QString& keyWord, GapResult& result) {
        qsizetype start = pi_;
        while (start < p_.size() && !startsPupilWord(p_, start))
            ++start;
        const qsizetype end = pupilWordEnd(p_, start);
        const QString word = p_.mid(start, end - start);
        const bool right = SameWord(word, keyWord);
        result.pupil.append(p_.mid(pi_, start - pi_));
        result.pupil.append(word, right ? RunStyle::Normal : RunStyle::Wrong);
        result.words.append({static_cast<int>(start), static_cast<int>(end), right});
        if (!right) ++result.errors;
        pi_ = end;
    }

    const QString p_;
    const QString a_;
    qsizetype pi_ = 0;
    qsizetype ai_ = 0;
};

}  // namespace

GapText::GapText(const QString& vars, const QString& answear, int score)
    : text_(trimTrailingLines(vars)), key_(answear), points_(score) {
    findGaps();
    findKeys();
}

GapText GapText::fromRecord(const ExerciseRecord& record) {
    return GapText(record.Vars, record.Answear, record.Score);
}

bool GapText::isWordChar(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c.unicode() >= 0x00E0;
}

QString GapText::normalise(const QString& text) {
    QString out = text;
    // Each space takes the mark that follows its run of spaces, so a mark
    // moves to the first space before it. `next` only moves forward: the
    // spaces between a space and `next` stay spaces, so the text is walked
    // once whatever its runs of spaces.
    qsizetype next = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] != kSpace) continue;
        next = qMax(next, i + 1);
        while (next < out.size() && out[next] == kSpace)
            ++next;
        if (next < out.size() && isMovableMark(out, next)) std::swap(out[i], out[next]);
    }
    return out;
}

QString GapText::marker() const {
    return mode_ == Mode::Letters ? QString(kLetterGap) : QString(kWordGap);
}

void GapText::findGaps() {
    mode_ = text_.contains(kLetterGap) ? Mode::Letters : Mode::Words;
    if (mode_ == Mode::Letters) {
        valid_ = !text_.contains(kWordGap);
        for (qsizetype i = 0; valid_ && i < text_.size(); ++i) {
            if (text_[i] == kLetterGap) gaps_.append({int(i), int(i + 1), {}});
        }
        return;
    }
    // A run of more than three stops holds one gap, not overlapping ones.
    for (qsizetype i = text_.indexOf(kWordGap); i >= 0; i = text_.indexOf(kWordGap, i + 3))
        gaps_.append({int(i), int(i + 3), {}});
}

void GapText::findKeys() {
    const QString key = trimTrailingLines(key_);
    keyFits_ = false;
    if (gaps_.isEmpty()) {
        keyFits_ = key == text_;
        return;
    }
    if (!key.startsWith(QStringView(text_).left(gaps_.first().start))) return;
    qsizetype pos = gaps_.first().start;
    QStringList keys;
    for (qsizetype g = 0; g < gaps_.size(); ++g) {
        const bool last = g + 1 == gaps_.size();
        const qsizetype afterGap = gaps_[g].end;
        const qsizetype nextGap = last ? text_.size() : gaps_[g + 1].start;
        const QString between = text_.mid(afterGap, nextGap - afterGap);
        qsizetype keyEnd = -1;
        if (last) {
            keyEnd = key.endsWith(between) ? key.size() - between.size() : -1;
        } else if (between.isEmpty()) {
            keyEnd = mode_ == Mode::Letters ? pos + 1 : pupilWordEnd(key, pos);
        } else {
            keyEnd = key.indexOf(between, pos + 1);
        }
        if (keyEnd <= pos || keyEnd > key.size()) return;
        keys.append(key.mid(pos, keyEnd - pos));
        pos = keyEnd + between.size();
    }
    for (qsizetype g = 0; g < gaps_.size(); ++g)
        gaps_[g].key = keys[g];
    keyFits_ = true;
}

QString GapText::fill(const QStringList& answers, QList<Gap>* filled) const {
    QString out;
    QList<Gap> ranges;
    qsizetype from = 0;
    for (qsizetype g = 0; g < gaps_.size(); ++g) {
        out += QStringView(text_).mid(from, gaps_[g].start - from);
        const QString answer = g < answers.size() ? answers[g].simplified() : QString();
        const QString put = answer.isEmpty() ? marker() : answer;
        ranges.append({int(out.size()), int(out.size() + put.size()), gaps_[g].key});
        out += put;
        from = gaps_[g].end;
    }
    out += QStringView(text_).mid(from);
    if (filled) *filled = ranges;
    return out;
}

GapResult GapText::grade(const QStringList& answers) const {
    QList<Gap> ranges;
    const QString pupil = fill(answers, &ranges);
    return gradeText(pupil, ranges);
}

GapResult GapText::gradeText(const QString& pupilText, const QList<Gap>& gapRanges) const {
    GapResult result;
    // Normalising only swaps a space with a mark, so word offsets into the
    // normalised text are offsets into the pupil's text as well.
    WordCheck(normalise(pupilText), normalise(key_)).run(result);
    const RatioGrade ratio = gradeByRatio(points_, result.errors);
    result.grade = ratio.grade;
    result.estimateFailed = ratio.estimateFailed;
    // Words and gaps both run from the start of the text: the words left
    // behind by one gap cannot touch a later one.
    qsizetype first = 0;
    for (const Gap& gap : gapRanges) {
        bool right = false;
        bool checked = false;
        while (first < result.words.size() && result.words[first].end < gap.start)
            ++first;
        for (qsizetype w = first; w < result.words.size(); ++w) {
            const CheckedWord& word = result.words[w];
            if (word.start > qMax(gap.start, gap.end)) break;
            if (!touches(word, gap)) continue;
            checked = true;
            right = word.right;
            if (!right) break;
        }
        if (!checked) right = SameWord(pupilText.mid(gap.start, gap.end - gap.start), gap.key);
        result.gapRight.append(right);
    }
    return result;
}

}  // namespace tavolin
