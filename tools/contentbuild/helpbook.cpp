/*
 * Compiles a folder of help pages into one CHM file by running chmcmd on a temporary copy, then
 * proves with chmlib that the result is usable. compile() drives the rest: check() stops early
 * when a tool or the project file is missing, copyTree() fills the work folder, and readObject()
 * looks up what pages() lists before the target is replaced. The object keeps nothing but the
 * source folder path, so pages() scans the disk anew on each call. Failures while compiling leave
 * as BuildError, with the compiler's own output where there is some.
 */
#include "helpbook.h"

#include <chm_lib.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

#include "contentbuilder.h"

namespace tavolin::contentbuild {

namespace {

const QString kProject = QStringLiteral("help.hhp");
// compile() looks for the result under this name, so a project that names another output is
// reported as not compiled.
const QString kCompiled = QStringLiteral("help.chm");  // "Compiled file" of the project

// The suffix is lower-cased first, so "Index.HTML" counts as a page. Images and the project file
// do not, so compile() never demands to find them in the result.
bool isPage(const QString& file) {
    const QString ext = QFileInfo(file).suffix().toLower();
    return ext == QLatin1String("html") || ext == QLatin1String("htm") ||
           ext == QLatin1String("css");
}

// Relative paths are kept, so links between pages still hold in the copy. Folders are made as
// files need them; an empty one is not copied.
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            throw BuildError(QStringLiteral("cannot copy %1 for the help compiler").arg(file));
    }
}

}  // namespace

HelpBook::HelpBook(QString sourceDir) : sourceDir_(std::move(sourceDir)) {}

bool HelpBook::present() const {
    return QFileInfo(sourceDir_).isDir();
}

QStringList HelpBook::pages() const {
    QStringList found;
    QDirIterator it(sourceDir_, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (isPage(file)) found.append(QDir(sourceDir_).relativeFilePath(file));
    }
    // The directory iterator promises no order; sorting makes the first missing page reported the
    // same on each run.
    std::sort(found.begin(), found.end());
    return found;
}

QString HelpBook::compiler() {
    return QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
}

void HelpBook::check() const {
    if (compiler().isEmpty()) {
        throw BuildError(
            QStringLiteral("the help compiler chmcmd is not installed (Debian package fp-utils); "
                           "it is needed to make help.chm from %1")
                .arg(sourceDir_));
    }
    if (!QFileInfo::exists(sourceDir_ + QLatin1Char('/') + kProject)) {
        throw BuildError(QStringLiteral("the help sources %1 have no project file %2")
                             .arg(sourceDir_, kProject));
    }
}

void HelpBook::compile(const QString& chmPath) const {
    check();
    QTemporaryDir work;
    if (!work.isValid())
        throw BuildError(QStringLiteral("cannot make a folder for the help compiler"));
    // chmcmd writes beside the project file, so it runs in a copy and the sources stay untouched.
    // The folder is removed when `work` goes out of scope, also after a throw.
    copyTree(sourceDir_, work.path());
    QProcess chmcmd;
    chmcmd.setWorkingDirectory(work.path());
    chmcmd.setProcessChannelMode(QProcess::MergedChannels);
    chmcmd.start(compiler(), {kProject});
    const bool finished = chmcmd.waitForFinished(60000);
    const QString said = QString::fromLocal8Bit(chmcmd.readAll()).trimmed();
    const QString made = work.path() + QLatin1Char('/') + kCompiled;
    // chmcmd may answer 0 without writing anything, or leave a broken file
    // behind when it fails, so the result is read back before it is used.
    if (!finished || chmcmd.exitStatus() != QProcess::NormalExit || chmcmd.exitCode() != 0 ||
        !QFileInfo::exists(made)) {
        // After a timeout of 60 seconds the process is still running and has to be ended; for one
        // that has already exited this does nothing.
        chmcmd.kill();
        throw BuildError(
            QStringLiteral("chmcmd could not compile %1/%2: %3").arg(sourceDir_, kProject, said));
    }
    for (const QString& page : pages()) {
        if (!readObject(made, QLatin1Char('/') + page, nullptr)) {
            throw BuildError(
                QStringLiteral("help.chm made by chmcmd lacks the page %1 (is it listed in %2?)")
                    .arg(page, kProject));
        }
    }
    QDir().mkpath(QFileInfo(chmPath).absolutePath());
    // QFile::copy refuses to overwrite, so an older help file has to go first. This happens only
    // after each page was found, so a failed compile leaves the old file in place.
    QFile::remove(chmPath);
    if (!QFile::copy(made, chmPath))
        throw BuildError(QStringLiteral("cannot write %1").arg(chmPath));
}

// With a null `content` only the presence of the object is tested, which is how compile() uses it.
// A read shorter than the object's stated length counts as failure, and the file is closed on each
// path once it has been opened.
bool HelpBook::readObject(const QString& chmPath, const QString& object, QByteArray* content) {
    chmFile* file = chm_open(QFile::encodeName(chmPath).constData());
    if (file == nullptr) return false;
    chmUnitInfo unit{};
    const QByteArray name = object.toUtf8();
    bool ok = chm_resolve_object(file, name.constData(), &unit) == CHM_RESOLVE_SUCCESS;
    if (ok && content != nullptr) {
        content->resize(static_cast<qsizetype>(unit.length));
        const LONGINT64 got =
            chm_retrieve_object(file, &unit, reinterpret_cast<unsigned char*>(content->data()), 0,
                                static_cast<LONGINT64>(unit.length));
        ok = got == static_cast<LONGINT64>(unit.length);
    }
    chm_close(file);
    return ok;
}

}  // namespace tavolin::contentbuild
