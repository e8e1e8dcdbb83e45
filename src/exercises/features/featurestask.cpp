/*
 * Puts the marked text in the instruction panel and lets the pupil tick features for a place in a
 * pop-up. One set of boxes serves all places: clickPlace loads the chosen place's ticks into them,
 * and each press is written straight back to ticks_. Build clears the previous exercise, parses
 * the record, then creates the pop-up and attaches the clicks. GetScore reads ticks_, not the
 * boxes, so it works whether or not the pop-up is open.
 */
#include "exercises/features/featurestask.h"

#include <QCheckBox>
#include <QLabel>
#include <QTextEdit>
#include <algorithm>

#include "exercises/instructionpanel.h"
#include "platform/fonts.h"

namespace tavolin {

namespace {

constexpr int kPanelTop = 100;
constexpr int kItemLeft = 10;
constexpr int kFirstTop = 5;
constexpr int kGroupGap = 2;
constexpr int kPopupMargin = 20;
// Room for the OK picture below the last tick box.
constexpr int kPopupBottom = 25;
constexpr int kSmallFontPixels = 13;  // 10 pt

const QString kDatabaseMessage = QStringLiteral("Database not accessable");

// An estimate from the character count: a caption of 5 characters gets 65 pixels.
int tickWidth(const QString& caption) {
    return 9 * int(caption.size()) + 20;
}

}  // namespace

FeaturesTask::~FeaturesTask() {
    // The click handler was given the address of text_ and a callback into this object, so it is
    // detached before either goes away.
    clicks_.detach();
    delete popup_.data();
}

void FeaturesTask::Build(const ExerciseRecord& record) {
    Release();
    record_ = record;
    // Each unreadable field brings its own message, and building goes on with whatever the record
    // holds.
    for (const char* field : {"Task", "Vars", "Answear"})
        if (!record.canRead(QLatin1String(field))) host().showMessage(kDatabaseMessage);
    QTextEdit* panel = host().instructionPanel();
    text_ = MarkedText::parse(record.Task);
    loadInstructionPanel(panel, text_.task, MarkedText::style(), PanelLayout{kPanelTop, true, 0});
    colourPlaces(panel, text_);
    features_ = FeatureList::parse(record.Vars);
    // The table takes its size from the parsed text and features, so both must be ready by now.
    ticks_.reset(text_.placeCount(), features_.featureCount());
    createPopup();
    clicks_.attach(panel, &text_, [this](int n, QPoint pointer) { clickPlace(n, pointer); });
    panel->setFocus();
}

void FeaturesTask::createPopup() {
    popup_ = new PlacePopup(host().canvas());
    const QFont font = courseFont(kSmallFontPixels);
    int y = kFirstTop;
    int width = 0;
    for (const FeatureList::Group& group : features_.groups) {
        auto* label = new QLabel(group.caption, popup_);
        label->setFont(font);
        // The label takes its size from its text and font here; the height and width read below
        // depend on it.
        label->adjustSize();
        label->move(kItemLeft, y);
        y += label->height();
        width = std::max(width, label->width());
        labels_.append(label);
        for (int f : group.features) {
            const QString& caption = features_.captions[f - 1];
            auto* box = new QCheckBox(caption, popup_);
            box->setFont(font);
            box->setGeometry(kItemLeft, y, tickWidth(caption), box->sizeHint().height());
            y += box->height();
            width = std::max(width, tickWidth(caption));
            // clicked is emitted for a user's press but not for setChecked, so clickPlace can
            // refill the boxes without writing to ticks_.
            connect(box, &QCheckBox::clicked, this, [this, f](bool on) { ticks_.setTick(f, on); });
            // Features are numbered in group order, so appending in this loop puts the box of
            // feature f at index f - 1, as tickBox expects.
            boxes_.append(box);
        }
        y += kGroupGap;
    }
    popup_->setPopupSize(width + kPopupMargin, y + kPopupBottom);
    connect(popup_, &PlacePopup::okClicked, this, [this] { closePopup(); });
}

QCheckBox* FeaturesTask::tickBox(int feature) const {
    return feature >= 1 && feature <= boxes_.size() ? boxes_[feature - 1] : nullptr;
}

QLabel* FeaturesTask::groupLabel(int group) const {
    return group >= 1 && group <= labels_.size() ? labels_[group - 1] : nullptr;
}

void FeaturesTask::clickPlace(int n, QPoint pointer) {
    if (n < 1 || n > ticks_.placeCount() || !popup_) return;
    // The place is made current before the pop-up opens, so that later presses are stored for it.
    ticks_.pick(n);
    for (int f = 1; f <= boxes_.size(); ++f)
        boxes_[f - 1]->setChecked(ticks_.ticked(n, f));
    popup_->openAt(pointer);
}

void FeaturesTask::toggleFeature(int feature) {
    QCheckBox* box = tickBox(feature);
    if (!box || ticks_.current() == 0) return;
    box->setChecked(!box->isChecked());
    // setChecked emits no clicked signal, so the tick has to be stored here.
    ticks_.setTick(feature, box->isChecked());
}

void FeaturesTask::closePopup() {
    if (popup_) popup_->hide();
    host().instructionPanel()->setFocus();
}

int FeaturesTask::GetScore() {
    QStringList placeTexts;
    for (const MarkedPlace& place : text_.places)
        placeTexts.append(place.text);
    PlaceFeatures::Result result = ticks_.grade(features_, placeTexts, record_.Answear);
    // Rows, pairs and lists are shown whole: the panes scroll sideways.
    result.pupil.keepLinesWhole();
    result.key.keepLinesWhole();
    host().showResult(result.pupil, result.key, result.grade);
    return result.grade;
}

void FeaturesTask::Release() {
    clicks_.detach();
    // The labels and boxes are children of the pop-up and die with it, so the lists are emptied
    // first. The QPointer turns null by itself on the delete.
    labels_.clear();
    boxes_.clear();
    delete popup_.data();
    text_ = MarkedText();
    features_ = FeatureList();
    ticks_.reset(0, 0);
    record_ = ExerciseRecord();
    resetInstructionPanel(host().instructionPanel());
}

void FeaturesTask::HideAll() {
    host().instructionPanel()->hide();
    if (popup_) popup_->hide();
}

// The pop-up stays hidden until a place is clicked again.
void FeaturesTask::ShowAll() {
    host().instructionPanel()->show();
}

}  // namespace tavolin
