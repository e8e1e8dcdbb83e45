#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "exercises/basetask.h"
#include "exercises/exerciserecord.h"
#include "exercises/markedplaces.h"
#include "exercises/placepopup.h"

class QButtonGroup;
class QRadioButton;
class QTextEdit;

namespace tavolin {

// The choice exercise on screen (exType 5): a text with numbered blue
// places in the panel; a click on a place opens a small pop-up with the
// options as radio buttons, and the option pressed is given to that place.
// Below the text a summary lists each option with the numbers of its
// places. The check wants each place's option to be the key's.
class ChoiceTask : public QObject, public BaseTask {
  public:
    explicit ChoiceTask(TaskHost& host) : BaseTask(host) {}
    ~ChoiceTask() override;

    void Build(const ExerciseRecord& record) override;
    void Release() override;
    int GetScore() override;
    void HideAll() override;
    void ShowAll() override;

    const MarkedText& markedText() const { return text_; }
    const PlaceChoices& choices() const { return choices_; }
    const QStringList& captions() const { return options_.captions; }
    QTextEdit* summary() const { return summary_; }
    PlacePopup* popup() const { return popup_; }
    QRadioButton* optionButton(int k) const;

    // What a click on place n with the pointer at `pointer` (canvas
    // coordinates) does, and a press on option button k in the pop-up.
    void clickPlace(int n, QPoint pointer);
    void chooseOption(int k);

  private:
    void createSummary();
    void createPopup();
    void showSummary(const QStringList& lines);
    void closePopup();

    ExerciseRecord record_;
    MarkedText text_;
    ChoiceOptions options_;
    PlaceChoices choices_;
    PlaceClicks clicks_;
    QPointer<QTextEdit> summary_;
    QPointer<PlacePopup> popup_;
    QPointer<QButtonGroup> group_;
    QList<QRadioButton*> buttons_;
};

}  // namespace tavolin
