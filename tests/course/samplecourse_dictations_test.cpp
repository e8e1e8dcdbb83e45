// Every dictation of the sample course the build writes, played from its
// sub-part's list and written by a pupil through the keys and the mouse of
// the writing area: written right it is graded 5 (and 5 by its marked items);
// written wrongly it is not.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <functional>
#include <ostream>

#include "course/dictationinput.h"
#include "course/dictations.h"
#include "course/dictationwriting.h"
#include "platform/contentpaths.h"
#include "platform/tabledataset.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"

// Failures show texts as text.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace tavolin {
namespace {

using testutil::DictationPupil;
using testutil::WritingPlan;
using testutil::WritingStep;

QString sampleCourse() {
    return QFileInfo(QCoreApplication::applicationDirPath() + "/../tavolin").absoluteFilePath();
}

std::string describe(const DictationRecord& record) {
    return QStringLiteral("sub-part %1, dictation %2, kind %3: %4")
        .arg(record.theme)
        .arg(record.sound)
        .arg(record.type)
        .arg(record.answer)
        .toStdString();
}

bool freeWriting(int kind) {
    return kind == 1 || kind == 2;
}

// The answer with the first letter of every word replaced by another letter.
QString misspelt(const QString& answer) {
    QString text = answer;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isDictationLetter(text[i]) && (i == 0 || !isDictationLetter(text[i - 1])))
            text[i] = testutil::wrongLetter(text[i]);
    return text;
}

QString wrongLetters(const QString& letters) {
    QString wrong;
    for (QChar c : letters)
        wrong += testutil::wrongLetter(c);
    return wrong;
}

bool isMarkedAt(QTextEdit* edit, int position) {
    QTextCursor cursor(edit->document());
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat format = cursor.charFormat();
    return format.fontUnderline() && format.foreground().style() != Qt::NoBrush &&
           format.foreground().color().rgb() == kDictationRed;
}

class SampleCourseDictations : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!QFileInfo::exists(sampleCourse() + "/data/dict"))
            GTEST_SKIP() << "the sample course is not built: " << sampleCourse().toStdString();
        ContentPaths::setCurrent(sampleCourse());
        form.RichEdit1 = new QTextEdit(form.canvas());
        form.RichEdit1->hide();
        form.ADOTable1 = std::make_unique<TableDataset>();
        // No pupil signed in: checking stores nothing in the built register.
        form.usrtable = std::make_unique<TableDataset>();
        globals().signedIn = false;
        // The mouse finds the words only on a text that is laid out on screen.
        form.show();
    }

    // Plays every item of every sub-part's list as the tab does and hands
    // the tab, with the chosen dictation written into RichEdit1, to `write`.
    void forEveryDictation(const std::function<void(Dictations&)>& write) {
        for (int subPart = 1; subPart <= 4; ++subPart) {
            const std::optional<QStringList> items = readDictationList(subPart);
            ASSERT_TRUE(items.has_value()) << "no dictation list for sub-part " << subPart;
            Dictations tab(&form, subPart);
            ASSERT_TRUE(tab.opened()) << "sub-part " << subPart;
            for (int index = 0; index < items->size(); ++index) {
                SCOPED_TRACE(QStringLiteral("sub-part %1, list item \"%2\"")
                                 .arg(subPart)
                                 .arg(items->at(index))
                                 .toStdString());
                ASSERT_TRUE(tab.refusal(index).isEmpty()) << tab.refusal(index).toStdString();
                ASSERT_TRUE(tab.Play(index, items->at(index)));
                SCOPED_TRACE(describe(tab.record()));
                write(tab);
                tab.BackToList();
            }
        }
    }

    DictationPupil pupil(Dictations& tab) { return DictationPupil(form.RichEdit1, tab.input()); }

    // Letters into the gaps (right or wrong ones) and, when `withMarks`,
    // the missing punctuation marks, each at its place in the text as it
    // stands by then. Every key the input refuses is a failure.
    void writeSteps(Dictations& tab, bool rightLetters, bool withMarks) {
        const WritingPlan plan = testutil::planWriting(tab.record().star, tab.record().answer);
        ASSERT_TRUE(plan.mismatch.isEmpty()) << plan.mismatch.toStdString();
        DictationPupil writer = pupil(tab);
        int shift = 0;  // characters the text has grown by so far
        for (const WritingStep& step : plan.steps) {
            const int at = step.at + shift;
            const QString before = writer.text();
            if (step.kind == WritingStep::Kind::Gap) {
                const QString letters = rightLetters ? step.text : wrongLetters(step.text);
                ASSERT_TRUE(writer.fillGap(at, letters))
                    << "Space and the gap timer did not select the gap at " << at << " of \""
                    << before.toStdString() << "\"";
                EXPECT_EQ(writer.text(), before.left(at) + letters + before.mid(at + 1))
                    << "typed \"" << letters.toStdString() << "\" into the gap at " << at;
                shift += int(letters.size()) - 1;
            } else if (withMarks) {
                writer.putMark(at, step.text.at(0));
                EXPECT_EQ(writer.text(), before.left(at) + step.text + before.mid(at))
                    << "typed \"" << step.text.toStdString() << "\" with the caret at " << at;
                shift += 1;
            }
        }
    }

    // Drags the mouse over every word or sentence the record lists.
    void markExpectedItems(Dictations& tab) {
        DictationPupil writer = pupil(tab);
        const QString text = writer.text();
        for (const QString& item : testutil::itemsToMark(tab.record().answer2)) {
            if (DictationInput::marksSentences(tab.record().type)) {
                const int start = testutil::sentencePosition(text, item.toInt());
                ASSERT_GE(start, 0) << "no sentence " << item.toStdString();
                writer.drag(start + 1, start + 3);
                EXPECT_TRUE(isMarkedAt(form.RichEdit1, start)) << "sentence " << item.toStdString();
            } else {
                const int start = testutil::wordPosition(text, item);
                ASSERT_GE(start, 0) << "no word \"" << item.toStdString() << "\"";
                writer.drag(start, start + int(item.size()));
                EXPECT_TRUE(isMarkedAt(form.RichEdit1, start))
                    << "word \"" << item.toStdString() << "\"";
            }
        }
        if (DictationInput::marksSentences(tab.record().type)) {
            QStringList marked;
            for (int number : tab.markedSentences())
                marked << QString::number(number);
            EXPECT_EQ(marked, testutil::itemsToMark(tab.record().answer2));
        }
    }

    void writeRight(Dictations& tab) {
        const DictationRecord& record = tab.record();
        if (freeWriting(record.type)) {
            pupil(tab).type(record.answer);
        } else {
            writeSteps(tab, true, true);
        }
        EXPECT_EQ(form.RichEdit1->toPlainText(), record.answer);
        if (DictationInput::marksWords(record.type) || DictationInput::marksSentences(record.type))
            markExpectedItems(tab);
    }

    MainWindow form;
};

TEST_F(SampleCourseDictations, EveryStoredDictationIsOnItsListAndEveryKindIsThere) {
    QSet<QString> listed;
    QSet<int> kinds;
    forEveryDictation([&](Dictations& tab) {
        listed << QStringLiteral("%1/%2").arg(tab.record().theme).arg(tab.record().sound);
        kinds << tab.record().type;
    });
    QSet<QString> stored;
    TableDataset store;
    ASSERT_TRUE(store.open("./data/dict", "dict"));
    for (bool more = store.first(); more && !store.eof(); more = store.next())
        stored << QStringLiteral("%1/%2").arg(store.asInt("theme")).arg(store.asInt("sound"));
    EXPECT_EQ(listed, stored);
    QSet<int> allKinds;
    for (int kind = 1; kind <= 12; ++kind)
        allKinds << kind;
    EXPECT_EQ(kinds, allKinds);
}

TEST_F(SampleCourseDictations, EveryDictationWrittenRightIsGradedFive) {
    forEveryDictation([&](Dictations& tab) {
        writeRight(tab);
        const DictationOutcome outcome = tab.Check();
        EXPECT_EQ(outcome.errors, 0);
        EXPECT_EQ(outcome.grade, 5);
        if (outcome.detailed) {
            EXPECT_EQ(outcome.missed, 0);
            EXPECT_EQ(outcome.falseMarks, 0);
            EXPECT_EQ(outcome.itemsGrade, 5);
        }
    });
}

TEST_F(SampleCourseDictations, EveryDictationWrittenWronglyIsGradedBelowFive) {
    forEveryDictation([&](Dictations& tab) {
        const DictationRecord& record = tab.record();
        if (record.type == 6) return;  // cannot be written wrongly; its own test follows
        // Every word (free writing) or every gap wrong, no punctuation mark
        // put in, nothing marked.
        if (freeWriting(record.type)) {
            pupil(tab).type(misspelt(record.answer));
        } else {
            writeSteps(tab, false, false);
        }
        const DictationOutcome outcome = tab.Check();
        EXPECT_GT(outcome.errors + outcome.missed, 0);
        EXPECT_FALSE(outcome.grade == 5 && (!outcome.detailed || outcome.itemsGrade == 5))
            << "errors " << outcome.errors << ", grade " << outcome.grade << ", items grade "
            << outcome.itemsGrade;
        if (outcome.detailed) {
            EXPECT_EQ(outcome.missed, outcome.itemCount);
        }
    });
}

// The dictation whose text cannot be changed: no key changes it, a word the
// pupil marks stays marked through the check, and no grade is shown.
TEST_F(SampleCourseDictations, TheReadOnlyDictationKeepsItsTextAndTheMarks) {
    bool seen = false;
    forEveryDictation([&](Dictations& tab) {
        if (tab.record().type != 6) return;
        seen = true;
        DictationPupil writer = pupil(tab);
        const QString star = tab.record().star;
        for (int at : {0, int(star.size()) / 2, int(star.size())}) {
            writer.caretTo(at);
            writer.type(QStringLiteral("ы,"));
            writer.press(Qt::Key_Backspace);
            EXPECT_EQ(writer.text(), star) << "keys at " << at;
        }
        const int second = int(star.indexOf(QLatin1Char(' '))) + 1;
        writer.drag(second, second + 2);
        EXPECT_TRUE(isMarkedAt(form.RichEdit1, second));
        const DictationOutcome outcome = tab.Check();
        EXPECT_EQ(outcome.errors, 0);
        EXPECT_FALSE(outcome.showsMessage);
        EXPECT_FALSE(outcome.detailed);
        EXPECT_TRUE(isMarkedAt(form.RichEdit1, second));
    });
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace tavolin
