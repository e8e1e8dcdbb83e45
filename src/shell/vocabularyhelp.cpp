/*
 * Connects the menus, buttons and help of the screens to the vocabulary program, the shared
 * browser and the help viewer. Both vocabulary actions use a fresh VocabularyLink and hand a
 * failure's reason to one common message routine.
 */
#include "shell/vocabularyhelp.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "platform/helpviewer.h"
#include "platform/vocablink.h"
#include "platform/webview.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"

namespace tavolin {
namespace {

// The pupil gets a short line in the course's words; the reason, for whoever
// looks after the computer, goes to the error output.
void tellVocabularyMissing(const QString& error) {
    // The "%s" keeps percent signs in the error text from being read as format specifiers.
    qWarning("%s", qPrintable(error));
    ShowMsgWnd(vocabularyMissingMessage(VocabularyLink().programFile().isEmpty()),
               QStringLiteral("Анхаралтай!"), 1);
}

}  // namespace

QString vocabularyMissingMessage(bool programMissing) {
    return programMissing ? QStringLiteral("Толи программа олдоогүй.")
                          : QStringLiteral("Толи нээгдэнэгүй.");
}

void ShowVocabulary() {
    QString error;
    if (!VocabularyLink().show(&error)) tellVocabularyMissing(error);
}

QString GetBrowserSelection() {
    // Without a browser the selection is empty, which also greys both menu items.
    WebView* browser = globals().webBrowser;
    return browser ? browser->selectedText() : QString();
}

void ShowHelp(const QString& address) {
    HelpViewer::showHelp(address, mainWindow());
}

void PopupMenu1Popup() {
    MainWindow* form = mainWindow();
    if (!form) return;
    const bool selected = !GetBrowserSelection().isEmpty();
    form->Vocab->setEnabled(selected);
    form->N1->setEnabled(selected);
}

void VocabClick() {
    QString error;
    if (!VocabularyLink().lookUp(GetBrowserSelection(), &error)) tellVocabularyMissing(error);
}

void N1Click() {
    // An empty selection would replace the clipboard with empty text, which the disabled menu item
    // prevents.
    QApplication::clipboard()->setText(GetBrowserSelection());
}

}  // namespace tavolin
