/*
 * Checks which Qt translation is installed for a list of preferred languages, using the Qt
 * installation's own translation files. The function returns the loaded language, or an empty
 * string if none was found.
 */
#include "platform/qttranslations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLibraryInfo>

#include "support/testfiles.h"

namespace tavolin {
namespace {

QString qtFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

TEST(QtTranslations, TheSystemsLanguageOrElseRussianNeverEnglish) {
    struct Case {
        QStringList languages;
        const char* loaded;
    };
    const Case cases[] = {
        {{"de-DE", "en-US"}, "de"},  {{"en-US", "en"}, "ru"}, {{"C"}, "ru"}, {{}, "ru"},
        {{"xx-YY", "bua-RU"}, "ru"},  // no Qt translation for either
    };
    // All cases install into the same application. The last one must end in Russian, because the
    // check after the loop depends on it.
    for (const Case& c : cases) {
        EXPECT_EQ(installQtTranslations(qApp, c.languages, qtFolder()).toStdString(), c.loaded)
            << c.languages.join(',').toStdString();
    }
    // The one installed last answers first: Qt's buttons now speak Russian.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
}

TEST(QtTranslations, NoTranslationsInstalledLoadsNothing) {
    testutil::TempFolder empty;
    // Even the Russian fallback needs a file in the given folder.
    EXPECT_TRUE(installQtTranslations(qApp, {"ru-RU"}, empty.path()).isEmpty());
}

}  // namespace
}  // namespace tavolin
