#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

namespace tavolin::e2e {

// One run of the real program on the sample course, driven by a script.
// Files named in the script are written into outputDir(). The run has a
// program folder of its own: the sample course's files are linked into it,
// and the user register is a copy, so runs never see each other's pupils.
class ScriptedRun {
  public:
    ScriptedRun();

    // Runs `script` (lines joined by newlines); returns the exit status.
    int run(const QString& script);

    QString outputDir() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
    QString errorOutput() const { return stderr_; }
    QString programFolder() const { return file(QStringLiteral("course")); }

    // The widgets listed by a `dump` of this run.
    QJsonArray dump(const QString& name) const;
    // The first widget of the dump with that object name (empty when none).
    static QJsonObject find(const QJsonArray& widgets, const QString& objectName);

  private:
    void makeProgramFolder();

    QTemporaryDir dir_;
    QString stderr_;
};

}  // namespace tavolin::e2e
