#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "exercises/resultpanes.h"

namespace tavolin {

// The features of a features exercise's Vars text: a line holding "#"
// opens a group (its caption is the line from its second character on),
// each following line holding "&" adds a feature to that group (caption
// likewise). Features are numbered 1, 2, 3 ... over all groups in order.
// Features before the first group go to a group without caption.
struct FeatureList {
    struct Group {
        QString caption;
        QList<int> features;  // feature numbers, 1-based, in order
    };
    QList<Group> groups;
    QStringList captions;  // feature k at index k - 1

    static FeatureList parse(const QString& vars);
    int featureCount() const { return int(captions.size()); }
    // The group (1-based) feature k belongs to, or 0.
    int groupOf(int feature) const;
};

// The pupil's ticks at the places, without a screen, and the check of every
// place's ticks against the key: one Answear line per place, in place
// order, listing the numbers of the features that apply, ended by ";".
class PlaceFeatures {
  public:
    void reset(int places, int features);
    int placeCount() const { return int(ticks_.size()); }
    int featureCount() const { return features_; }

    int current() const { return current_; }  // 0: none
    void pick(int place);
    // Ticks feature k for the current place, or clears it.
    void setTick(int feature, bool ticked);
    bool ticked(int place, int feature) const;

    // The features the key line of each place marks: numbers before the
    // line's ";" (or its end); numbers that name no feature are left out.
    static QList<QList<bool>> keyMarks(const QString& answear, int places, int features);

    struct Result {
        PaneText pupil;
        PaneText key;
        int grade = 5;
    };
    // For each place its text, then per group the caption (green) and the
    // features: a ticked one the key does not mark is struck out, a marked
    // one the pupil left out is added in green, "        ---" when the
    // group has neither ticks nor missed features. The key pane lists what
    // the key marks in the same layout.
    Result grade(const FeatureList& list, const QStringList& placeTexts,
                 const QString& answear) const;

  private:
    QList<QList<bool>> ticks_;
    int features_ = 0;
    int current_ = 0;
};

}  // namespace tavolin
