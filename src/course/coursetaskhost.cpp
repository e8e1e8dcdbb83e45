/*
 * Gives exercises their place to draw and shows how an answer was judged. showResult() finds the
 * dialog, asks whether the item belongs to a control test, fills the two panes through
 * fillResultPane(), which takes the look of each run from paneRunFormat(), and gives the verdict
 * before the dialog opens. When there is no dialog, the verdict is all that is given.
 */
#include "course/coursetaskhost.h"

#include <QMessageBox>
#include <QTextCursor>
#include <QTextEdit>

#include "course/resultdialog.h"
#include "course/showverdict.h"
#include "platform/fonts.h"
#include "platform/tabledataset.h"
#include "shell/mainwindow.h"
#include "shell/soundplayerwindow.h"

namespace tavolin {
namespace {

// The record ADOTable1 stands on is a control-test item when its `control`
// field is not 0; a closed table or an unreadable field counts as practice.
bool currentRecordIsControl(const MainWindow& form) {
    if (!form.ADOTable1 || !form.ADOTable1->isOpen() || form.ADOTable1->isEmpty()) return false;
    bool ok = false;
    const int control = form.ADOTable1->asInt(QStringLiteral("control"), &ok);
    return ok && control != 0;
}

}  // namespace

// The null dialog makes showResult() look it up on each call. The query holds `form` by reference,
// so the main window must outlive this host.
CourseTaskHost::CourseTaskHost(MainWindow& form)
    : CourseTaskHost(form.canvas(), form.RichEdit1, nullptr,
                     [&form] { return currentRecordIsControl(form); }) {}

CourseTaskHost::CourseTaskHost(QWidget* canvas, QTextEdit* instructionPanel, ResultDialog* dialog,
                               ControlItemQuery isControlItem)
    : canvas_(canvas),
      instructionPanel_(instructionPanel),
      dialog_(dialog),
      isControlItem_(std::move(isControlItem)) {}

void CourseTaskHost::showResult(const PaneText& pupil, const PaneText& key, int grade) {
    // The dialog of the run is looked up late: it is made after the main window.
    ResultDialog* dialog = dialog_ ? dialog_ : resultDialog();
    // An empty std::function throws when called, so it is tested first; a host without a query
    // counts its items as practice.
    const bool control = isControlItem_ && isControlItem_();
    if (!dialog) {
        ShowVerdict(grade, control);
        return;
    }
    dialog->setPanesEnabled(true);
    fillResultPane(dialog->TntRichEdit1, pupil);
    fillResultPane(dialog->TntRichEdit2, key);
    ShowVerdict(grade, control, dialog, soundPlayerWindow());
    dialog->showModal();
}

void CourseTaskHost::showMessage(const QString& text) {
    // Without a canvas the box simply has no parent.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tavolin"), text, QMessageBox::Ok,
                    canvas_ ? canvas_->window() : nullptr);
    box.exec();
}

QTextCharFormat paneRunFormat(RunStyle style) {
    QTextCharFormat format;
    format.setFont(courseFont(12));
    switch (style) {
        case RunStyle::Normal:
            format.setForeground(Qt::black);
            break;
        case RunStyle::Wrong:
            format.setForeground(kWrongColour);
            break;
        case RunStyle::WrongUnderlined:
            format.setForeground(kWrongColour);
            format.setFontUnderline(true);
            break;
        case RunStyle::Missing:
            format.setForeground(kMissingColour);
            break;
        case RunStyle::StruckOut:
            format.setForeground(kWrongColour);
            format.setFontStrikeOut(true);
            break;
        case RunStyle::Heading:
            format.setForeground(Qt::blue);
            format.setFontWeight(QFont::Bold);
            break;
    }
    return format;
}

void fillResultPane(QTextEdit* pane, const PaneText& text) {
    pane->clear();
    // Text that keeps its lines whole is scrolled sideways instead of being wrapped.
    pane->setLineWrapMode(text.keepsLinesWhole() ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QTextCursor cursor(pane->document());
    for (const TextRun& run : text.runs()) {
        QString chunk = run.text;
        // The pair goes first: were single \r replaced before it, "a\r\nb" would become "a\n\nb"
        // and gain an empty line.
        chunk.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        chunk.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        cursor.insertText(chunk, paneRunFormat(run.style));
    }
    // A new cursor stands at position 0, while `cursor` was left behind the last run.
    QTextCursor start(pane->document());
    pane->setTextCursor(start);
    pane->ensureCursorVisible();
}

}  // namespace tavolin
