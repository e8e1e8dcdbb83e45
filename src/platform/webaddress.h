#pragma once

#include <QString>
#include <QUrl>

namespace tavolin {

// Where a navigation of the web view leads. The course works offline: only
// about:blank and pages of the program folder are shown; every other scheme
// is refused.
struct WebAddress {
    enum class Kind {
        Blank,    // about:blank
        Page,     // an existing file of the program folder
        Missing,  // a file address that leads to no file of the program folder
        Refused,  // http, https, mailto, ...: never followed
    };
    Kind kind = Kind::Blank;
    QUrl url;          // the address as the view reports it (file:// for files)
    QString file;      // the page's absolute file name (Kind::Page)
    QString fragment;  // the anchor after '#', empty when none
    QString given;     // the address as it was given
    QString problem;   // why the page cannot be shown (Missing, Refused)
};

// Resolves an address of the course: "about:blank", "file://" URLs, or paths
// such as "./data/theory/1_1.htm", ".\data\x.htm", "\data\x.htm" or an
// absolute path in the program folder, with an optional "#anchor". Paths are
// matched without regard to letter case (see ContentPaths). A relative
// address is taken relative to the folder of `fromPage` (the page holding the
// link) or, when that is empty, to the program folder; a bare "#anchor" stays
// on `fromPage`.
WebAddress resolveWebAddress(const QString& address, const QString& fromPage = {});

// The address text of a link as it was written in the page. QUrl escapes the
// backslashes course pages use in their links; this undoes that.
QString linkAddress(const QUrl& link);

}  // namespace tavolin
