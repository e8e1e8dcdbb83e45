/*
 * Collects a pane's text as styled runs and gives it back either joined or picked by style.
 */
#include "exercises/resultpanes.h"

namespace tavolin {

void PaneText::append(const QString& text, RunStyle style) {
    // An empty text adds no run, so it cannot keep two runs of one style apart.
    if (text.isEmpty()) return;
    if (!runs_.isEmpty() && runs_.last().style == style)
        runs_.last().text += text;
    else
        runs_.append({text, style});
}

QString PaneText::plainText() const {
    QString all;
    for (const TextRun& run : runs_)
        all += run.text;
    return all;
}

QList<QString> PaneText::textsIn(RunStyle style) const {
    QList<QString> texts;
    for (const TextRun& run : runs_) {
        if (run.style == style) texts.append(run.text);
    }
    return texts;
}

}  // namespace tavolin
