#pragma once

#include <QList>
#include <QString>

namespace tavolin {

// How a piece of text looks in the result dialog's panes.
enum class RunStyle {
    Normal,           // black
    Wrong,            // red: a wrong part of the pupil's answer
    WrongUnderlined,  // red and underlined
    Missing,          // green: a part of the key the pupil missed
    StruckOut,        // red and struck out: a wrong choice of the pupil
    Heading,          // bold blue: what the lines below it are about
};

struct TextRun {
    QString text;
    RunStyle style = RunStyle::Normal;
    bool operator==(const TextRun&) const = default;
};

// One pane's content, in order; a screen appends each run with its colour.
// Adjacent runs of one style are merged.
class PaneText {
  public:
    void append(const QString& text, RunStyle style = RunStyle::Normal);
    const QList<TextRun>& runs() const { return runs_; }
    QString plainText() const;
    // The text of the runs in `style`, in order, each run on its own.
    QList<QString> textsIn(RunStyle style) const;

    // The lines as the type laid them out (table rows, pairs, lists of
    // features or matches): the pane scrolls sideways rather than breaking
    // a line in two. Other panes wrap at their width.
    void keepLinesWhole() { wholeLines_ = true; }
    bool keepsLinesWhole() const { return wholeLines_; }

  private:
    QList<TextRun> runs_;
    bool wholeLines_ = false;
};

}  // namespace tavolin
