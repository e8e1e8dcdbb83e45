// A tree save is one change of the pair and its catalogue pictures: stopped
// after any of its steps, the next open finds the old tree or the new one,
// whole, never one file of each; a failed save leaves every old file.

#include "family/filechange.h"
#include "family/treefiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include "family/familytree.h"
#include "platform/contentpaths.h"
#include "support/testfiles.h"

using namespace tavolin::family;
using tavolin::ContentPaths;
using tavolin::testutil::TempFolder;

namespace {

struct Interrupted {
    int step;
};

QByteArray readFile(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

class TreeSaveChangeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        family = familyFolderOf(program.path());
        for (const char* stock : {"1", "2", "3", "4", "6"}) {
            program.write(QString("Data/design/Episode V/%1.gif").arg(stock), "GIF89a");
        }
        saves = program.mkdir("Data/DB/Saves");
        base = saves + "/tree";
        catalogued = program.path() + "/Data/design/Episode V/User Catalogue/tree2.jpg";
    }
    void TearDown() override { FileChange::setStepHook({}); }

    // The first person and his wife with a picture of her own; `sons` sons
    // after them.
    TreeFileContents treeWith(const QString& wifePicture, int sons) {
        FamilyTree tree;
        NewPerson first{QString::fromUtf8("Баир"), "1950", "", std::nullopt, false, {}};
        EXPECT_EQ(tree.AddPerson(first, 0, family), AddRefusal::None);
        NewPerson wife{QString::fromUtf8("Сэсэг"), "1952", "", Relation::Wife, true, wifePicture};
        EXPECT_EQ(tree.AddPerson(wife, 1, family), AddRefusal::None);
        for (int i = 0; i < sons; ++i) {
            NewPerson son{QString::fromUtf8("Булат"), "1975", "", Relation::Son, false, {}};
            EXPECT_EQ(tree.AddPerson(son, 1, family), AddRefusal::None);
        }
        TreeFileContents contents;
        for (int i = 1; i <= tree.personCount(); ++i) {
            contents.persons.push_back(tree.person(i));
            PersonDetails details = tree.details(i);
            details.top = details.left = 10 * i;
            details.width = details.height = 100;
            contents.details.push_back(details);
        }
        return contents;
    }

    struct Saved {
        QByteArray tree, details, picture;
        bool operator==(const Saved&) const = default;
    };
    Saved onDisk() {
        return {readFile(base + "1.chr"), readFile(base + "2.chp"), readFile(catalogued)};
    }
    // What is left beside the files once a change is over: nothing.
    QStringList leftBeside() {
        QStringList left;
        for (const QString& folder : {saves, QFileInfo(catalogued).absolutePath()}) {
            for (const QString& name : QDir(folder).entryList(QDir::Files)) {
                if (name.endsWith(".new") || name.endsWith(".tree-change") ||
                    name.endsWith(".lock")) {
                    left << name;
                }
            }
        }
        return left;
    }

    TempFolder program;
    TempFolder pupil;
    ContentPaths paths{program.path()};
    QString family;
    QString saves;
    QString base;
    QString catalogued;
};

TEST_F(TreeSaveChangeTest, StoppedAfterAnyStepTheNextOpenFindsTheOldTreeOrTheNewOneWhole) {
    const QString oldPicture = pupil.write("old.png", "old picture");
    const QString newPicture = pupil.write("new.png", "new picture");
    QString error;
    TreeFileContents old = treeWith(oldPicture, 1);
    ASSERT_TRUE(saveTree(base, family, paths, old, &error)) << error.toStdString();
    const Saved before = onDisk();
    ASSERT_EQ(before.picture, "old picture");
    // The new tree: more persons, and the wife's picture replaced (the
    // catalogue copy of the same name is rewritten).
    const TreeFileContents grown = treeWith(newPicture, 3);
    // A whole save of the grown tree, its steps counted, then back to the
    // old one: what each looks like on disk.
    int steps = 0;
    FileChange::setStepHook([&](int step) { steps = std::max(steps, step); });
    TreeFileContents whole = grown;
    ASSERT_TRUE(saveTree(base, family, paths, whole, &error));
    FileChange::setStepHook({});
    const Saved after = onDisk();
    ASSERT_EQ(after.picture, "new picture");
    TreeFileContents back = treeWith(oldPicture, 1);
    ASSERT_TRUE(saveTree(base, family, paths, back, &error));
    ASSERT_EQ(onDisk(), before);
    ASSERT_EQ(steps, 9);  // record, three new files, record, three renames, record gone

    bool sawOld = false;
    bool sawNew = false;
    for (int stop = 1; stop <= steps; ++stop) {
        FileChange::setStepHook([stop](int step) {
            if (step == stop) throw Interrupted{step};
        });
        TreeFileContents attempt = grown;
        EXPECT_THROW(saveTree(base, family, paths, attempt, &error), Interrupted);
        FileChange::setStepHook({});
        const auto opened = openTree(base + "1.chr", family, paths, &error);
        ASSERT_TRUE(opened) << "stopped after step " << stop << ": " << error.toStdString();
        const Saved found = onDisk();
        EXPECT_TRUE(found == before || found == after) << "stopped after step " << stop;
        sawOld = sawOld || found == before;
        sawNew = sawNew || found == after;
        EXPECT_EQ(leftBeside(), QStringList()) << "stopped after step " << stop;
        // Back to the old tree for the next stop.
        TreeFileContents reset = treeWith(oldPicture, 1);
        ASSERT_TRUE(saveTree(base, family, paths, reset, &error));
    }
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
}

// A save that fails on its way (the folder of the pair cannot take the new
// files) leaves the old pair and the old catalogue picture.
TEST_F(TreeSaveChangeTest, AFailedSaveChangesNothingOfTheOldTreeNorItsCataloguePicture) {
    const QString oldPicture = pupil.write("old.png", "old picture");
    QString error;
    TreeFileContents old = treeWith(oldPicture, 1);
    ASSERT_TRUE(saveTree(base, family, paths, old, &error));
    const Saved before = onDisk();

    // The detail file's new file cannot be made: a folder stands in its way.
    ASSERT_TRUE(QDir().mkpath(FileChange::besideFile(base + "2.chp")));
    TreeFileContents grown = treeWith(pupil.write("new.png", "new picture"), 2);
    const TreeFileContents asItWas = grown;
    EXPECT_FALSE(saveTree(base, family, paths, grown, &error));
    EXPECT_TRUE(error.contains("tree2.chp")) << error.toStdString();
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(grown.details, asItWas.details);
    QDir().rmdir(FileChange::besideFile(base + "2.chp"));
    EXPECT_EQ(leftBeside(), QStringList());
}

// A record of a change that was stopped before its files were whole undoes
// it; a record that says the change was made finishes it, also when the
// program that made it is gone and its lock is left.
TEST_F(TreeSaveChangeTest, RecordsLeftByAKilledProgramAreFinishedOrUndone) {
    QString error;
    TreeFileContents old = treeWith(pupil.write("old.png", "old picture"), 1);
    ASSERT_TRUE(saveTree(base, family, paths, old, &error));
    const Saved before = onDisk();
    const QString record = base + ".tree-change";
    const QString names = base + "1.chr\n" + base + "2.chp\n";

    program.write("Data/DB/Saves/tree.tree-change", "prepare\n" + names.toUtf8());
    program.write("Data/DB/Saves/tree1.chr.new", "half");
    recoverFolder(saves);
    EXPECT_EQ(onDisk(), before);
    EXPECT_FALSE(QFileInfo::exists(record));
    EXPECT_FALSE(QFileInfo::exists(base + "1.chr.new"));

    // Made: the tree file is in place, the detail file still beside.
    TreeFileContents grown = treeWith(pupil.write("new.png", "new"), 2);
    const QByteArray newDetails = [&] {
        QByteArray bytes;
        for (const auto& d : grown.details) {
            const auto packed = d.pack();
            bytes.append(reinterpret_cast<const char*>(packed.data()), PersonDetails::kSize);
        }
        return bytes;
    }();
    QByteArray newTree;
    for (const auto& p : grown.persons) {
        const auto packed = p.pack();
        newTree.append(reinterpret_cast<const char*>(packed.data()), PersonRecord::kSize);
    }
    program.write("Data/DB/Saves/tree1.chr", newTree);
    program.write("Data/DB/Saves/tree2.chp.new", newDetails);
    program.write("Data/DB/Saves/tree.tree-change", "commit\n" + names.toUtf8());
    // The lock of a program that no longer runs.
    program.write("Data/DB/Saves/tree.lock",
                  "999999\ntavolin\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    const auto opened = openTree(base + "1.chr", family, paths, &error);
    ASSERT_TRUE(opened) << error.toStdString();
    EXPECT_EQ(opened->persons.size(), 4u);
    EXPECT_EQ(readFile(base + "2.chp"), newDetails);
    EXPECT_FALSE(QFileInfo::exists(record));

    // A record naming files of other kinds is not ours: nothing is touched.
    const QString other = pupil.write("notes.txt", "keep");
    program.write("Data/DB/Saves/tree.tree-change", "prepare\n" + other.toUtf8() + "\n");
    pupil.write("notes.txt.new", "keep too");
    EXPECT_FALSE(recoverTree(base + "1.chr", &error));
    EXPECT_TRUE(QFileInfo::exists(other + ".new"));
    // Nor is one naming tree files of another folder.
    const QString elsewhere = pupil.write("trees/x1.chr", "keep");
    pupil.write("trees/x1.chr.new", "planted");
    program.write("Data/DB/Saves/tree.tree-change", "commit\n" + elsewhere.toUtf8() + "\n");
    EXPECT_FALSE(recoverTree(base + "1.chr", &error));
    EXPECT_EQ(readFile(elsewhere), "keep");
}

// Another program holding the name: a save waits a few seconds, then says
// so and writes nothing.
TEST_F(TreeSaveChangeTest, ANameHeldByAnotherSaveIsRefusedAfterAWait) {
    QString error;
    TreeFileContents old = treeWith(pupil.write("old.png", "old picture"), 1);
    ASSERT_TRUE(saveTree(base, family, paths, old, &error));
    const Saved before = onDisk();
    QLockFile other(base + ".lock");
    ASSERT_TRUE(other.tryLock(0));
    TreeFileContents grown = treeWith(pupil.write("new.png", "new"), 2);
    EXPECT_FALSE(saveTree(base, family, paths, grown, &error));
    EXPECT_TRUE(error.contains("другая программа")) << error.toStdString();
    EXPECT_EQ(onDisk(), before);
    other.unlock();
    EXPECT_TRUE(saveTree(base, family, paths, grown, &error)) << error.toStdString();
}

}  // namespace
