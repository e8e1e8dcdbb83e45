#pragma once

#include <QString>
#include <QStringList>

namespace tavolin::contentbuild {

// The compiled help file of the program folder, help.chm, made from the
// HTML pages of a help source folder (content/help) with chmcmd. The folder
// holds the project file help.hhp; its [FILES] section lists the pages.
class HelpBook {
  public:
    explicit HelpBook(QString sourceDir);

    // Whether the content folder has help sources at all.
    bool present() const;

    // The pages and style sheets of the sources, relative to the folder,
    // with '/' separators.
    QStringList pages() const;

    // Throws BuildError when chmcmd cannot be found or the project file is
    // missing, so that a build stops before it writes anything.
    void check() const;

    // Compiles into `chmPath` and checks with chmlib that every page can be
    // read back from it. Throws BuildError naming what went wrong.
    void compile(const QString& chmPath) const;

    // The help compiler; empty when it is not installed.
    static QString compiler();

    // Reads one object ("/index.html") of a compiled help file; false when
    // the file cannot be opened or has no such object.
    static bool readObject(const QString& chmPath, const QString& object, QByteArray* content);

  private:
    QString sourceDir_;
};

}  // namespace tavolin::contentbuild
