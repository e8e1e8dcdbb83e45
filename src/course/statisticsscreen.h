#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>

#include "course/statisticsmodel.h"
#include "shell/screen.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QScrollBar;

namespace tavolin {

class Picture;

// The statistics of one grammar sub-part, shown inside the course window:
// the list of the sub-part's topics, each marked when the signed-in pupil has
// results in it, and for a double-clicked topic one bar per exercise and per
// control item with its grade, the average of the exercise grades and one
// mark per dictation of the sub-part. Everything is read from the current
// record of the user register and from the exercise and dictation stores.
//
// It borrows the tree's vertical scroll bar for its list and gives it back,
// and reopens the exercise store of the sub-part, when it is deleted.
class StatisticsScreen : public ScreenObject {
    Q_OBJECT

  public:
    // `sectionLabel` is the course window's label that names the topic of a
    // detail; the window has already loaded the list background.
    StatisticsScreen(MainWindow* form, int subPart, QLabel* sectionLabel);
    ~StatisticsScreen() override;

    // Shows the detail of the topic on list line `row`.
    void showDetail(int row);
    // Back from a detail to the list; nothing happens while the list is shown.
    void backToList();

    bool detailShown() const { return detailShown_; }
    int subPart() const { return SubPart; }
    QListWidget* topicList() const { return TopicList; }
    const QList<int>& topicNumbers() const { return TopicNumbers; }
    const QList<Picture*>& exerciseBars() const { return ExerciseBars; }
    const QList<Picture*>& controlBars() const { return ControlBars; }
    const QList<Picture*>& dictationMarks() const { return DictationMarks; }
    Picture* averageImage() const { return AverageImage; }

  private:
    void createTopicList();
    void borrowScrollBar();
    void returnScrollBar();
    void fillTopicList();
    QString registerField(const QChar& kind) const;
    int countItems(int topic, int control);
    int countDictations();
    Picture* bar(const QString& file, const QRect& place);
    void freeDetail();

    int SubPart = 1;
    QLabel* sectionLabel_ = nullptr;
    QListWidget* TopicList = nullptr;
    QList<int> TopicNumbers;
    QList<Picture*> ExerciseBars;
    QList<Picture*> ControlBars;
    QList<Picture*> DictationMarks;
    Picture* AverageImage = nullptr;
    bool detailShown_ = false;
    QList<QMetaObject::Connection> scrollLinks_;
};

}  // namespace tavolin
