#pragma once

#include <QString>

namespace tavolin {

// Brings up the vocabulary program (the vocabulary buttons of every screen).
// When it cannot, the message window says so in one short line.
void ShowVocabulary();
// That line: the program is not in the program folder, or it would not start.
QString vocabularyMissingMessage(bool programMissing);

// The text selected in the shared web browser's page; empty when none.
QString GetBrowserSelection();

// Opens a page of the help file, e.g. "./help.chm::/guide/ps.html".
void ShowHelp(const QString& address);

// The pop-up menu of the main window, the web browser and the exercise text:
// looks the selection up in the vocabulary program, or copies it.
void PopupMenu1Popup();
void VocabClick();
void N1Click();

}  // namespace tavolin
