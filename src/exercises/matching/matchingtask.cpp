/*
 * Puts the matching exercise on screen and keeps its widgets in step with the Matching object that
 * holds the answers. Build clears the previous exercise, loads the instruction panel, places the
 * two boxes under it and fills them from the parsed items. Mouse presses arrive through
 * eventFilter, which finds the item pressed and calls pickQuestion or clickOption; these change
 * the model first or read it back to redraw frames and labels. The widget lists and the model must
 * have the same sizes, since item numbers are shared between them.
 */
#include "exercises/matching/matchingtask.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextEdit>
#include <algorithm>

#include "exercises/instructionpanel.h"
#include "exercises/itembox.h"
#include "platform/fonts.h"

namespace tavolin {

namespace {

constexpr int kPanelTop = 110;
constexpr int kPanelCap = 150;
constexpr int kBoxGap = 10;
constexpr int kBoxHeightBase = 390;
constexpr int kQuestionLeft = 70;
constexpr int kOptionLeft = 410;
constexpr int kBoxWidth = 320;
constexpr int kItemLeft = 20;
constexpr int kItemWidth = 280;
constexpr int kItemGap = 3;
constexpr int kLineHeight = 20;
constexpr int kItemPadding = 7;
constexpr int kLabelRight = 300;
constexpr int kLabelHeight = 12;
constexpr int kLabelFontPixels = 12;  // 9 pt

const QString kDatabaseMessage = QStringLiteral("Database not accessable");

// The highlight colour marks the current question; the other items use the same style sheet as the
// instruction panel.
QString itemStyle(bool highlighted) {
    return highlighted ? QStringLiteral("QTextEdit{background:rgb(200,240,240);}")
                       : panelStyleSheet();
}

QTextEdit* makeItem(QWidget* parent, const QString& text, int top) {
    QTextEdit* memo = makeItemText(parent, text, itemStyle(false));
    // An empty item still gets the height of one line, 27 pixels; three lines give 20 * 3 + 7 =
    // 67.
    const int lines = std::max(1, laidOutLines(memo, kItemWidth));
    memo->setGeometry(kItemLeft, top, kItemWidth, kLineHeight * lines + kItemPadding);
    return memo;
}

void setFramed(QTextEdit* memo, bool framed) {
    memo->setFrameStyle(framed ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    memo->setLineWidth(1);
}

}  // namespace

MatchingTask::~MatchingTask() {
    // A QPointer becomes null when its widget is destroyed elsewhere, for instance along with its
    // parent, so this deletes nothing twice. The item widgets go with their boxes.
    delete questionBox_.data();
    delete optionBox_.data();
}

void MatchingTask::Build(const ExerciseRecord& record) {
    // Release must come first, because the add methods append to the widget lists and old entries
    // would shift the numbering.
    Release();
    record_ = record;
    // An unreadable field is reported, but the exercise is still built from what the record holds.
    for (const char* field : {"Task", "Vars", "Answear"})
        if (!record.canRead(QLatin1String(field))) host().showMessage(kDatabaseMessage);
    const int panelHeight =
        loadInstructionPanel(host().instructionPanel(), record.Task, InstructionStyle{},
                             PanelLayout{kPanelTop, true, kPanelCap});
    const int top = kPanelTop + panelHeight + kBoxGap;
    // The boxes shrink by as much as the panel grows, so their lower edge stays put: a panel of
    // 100 gives top 220 and height 290, ending at 510, and one of 50 gives 170 and 340, also 510.
    const int height = std::max(0, kBoxHeightBase - panelHeight);
    questionBox_ = createBox(kQuestionLeft, top, height);
    optionBox_ = createBox(kOptionLeft, top, height);
    const MatchingItems items = MatchingItems::parse(record.Vars);
    // The model takes its sizes from the parsed lists, so question q and option j mean the same in
    // the model and in the widget lists.
    matching_.reset(int(items.questions.size()), int(items.options.size()));
    addQuestions(items.questions);
    addOptions(items.options);
    // This has to follow addQuestions, because showCurrent uses the question's widget without a
    // null check.
    if (matching_.current() > 0) showCurrent(matching_.current(), true);
    questionBox_->show();
    optionBox_->show();
}

QScrollArea* MatchingTask::createBox(int left, int top, int height) {
    return makeItemBox(host().canvas(), QRect(left, top, kBoxWidth, height),
                       QStringLiteral("MatchingContent"));
}

// The labels take their own line under each question, so the next question
// never covers them.
void MatchingTask::addQuestions(const QStringList& texts) {
    QWidget* content = questionBox_->widget();
    int top = 0;
    for (const QString& text : texts) {
        QTextEdit* memo = makeItem(content, text, top);
        // QTextEdit receives mouse events on its viewport, so the filter is installed there and
        // not on the edit itself.
        memo->viewport()->installEventFilter(this);
        auto* label = new QLabel(content);
        label->setAutoFillBackground(true);
        label->setStyleSheet(QStringLiteral("QLabel{background:rgb(228,228,228);}"));
        label->setFont(courseFont(kLabelFontPixels));
        // The label starts with width 0 and stays unseen until updateLabel gives it a width.
        label->setGeometry(kLabelRight, memo->geometry().bottom() + 1, 0, kLabelHeight);
        questions_.append(memo);
        labels_.append(label);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. A one-line question
        // at 0 is 27 high, its label starts at 27 and the next question at 27 + 12 + 3 = 42.
        top = memo->geometry().bottom() + 1 + kLabelHeight + kItemGap;
    }
    // The width of the vertical scroll bar is left free, so the bar does not cover the content or
    // call for sideways scrolling.
    content->resize(kBoxWidth - questionBox_->verticalScrollBar()->sizeHint().width(), top);
}

void MatchingTask::addOptions(const QStringList& texts) {
    QWidget* content = optionBox_->widget();
    int top = 0;
    for (const QString& text : texts) {
        QTextEdit* memo = makeItem(content, text, top);
        memo->viewport()->installEventFilter(this);
        options_.append(memo);
        top = memo->geometry().bottom() + 1 + kItemGap;
    }
    content->resize(kBoxWidth - optionBox_->verticalScrollBar()->sizeHint().width(), top);
}

QTextEdit* MatchingTask::question(int q) const {
    return q >= 1 && q <= questions_.size() ? questions_[q - 1] : nullptr;
}

QTextEdit* MatchingTask::option(int j) const {
    return j >= 1 && j <= options_.size() ? options_[j - 1] : nullptr;
}

QLabel* MatchingTask::bracketLabel(int q) const {
    return q >= 1 && q <= labels_.size() ? labels_[q - 1] : nullptr;
}

void MatchingTask::pickQuestion(int q) {
    if (!question(q)) return;
    // The old question loses its highlight before pick replaces the current number. Picking the
    // same question again just clears and restores it.
    if (matching_.current() > 0) showCurrent(matching_.current(), false);
    matching_.pick(q);
    showCurrent(q, true);
    // Option frames show the choices of the current question alone, so they are all redrawn from
    // the new question's row.
    for (int j = 1; j <= options_.size(); ++j)
        showOption(j, matching_.chosen(q, j));
}

void MatchingTask::clickOption(int j) {
    if (!option(j) || matching_.current() == 0) return;
    // toggle returns the new state, which is drawn directly; the label is then rebuilt from the
    // model.
    showOption(j, matching_.toggle(j));
    updateLabel(matching_.current());
}

void MatchingTask::showCurrent(int q, bool current) {
    QTextEdit* memo = question(q);
    setFramed(memo, current);
    memo->setStyleSheet(itemStyle(current));
}

void MatchingTask::showOption(int j, bool chosen) {
    setFramed(option(j), chosen);
}

// The label keeps its right edge at the same place whatever its width.
void MatchingTask::updateLabel(int q) {
    QLabel* label = bracketLabel(q);
    label->setText(matching_.label(q));
    // An empty label is given width 0, as its size hint could leave a visible grey strip. A label
    // 40 wide starts at 300 - 40 = 260.
    const int width = label->text().isEmpty() ? 0 : label->sizeHint().width();
    label->setGeometry(kLabelRight - width, label->y(), width, kLabelHeight);
}

bool MatchingTask::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return false;
    // The position in the list gives the item's number, so the lists must stay in the order the
    // items were created.
    for (int q = 1; q <= questions_.size(); ++q) {
        if (questions_[q - 1]->viewport() == watched) {
            pickQuestion(q);
            // Returning true keeps the press from the text edit, which would otherwise place a
            // cursor or start a selection.
            return true;
        }
    }
    for (int j = 1; j <= options_.size(); ++j) {
        if (options_[j - 1]->viewport() == watched) {
            clickOption(j);
            return true;
        }
    }
    return false;
}

int MatchingTask::GetScore() {
    Matching::Result result = matching_.grade(record_.Answear);
    // Rows, pairs and lists are shown whole: the panes scroll sideways.
    result.pupil.keepLinesWhole();
    result.key.keepLinesWhole();
    host().showResult(result.pupil, result.key, result.grade);
    return result.grade;
}

void MatchingTask::Release() {
    // The lists hold plain pointers to children of the boxes, so they are emptied before the boxes
    // are deleted and no dangling pointer is left for eventFilter or the accessors.
    questions_.clear();
    labels_.clear();
    options_.clear();
    matching_.reset(0, 0);
    delete questionBox_.data();
    delete optionBox_.data();
    record_ = ExerciseRecord();
    resetInstructionPanel(host().instructionPanel());
}

void MatchingTask::HideAll() {
    host().instructionPanel()->hide();
    // The boxes are null before the first Build and after Release.
    if (questionBox_) questionBox_->hide();
    if (optionBox_) optionBox_->hide();
}

void MatchingTask::ShowAll() {
    host().instructionPanel()->show();
    if (questionBox_) questionBox_->show();
    if (optionBox_) optionBox_->show();
}

}  // namespace tavolin
