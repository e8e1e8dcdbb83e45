#pragma once

#include <QString>

namespace tavolin {

// Brings up the vocabulary program (the vocabulary buttons of every screen).
void ShowVocabulary();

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
