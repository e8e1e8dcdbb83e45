/*
 * Checks how results and messages of the course reach the pupil: the drawing of styled runs into a
 * result pane, and the host that shows the result dialog and message boxes. The pane tests fill a
 * QTextEdit, read it back as joined pieces of one look and compare them with a table. The host
 * tests open modal windows, which hold up the calling test until they close, so a timer started
 * beforehand reads the window and closes it from inside its event loop. What the result dialog
 * held is copied at that moment, because the host leaves it empty afterwards.
 */
#include "course/coursetaskhost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include "course/resultdialog.h"
#include "platform/contentpaths.h"
#include "platform/fonts.h"
#include "platform/picturebutton.h"
#include "platform/stage.h"
#include "platform/tabledataset.h"
#include "shell/mainwindow.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

// One piece of a pane as drawn: its text, colour and underline.
struct Drawn {
    QString text;
    QColor colour;
    bool underlined = false;
    // Has a default so that table rows may give three values and mean "not struck out".
    bool struckOut = false;
    bool operator==(const Drawn&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a readable piece when a
// comparison fails.
void PrintTo(const Drawn& d, std::ostream* os) {
    *os << '"' << d.text.toStdString() << "\" " << d.colour.name().toStdString()
        << (d.underlined ? " underlined" : "") << (d.struckOut ? " struck out" : "");
}

// The pane's text as drawn, neighbouring pieces of one look joined;
// paragraphs are separated by '\n'.
std::vector<Drawn> drawnPieces(const QTextEdit& pane) {
    std::vector<Drawn> pieces;
    // Joining by look makes the result independent of how the document splits its text into
    // fragments: two black fragments "Би " and "гэртээ" come out as one black piece "Би гэртээ".
    auto add = [&pieces](const QString& text, const QColor& colour, bool underlined,
                         bool struckOut) {
        if (!pieces.empty() && pieces.back().colour == colour &&
            pieces.back().underlined == underlined && pieces.back().struckOut == struckOut) {
            pieces.back().text += text;
        } else {
            pieces.push_back({text, colour, underlined, struckOut});
        }
    };
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
        // A paragraph break is not part of a fragment, so it is added by hand with the look of the
        // piece before it and joins that piece. This relies on the first paragraph having text.
        if (block != pane.document()->begin())
            add("\n", pieces.back().colour, pieces.back().underlined, pieces.back().struckOut);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // A format without a foreground gives a default brush, whose colour is black, so
            // unstyled text compares equal to kBlack.
            const QTextCharFormat format = fragment.charFormat();
            add(fragment.text(), format.foreground().color(), format.fontUnderline(),
                format.fontStrikeOut());
        }
    }
    return pieces;
}

const QColor kBlack(0, 0, 0);
const QColor kRed(240, 0, 0);
const QColor kGreen(0, 200, 0);

struct PaneCase {
    const char* name;
    std::vector<TextRun> runs;
    std::vector<Drawn> drawn;
};

class PaneColourTest : public ::testing::TestWithParam<PaneCase> {};

TEST_P(PaneColourTest, EachRunIsDrawnInTheColourOfItsStyle) {
    PaneText text;
    for (const TextRun& run : GetParam().runs)
        text.append(run.text, run.style);
    QTextEdit pane;
    // Old text is put in first to show that filling replaces the content; in the "Empty" case
    // nothing of it may remain.
    pane.setPlainText(QStringLiteral("what was there before"));
    fillResultPane(&pane, text);
    EXPECT_EQ(drawnPieces(pane), GetParam().drawn);
    EXPECT_EQ(pane.textCursor().position(), 0);
    EXPECT_FALSE(pane.textCursor().hasSelection());
    // The family is compared fragment by fragment, since a run inserted with a bare format would
    // fall back to another font while its colour still matched.
    const QString family = courseFont(12).families().value(0);
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            EXPECT_EQ(it.fragment().charFormat().fontFamilies().toStringList().value(0), family);
    }
}

// WrongUnderlined and StruckOut share the red of Wrong and differ by the line alone, which is why
// neighbours such as "һүн" and "," stay two pieces. In "LinesOfTheCourseText" the pair "\r\n" must
// give a single paragraph break. The case name becomes part of the test name, so it has to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Runs, PaneColourTest,
    ::testing::Values(
        PaneCase{"Plain",
                 {{"Би гэртээ ябанаб.", RunStyle::Normal}},
                 {{"Би гэртээ ябанаб.", kBlack, false}}},
        PaneCase{"WrongAndMissing",
                 {{"Би ", RunStyle::Normal},
                  {"гэртэ", RunStyle::Wrong},
                  {"гэртээ", RunStyle::Missing},
                  {" ябанаб.", RunStyle::Normal}},
                 {{"Би ", kBlack, false},
                  {"гэртэ", kRed, false},
                  {"гэртээ", kGreen, false},
                  {" ябанаб.", kBlack, false}}},
        PaneCase{"UnderlinedBesideWrong",
                 {{"һүн", RunStyle::Wrong},
                  {",", RunStyle::WrongUnderlined},
                  {" сай", RunStyle::Normal}},
                 {{"һүн", kRed, false}, {",", kRed, true}, {" сай", kBlack, false}}},
        PaneCase{
            "StruckOutChoice",
            {{"-- ", RunStyle::Normal}, {"гараба", RunStyle::StruckOut}, {" ", RunStyle::Normal}},
            {{"-- ", kBlack, false}, {"гараба", kRed, false, true}, {" ", kBlack, false}}},
        PaneCase{"LinesOfTheCourseText",
                 {{"нэгэ\r\nхоёр ", RunStyle::Normal}, {"гурба", RunStyle::Missing}},
                 {{"нэгэ\nхоёр ", kBlack, false}, {"гурба", kGreen, false}}},
        PaneCase{"Empty", {}, {}}),
    [](const auto& paneCase) { return std::string(paneCase.param.name); });

// ---------------------------------------------------------------- the host

class CourseTaskHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ContentPaths::setCurrent(folder.path());
        stage.move(0, 0);
        stage.show();
    }

    // Closes the modal message box shown by `action`; returns its text.
    static QString closeMessageShownBy(const std::function<void()>& action) {
        QString seen;
        // Repeats until the box is up, because its first tick may come too early. The callback
        // runs in the box's own event loop while `action` is still waiting; if no box appears, the
        // returned text is empty.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen = box->text();
            box->done(QMessageBox::Ok);
        });
        poll.start();
        action();
        return seen;
    }

    testutil::TempFolder folder;
    Stage stage;
    // Declared after the stage so that it is destroyed first and leaves its parent canvas in time.
    // In the other order the canvas would delete a child that is a member of this fixture.
    QTextEdit panel{stage.canvas()};
};

// What the pupil saw while the result dialog was up.
struct SeenResult {
    bool modal = false;
    bool panesEnabled = false;
    QString pupil, key, verdict;
    QPoint verdictAt;
};

SeenResult closeResultShownBy(ResultDialog& dialog, const std::function<void()>& action) {
    SeenResult seen;
    // Queued before `action` runs, so it fires once the dialog's modal loop processes events. The
    // fields are read before the click, since closing the dialog empties its panes and verdict.
    QTimer::singleShot(0, &dialog, [&] {
        seen.modal = QApplication::activeModalWidget() == &dialog;
        seen.panesEnabled = dialog.TntRichEdit1->isEnabled() && dialog.TntRichEdit2->isEnabled();
        seen.pupil = dialog.TntRichEdit1->toPlainText();
        seen.key = dialog.TntRichEdit2->toPlainText();
        seen.verdict = dialog.StaticText1->text();
        seen.verdictAt = dialog.StaticText1->pos();
        QTest::mouseClick(dialog.btn, Qt::LeftButton, {}, QPoint(5, 5));
    });
    action();
    return seen;
}

TEST_F(CourseTaskHostTest, ShowsTheFilledDialogModallyUntilOkAndLeavesItEmpty) {
    ResultDialog dialog(stage.canvas());
    // The last argument tells whether the current item is a control; here it is not, which puts
    // the verdict at x = 75 instead of 150.
    CourseTaskHost host(stage.canvas(), &panel, &dialog, [] { return false; });
    EXPECT_EQ(host.canvas(), stage.canvas());
    EXPECT_EQ(host.instructionPanel(), &panel);

    PaneText pupil, key;
    pupil.append(QStringLiteral("Би "));
    pupil.append(QStringLiteral("гэртэ"), RunStyle::Wrong);
    key.append(QStringLiteral("Би гэртээ"));
    const SeenResult seen = closeResultShownBy(dialog, [&] { host.showResult(pupil, key, 2); });

    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.panesEnabled);
    EXPECT_EQ(seen.pupil, QStringLiteral("Би гэртэ"));
    EXPECT_EQ(seen.key, QStringLiteral("Би гэртээ"));
    EXPECT_FALSE(seen.verdict.isEmpty());
    EXPECT_EQ(seen.verdictAt, QPoint(75, 40));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.TntRichEdit1->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.TntRichEdit2->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.StaticText1->text().isEmpty());
}

TEST_F(CourseTaskHostTest, AControlItemGetsTheControlVerdict) {
    ResultDialog dialog(stage.canvas());
    CourseTaskHost host(stage.canvas(), &panel, &dialog, [] { return true; });
    const SeenResult seen =
        closeResultShownBy(dialog, [&] { host.showResult(PaneText(), PaneText(), 5); });
    EXPECT_EQ(seen.verdict, QStringLiteral("Зүб"));
    EXPECT_EQ(seen.verdictAt, QPoint(150, 40));
}

TEST_F(CourseTaskHostTest, OnTheMainWindowItReadsControlFromTheExerciseRecord) {
    {
        // The inner scope destroys the query and the database handle before removeDatabase, which
        // must not be called while a connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "hosttest");
        db.setDatabaseName(folder.write("data/ex"));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("CREATE TABLE ex1 (Num INTEGER, theme TEXT, control INTEGER)"));
        // The second record holds 255, not 1: a control flag has to be recognised by more than the
        // value 1.
        ASSERT_TRUE(query.exec("INSERT INTO ex1 VALUES (1, '3', 0), (2, '3', 255)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("hosttest");

    MainWindow form;
    ResultDialog dialog(form.canvas());
    form.RichEdit1 = new QTextEdit(form.canvas());
    CourseTaskHost closed(form);  // no exercise store yet: an exercise
    EXPECT_EQ(closed.canvas(), form.canvas());
    EXPECT_EQ(closed.instructionPanel(), form.RichEdit1);
    EXPECT_EQ(closeResultShownBy(dialog, [&] { closed.showResult({}, {}, 5); }).verdictAt,
              QPoint(75, 40));

    form.ADOTable1 = std::make_unique<TableDataset>();
    // Names the database written above, relative to the temporary folder that SetUp made the
    // content folder.
    ASSERT_TRUE(form.ADOTable1->open("./data/ex", "ex1"));
    ASSERT_TRUE(form.ADOTable1->setSort("Num"));
    // Built once, before the table moves. The verdict still shifts from x = 75 on record 1 to x =
    // 150 on record 2, so the control flag has to be read when a result is shown, not when the
    // host is made.
    CourseTaskHost host(form);
    ASSERT_TRUE(form.ADOTable1->first());
    EXPECT_EQ(closeResultShownBy(dialog, [&] { host.showResult({}, {}, 5); }).verdictAt,
              QPoint(75, 40));
    ASSERT_TRUE(form.ADOTable1->next());
    const SeenResult control = closeResultShownBy(dialog, [&] { host.showResult({}, {}, 2); });
    EXPECT_EQ(control.verdict, QStringLiteral("Буруу"));
    EXPECT_EQ(control.verdictAt, QPoint(150, 40));
}

TEST_F(CourseTaskHostTest, MessagesArePlainModalBoxesWithOk) {
    // Messages need neither a result dialog nor a control query, so both are left empty.
    CourseTaskHost host(stage.canvas(), &panel, nullptr, {});
    QMessageBox::StandardButtons buttons;
    // A second timer, because closeMessageShownBy returns just the text. It must tick while the
    // box is still up; if it did not, `buttons` would stay empty and the last check would fail.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&buttons] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            buttons = box->standardButtons();
    });
    poll.start();
    EXPECT_EQ(
        closeMessageShownBy([&] { host.showMessage(QStringLiteral("Database not accessable")); }),
        QStringLiteral("Database not accessable"));
    EXPECT_EQ(buttons, QMessageBox::Ok);
}

}  // namespace
