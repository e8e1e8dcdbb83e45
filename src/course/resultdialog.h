#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QTextEdit;

namespace tavolin {

class Picture;
class PictureButton;
struct Verdict;

// The result dialog: the pupil's answer (left pane), the key (right pane),
// the verdict text and, after a control test, the grade picture. Created
// once at start; every check fills it, shows it and it clears itself when
// closed. The newest dialog is the one resultDialog() returns.
class ResultDialog : public QDialog {
    Q_OBJECT

  public:
    // `canvas` is the 800 x 600 area the dialog is centred on.
    explicit ResultDialog(QWidget* canvas);
    ~ResultDialog() override;

    // Empties both panes and the verdict and hides the grade picture.
    void Clear();

    // Enabled panes can be scrolled and selected; disabled ones only show
    // their text and let the dialog be dragged by them. Never editable.
    void setPanesEnabled(bool enabled);

    // The verdict text at `left` (top stays 40) in a bold font of
    // `pointSize` points; the label takes the size of its text.
    void setVerdict(const QString& text, int left, int pointSize);
    void setVerdictText(const QString& text);
    void showVerdict(const Verdict& verdict);

    // Shows "./images/viewres/" + grade + ".bmp" (the control-test summary).
    void showGradePicture(int grade);

    // Centres the dialog on the canvas and runs it modally.
    int showModal();
    // Centres it and shows it without waiting (the control-test summary).
    void showModeless();

    Picture* Image1;
    QLabel* StaticText1;
    QTextEdit* TntRichEdit1;
    QTextEdit* TntRichEdit2;
    PictureButton* btn;
    Picture* gradePicture;

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    QTextEdit* createPane(const char* name, int left);
    void createButton();
    void centreOnCanvas();

    QWidget* canvas_;
};

// The result dialog of the run (the newest one created, or one built now from
// the factory the program gives at start); null when none.
ResultDialog* resultDialog();
void setResultDialogFactory(std::function<ResultDialog*()> factory);

}  // namespace tavolin
