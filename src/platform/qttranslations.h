#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace tavolin {

// Qt's own texts (the buttons of standard dialogs, the print, save and open
// file dialogs) in the system's language, or in Russian when the system
// speaks English or a language Qt has no translation for: the course itself
// speaks Buryat and Russian, never English.
//
// `languages` are the system's in order of preference (QLocale's
// uiLanguages); `folder` holds Qt's .qm files. Returns the language loaded
// ("ru", "de", ...), empty when none could be (no translations installed).
QString installQtTranslations(QCoreApplication* app, const QStringList& languages,
                              const QString& folder);
// The same for the system's languages and Qt's own translations folder.
QString installQtTranslations(QCoreApplication* app);

}  // namespace tavolin
