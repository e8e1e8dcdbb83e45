#pragma once

#include <QString>
#include <optional>

namespace tavolin {

// Where the files the program writes live: the register (data/usr), the games'
// and the picture quiz's result tables, the family trees and their pictures.
// A portable course folder is its own data folder; an installed, read-only
// course writes into a data folder apart, laid out like the course folder.
// A file the course ships (a pre-filled res.txt, the sample trees) is read
// from the course folder until the program writes its own (forReading); a
// store or table the program updates in place is copied first (forStore).
class DataFolder {
  public:
    // `given` is the folder as it was set (an option, the environment or the
    // default), used in messages; `courseFolder` is the program folder.
    DataFolder(const QString& courseFolder, const QString& given);

    QString folder() const { return folder_; }
    QString given() const { return given_; }
    QString courseFolder() const { return course_; }
    // The data folder is not the course folder itself.
    bool apart() const { return folder_ != course_; }

    // An existing file: the data folder's copy when there is one, else the
    // course's. `coursePath` is spelled as the course spells paths (see
    // ContentPaths), or is an absolute path in the course or data folder.
    std::optional<QString> forReading(const QString& coursePath, QString* error = nullptr) const;

    // The place a write of `coursePath` goes: in the data folder, its
    // folders made. nullopt and a message naming the data folder as it was
    // set when that folder cannot be written.
    std::optional<QString> forWriting(const QString& coursePath, QString* error = nullptr) const;

    // A folder of the data folder that the program writes files into (the
    // pupils' family trees), made when missing.
    std::optional<QString> folderForWriting(const QString& coursePath,
                                            QString* error = nullptr) const;

    // A store the program opens for reading and writing (the register): its
    // data folder copy, which is first copied from the course when only the
    // course has one. When no copy can be made there, the course's own file
    // (read-only then) and `error` says why.
    std::optional<QString> forStore(const QString& coursePath, QString* error = nullptr) const;

    // A data folder apart that exists but that this account may not read.
    bool unreadable() const;

    // The messages for a data folder that cannot be written or read.
    QString notWritable() const;
    QString notReadable() const;

    // The data folder of this run, set once at start; by default the current
    // program folder.
    static void setCurrent(const DataFolder& folder);
    static const DataFolder& current();

  private:
    std::optional<QString> relativePath(const QString& coursePath, QString* error) const;
    std::optional<QString> placeInData(const QString& relative, QString* error) const;
    bool madeWritable(const QString& folder, QString* error) const;

    QString course_;
    QString folder_;
    QString given_;
};

// The course folder of an installed program: `executableFolder` when it holds
// `marker` (data/, or vocdata/ for the vocabulary program), else the course
// installed beside it (../../share/tavolin from /usr/lib/tavolin); empty when
// neither holds it.
QString courseFolderBeside(const QString& executableFolder,
                           const QString& marker = QStringLiteral("data"));

// The data folder a run uses: `option` (--data), else TAVOLIN_DATA, else the
// course folder when the program may write there, else `sharedFolder`, the
// folder every account of the computer shares.
QString chooseDataFolder(const QString& option, const QString& courseFolder,
                         const QString& sharedFolder);

// The shared folder of an installed course (/var/lib/tavolin unless the
// build chose another).
QString sharedDataFolder();

}  // namespace tavolin
