/*
 * Creates a message box on the heap and returns it while it is still open.
 */
#include "platform/passingmessage.h"

namespace tavolin {

QMessageBox* showPassingMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                                const QString& text, const QString& objectName,
                                const QString& detail) {
    auto* box = new QMessageBox(icon, caption, text, QMessageBox::Ok, owner);
    box->setObjectName(objectName);
    if (!detail.isEmpty()) box->setInformativeText(detail);
    // Closing deletes the box, so a caller that keeps the pointer should guard it with QPointer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    return box;
}

}  // namespace tavolin
