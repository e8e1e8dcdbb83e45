#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "exercises/basetask.h"
#include "exercises/exerciserecord.h"
#include "exercises/features/featureplaces.h"
#include "exercises/markedplaces.h"
#include "exercises/placepopup.h"

class QCheckBox;
class QLabel;

namespace tavolin {

// The features exercise on screen (exType 16): a text with numbered blue
// places in the panel; a click on a place opens a small pop-up with tick
// boxes grouped under captions, and the pupil ticks every feature of that
// place. The check compares every place's ticks with the key's.
class FeaturesTask : public QObject, public BaseTask {
  public:
    explicit FeaturesTask(TaskHost& host) : BaseTask(host) {}
    ~FeaturesTask() override;

    void Build(const ExerciseRecord& record) override;
    void Release() override;
    int GetScore() override;
    void HideAll() override;
    void ShowAll() override;

    const MarkedText& markedText() const { return text_; }
    const FeatureList& features() const { return features_; }
    const PlaceFeatures& ticks() const { return ticks_; }
    PlacePopup* popup() const { return popup_; }
    QCheckBox* tickBox(int feature) const;
    QLabel* groupLabel(int group) const;

    // What a click on place n with the pointer at `pointer` (canvas
    // coordinates) does, and a press on the tick box of `feature`.
    void clickPlace(int n, QPoint pointer);
    void toggleFeature(int feature);

  private:
    void createPopup();
    void closePopup();

    ExerciseRecord record_;
    MarkedText text_;
    FeatureList features_;
    PlaceFeatures ticks_;
    PlaceClicks clicks_;
    QPointer<PlacePopup> popup_;
    QList<QLabel*> labels_;
    QList<QCheckBox*> boxes_;
};

}  // namespace tavolin
