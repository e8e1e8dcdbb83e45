/*
 * Installs the first Qt translation that loads from an ordered list of language codes. The list is
 * built first, without English, C or repeats, and Russian goes last unless it is already there.
 * Each code is then tried in turn, and the first success ends the search.
 */
#include "platform/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tavolin {

QString installQtTranslations(QCoreApplication* app, const QStringList& languages,
                              const QString& folder) {
    QStringList tried;
    for (const QString& language : languages) {
        // The country is cut off, so de_AT followed by de_DE gives a single attempt with de.
        const QString code = QLocale(language).name().section(QLatin1Char('_'), 0, 0);
        if (code.isEmpty() || code == QLatin1String("en") || code == QLatin1String("C") ||
            tried.contains(code)) {
            continue;
        }
        tried << code;
    }
    if (!tried.contains(QLatin1String("ru"))) tried << QStringLiteral("ru");
    for (const QString& code : tried) {
        auto* translator = new QTranslator(app);
        if (translator->load(QStringLiteral("qtbase_") + code, folder)) {
            QCoreApplication::installTranslator(translator);
            return code;
        }
        // The application, as parent, would otherwise keep the failed translator until it exits.
        delete translator;
    }
    return {};
}

QString installQtTranslations(QCoreApplication* app) {
    return installQtTranslations(app, QLocale::system().uiLanguages(),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace tavolin
