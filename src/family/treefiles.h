#pragma once

#include "family/personrecord.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tavolin {
class ContentPaths;
}

namespace tavolin::family {

// The records of a saved tree: record i of the tree file belongs to record i
// of the detail file.
struct TreeFileContents {
    std::vector<PersonRecord> persons;
    std::vector<PersonDetails> details;
};

// A tree saved under the base name B is the pair B + "1.chr" and B + "2.chp".
QString treeFileName(const QString& base);
QString detailFileName(const QString& base);
// The detail file of a chosen tree file: the character before the last four
// becomes '2' and the last one 'p' (tree1.chr pairs with tree2.chp). Empty
// when the file name is shorter than five characters.
QString detailFileFor(const QString& treeFile);

// Reads a tree file pair. A tree file with a partial record or more than 50
// records (a file longer than that is not read), a detail file shorter than its tree file, a file
// that cannot be read, or a damaged record (a generation beyond 50 either way, a picture placed or
// sized beyond 16777215) gives nullopt and a message naming the file.
std::optional<TreeFileContents> readTreeFiles(const QString& treeFile, QString* error);

// Writes the pair as one change (see FileChange): killed at any moment, the
// program leaves the old pair or the new one, never one file of each; on
// failure the old pair stays as it was. Two programs writing the same name
// take turns (a lock file beside, base + ".lock"); one that waits more than a
// few seconds gives up with a message. An interrupted change of the name is
// finished or undone first.
bool writeTreeFiles(const QString& base, const TreeFileContents& contents, QString* error);

// Finishes or undoes an interrupted save of the tree whose tree file is
// given (its record lies beside, base + ".tree-change"); true when none is
// left. The change may have named pictures in `catalogue` (the local user
// catalogue; empty: the pair only). recoverFolder does so for every tree of
// a folder, skipping the ones another program is saving.
bool recoverTree(const QString& treeFile, QString* error, const QString& catalogue = {});
void recoverFolder(const QString& folder, const QString& catalogue = {});
// The user catalogue's folder on this computer.
QString localCatalogue(const QString& familyFolder, const ContentPaths& paths);

// Where the family section keeps its pictures and saves, after the family
// folder (itself the program folder followed by "\Data").
QString familyFolderOf(const QString& programFolder);
QString savesFolder(const QString& familyFolder);
QString userCatalogue(const QString& familyFolder);

// The file on this computer that a stored picture path names: a path under
// the family folder (or a path of another computer with its "\design\" part,
// as in trees saved elsewhere) is looked for in the family folder without
// regard to case; any other absolute path is taken as it stands. Empty when
// there is no such file.
QString localPictureFile(const QString& photoPath, const QString& familyFolder,
                         const ContentPaths& paths);

// The stored path of a picture after a save under `base` as person
// `position`: stock pictures and pictures already in the user catalogue keep
// their path; any other picture gets catalogue + base name + position + ".jpg".
QString savedPicturePath(const QString& photoPath, const QString& familyFolder, const QString& base,
                         int position);

// Saves a tree: pictures that are not stock or catalogued yet are copied into
// the user catalogue and the pair is written, all as one change, under the
// name's lock as writeTreeFiles. `contents` holds the records as they stand
// (details with their places already filled); on success its picture paths
// are the saved ones. On failure nothing is written, neither the pair nor a
// catalogue picture, and `contents` is unchanged.
bool saveTree(const QString& base, const QString& familyFolder, const ContentPaths& paths,
              TreeFileContents& contents, QString* error);

// Opens a tree for the screen: an interrupted save of it is finished or
// undone, the pair is read and every picture must be found; nullopt and a
// message otherwise.
std::optional<TreeFileContents> openTree(const QString& treeFile, const QString& familyFolder,
                                         const ContentPaths& paths, QString* error);

}  // namespace tavolin::family
