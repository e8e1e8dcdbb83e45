#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "conversion.h"
#include "platform/storefile.h"
#include "storeschema.h"

namespace tavolin::import {

// How far a long import is: a step with a number of units to go.
class ImportProgress {
  public:
    virtual ~ImportProgress() = default;
    virtual void progress(const QString& step, qint64 done, qint64 total) = 0;
    virtual void finished(const QString& step, qint64 total) = 0;
};

struct ImportSummary {
    struct Table {
        QString store;
        QString table;
        int records = 0;
    };
    QVector<Table> tables;     // the converted tables
    QStringList copiedStores;  // stores already SQLite, copied as they are
    int pupils = 0;
    int dictations = 0;
    int exercises = 0;
    int files = 0;          // files copied besides the converted stores
    QString registerPlace;  // where the register went when not into NEW

    QString text(const QString& newFolder) const;
};

// Makes NEW, which must not exist or be an empty folder, a program folder
// holding everything OLD holds, with OLD's Jet stores (data/ex, data/dict,
// data/usr) converted into the program's SQLite stores and the passwords of
// the register replaced by their hashes. OLD is only read. NEW is built
// under a temporary name beside it and renamed only when complete, so it is
// either whole or absent.
class CourseImport {
  public:
    CourseImport(const QString& oldFolder, const QString& newFolder,
                 ImportProgress* progress = nullptr);

    // The register goes onto the PostgreSQL server at `uri` (usable, see
    // RegisterLocation::choose), whose register must hold no pupils yet,
    // instead of into NEW.
    void setRegisterServer(const QString& uri) { serverUri_ = uri; }
    // The register goes into the data folder `folder` (made when missing),
    // where the program opens it with --data, instead of into NEW.
    void setDataFolder(const QString& folder) { dataFolder_ = folder; }

    // The whole import; the exit status (ExitStatus).
    int run();
    const ImportFailure& failure() const { return failure_; }
    const ImportSummary& summary() const { return summary_; }

    // The steps of run(), in order (the benchmark times them apart). Each
    // returns false with failure() set.
    bool checkFolders();
    bool convertStores();  // reads and converts every Jet store, passwords still plain
    bool hashPasswords();
    bool writeCourse();  // copies, writes the stores, renames into place
    // Asks every running import to stop at its next step, leaving no NEW
    // behind; safe to call from a signal handler.
    static void requestStop();

    // A converted table by its name ("usr1"); null before convertStores().
    const StoreTable* convertedTable(const QString& name) const;

  private:
    struct Store {
        QString role;  // "data/ex", as the course names it
        QString path;  // relative to OLD, spelled as OLD spells it
        StoreFileKind kind = StoreFileKind::Missing;
        QVector<StoreTable> tables;
    };

    bool findStore(Store* store);
    bool convertStore(Store* store);
    bool checkRegister(const Store& store);
    bool fail(int status, const QString& message);
    bool stopped();
    void step(const QString& name, qint64 done, qint64 total);
    void stepDone(const QString& name, qint64 total);
    bool copyFiles(const QString& into);
    bool writeStores(const QString& into);
    bool registerElsewhere() const { return !serverUri_.isEmpty() || !dataFolder_.isEmpty(); }
    const Store& registerStore() const { return stores_.last(); }
    bool checkServer();
    bool checkDataFolder();
    bool writeRegisterBeside(const QString& file);
    bool writeOnServer();
    bool publishRegister(const QString& written);

    QString old_;
    QString new_;
    QString serverUri_;
    QString dataFolder_;
    QString registerFile_;  // the register's place in the data folder
    ImportProgress* progress_;
    QVector<Store> stores_;
    ImportFailure failure_;
    ImportSummary summary_;
};

}  // namespace tavolin::import
