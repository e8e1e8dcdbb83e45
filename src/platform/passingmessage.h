#pragma once

#include <QMessageBox>
#include <QString>

namespace tavolin {

// A message that does not hold the screen up: shown over `owner` without a
// modal loop, gone when the pupil closes it; the screen goes on meanwhile.
// `objectName` lets scripted runs and tests find it; `detail` is the smaller
// text under the message (none when empty).
QMessageBox* showPassingMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                                const QString& text, const QString& objectName,
                                const QString& detail = {});

}  // namespace tavolin
