/*
 * Builds one exercise out of the host's instruction panel, a summary under it and a pop-up of
 * radio buttons. A click on a place reaches clickPlace, which makes that place current in choices_
 * and opens the pop-up; a button press reaches chooseOption, which records the option and rewrites
 * the summary. GetScore then grades choices_ against the key kept in record_. The panel belongs to
 * the host and is reused, while Build makes the summary and the pop-up anew and Release deletes
 * them.
 */
#include "exercises/choice/choicetask.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QTextEdit>
#include <algorithm>

#include "exercises/instructionpanel.h"
#include "platform/fonts.h"

namespace tavolin {

namespace {

constexpr int kPanelTop = 110;
constexpr int kLeft = 70;
constexpr int kWidth = 660;
constexpr int kPanelAndSummary = 400;
constexpr int kSummaryGap = 120;
constexpr int kSummaryCap = 250;
constexpr int kOptionLeft = 5;
constexpr int kOptionStep = 23;
constexpr int kOptionFirst = 5;  // 23 x 1 - 18
constexpr int kOptionHeight = 20;
constexpr int kPopupExtra = 35;
constexpr int kPopupMargin = 10;

const QString kDatabaseMessage = QStringLiteral("Database not accessable");
const QString kTooManyOptions =
    QStringLiteral("В упражнении больше %1 вариантов ответа: показаны первые %1.");

// An estimate from the character count, not a font measurement: 10 characters give 9 * 10 + 20 =
// 110 pixels.
int optionWidth(const QString& caption) {
    return 9 * int(caption.size()) + 20;
}

}  // namespace

// The canvas is the widgets' parent and may have destroyed them already; the QPointers are then
// null and delete does nothing.
ChoiceTask::~ChoiceTask() {
    clicks_.detach();
    delete popup_.data();
    delete summary_.data();
}

void ChoiceTask::Build(const ExerciseRecord& record) {
    Release();
    record_ = record;
    // An unreadable field only raises the message; the build goes on with what the record holds.
    if (!record.canRead(QStringLiteral("Task"))) host().showMessage(kDatabaseMessage);
    if (!record.canRead(QStringLiteral("Answear"))) host().showMessage(kDatabaseMessage);
    QTextEdit* panel = host().instructionPanel();
    text_ = MarkedText::parse(record.Task);
    loadInstructionPanel(panel, text_.task, MarkedText::style(), PanelLayout{kPanelTop, true, 0});
    colourPlaces(panel, text_);
    options_ = ChoiceOptions::parse(record.Vars);
    if (options_.overflow) host().showMessage(kTooManyOptions.arg(ChoiceOptions::kCapacity));
    // Needs both parses above, since it is sized by the number of places and of options.
    choices_.reset(text_.placeCount(), int(options_.captions.size()));
    createSummary();
    createPopup();
    // The handler keeps working on text_ by address, so Release detaches it before replacing
    // text_.
    clicks_.attach(panel, &text_, [this](int n, QPoint pointer) { clickPlace(n, pointer); });
    panel->moveCursor(QTextCursor::Start);
    panel->show();
    panel->setFocus();
}

void ChoiceTask::createSummary() {
    summary_ = new QTextEdit(host().canvas());
    summary_->setObjectName(QStringLiteral("ChoiceSummary"));
    summary_->resize(kWidth, kSummaryCap);
    summary_->setReadOnly(true);
    summary_->setFrameStyle(QFrame::NoFrame);
    paintPanel(summary_);
    summary_->setFont(exerciseFont());
    summary_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    summary_->setTextInteractionFlags(Qt::NoTextInteraction);
    summary_->document()->setDocumentMargin(kExerciseDocumentMargin);
    // The text has to be in place before its lines are counted, because that count sets how the
    // height is shared with the panel.
    summary_->setPlainText(PlaceChoices::initialSummary(options_.captions).join(QLatin1Char('\n')));
    const int lines = laidOutLines(summary_, kWidth);
    const int height = InstructionText::panelHeight(kExerciseFontPixels, lines, kSummaryCap);
    // A summary 100 high leaves the panel 300, from 110 to 410; the summary then starts at 300 +
    // 120 = 420, ten pixels below.
    const int panelHeight = kPanelAndSummary - height;
    QTextEdit* panel = host().instructionPanel();
    panel->setGeometry(kLeft, kPanelTop, kWidth, panelHeight);
    summary_->setGeometry(kLeft, panelHeight + kSummaryGap, kWidth, height);
    summary_->show();
}

void ChoiceTask::createPopup() {
    popup_ = new PlacePopup(host().canvas());
    // Group and buttons are children of the pop-up, so deleting the pop-up deletes them too.
    group_ = new QButtonGroup(popup_);
    int width = 0;
    for (int k = 1; k <= options_.captions.size(); ++k) {
        const QString& caption = options_.captions[k - 1];
        auto* button = new QRadioButton(caption, popup_);
        button->setFont(exerciseFont());
        button->setGeometry(kOptionLeft, kOptionFirst + kOptionStep * (k - 1), optionWidth(caption),
                            kOptionHeight);
        group_->addButton(button, k);
        // The clicked signal comes from a press, not from setChecked, so checking a button in code
        // does not re-enter chooseOption.
        connect(button, &QRadioButton::clicked, this, [this, k] { chooseOption(k); });
        buttons_.append(button);
        width = std::max(width, optionWidth(caption));
    }
    popup_->setPopupSize(width + kPopupMargin,
                         kOptionStep * int(options_.captions.size()) + kPopupExtra);
    connect(popup_, &PlacePopup::okClicked, this, [this] { closePopup(); });
}

QRadioButton* ChoiceTask::optionButton(int k) const {
    return k >= 1 && k <= buttons_.size() ? buttons_[k - 1] : nullptr;
}

void ChoiceTask::clickPlace(int n, QPoint pointer) {
    if (n < 1 || n > choices_.placeCount() || !popup_) return;
    choices_.pick(n);
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while the previous place's option is cleared.
    group_->setExclusive(false);
    for (QRadioButton* button : buttons_)
        button->setChecked(false);
    group_->setExclusive(true);
    if (QRadioButton* chosen = optionButton(choices_.option(n))) chosen->setChecked(true);
    popup_->openAt(pointer);
}

void ChoiceTask::chooseOption(int k) {
    if (choices_.current() == 0 || !optionButton(k)) return;
    choices_.choose(k);
    optionButton(k)->setChecked(true);
    showSummary(choices_.summary(options_.captions));
}

void ChoiceTask::showSummary(const QStringList& lines) {
    summary_->setPlainText(lines.join(QLatin1Char('\n')));
}

// Nothing is stored here: chooseOption has already recorded the answer.
void ChoiceTask::closePopup() {
    if (popup_) popup_->hide();
    host().instructionPanel()->setFocus();
}

int ChoiceTask::GetScore() {
    const PlaceChoices::Result result = choices_.grade(record_.Answear);
    host().showResult(result.pupil, result.key, result.grade);
    return result.grade;
}

void ChoiceTask::Release() {
    clicks_.detach();
    // The list holds plain pointers to the pop-up's children, so it is emptied before they are
    // deleted.
    buttons_.clear();
    delete popup_.data();
    delete summary_.data();
    text_ = MarkedText();
    options_ = ChoiceOptions();
    choices_.reset(0, 0);
    record_ = ExerciseRecord();
    resetInstructionPanel(host().instructionPanel());
}

void ChoiceTask::HideAll() {
    host().instructionPanel()->hide();
    if (popup_) popup_->hide();
    if (summary_) summary_->hide();
}

// The pop-up stays closed until a place is clicked again.
void ChoiceTask::ShowAll() {
    host().instructionPanel()->show();
    if (summary_) summary_->show();
}

}  // namespace tavolin
