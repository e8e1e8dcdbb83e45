// Saving and opening the tree file pair, byte for byte, with the pictures
// copied into the user catalogue; bad files are refused with a message.

#include "family/treefiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "family/familytree.h"
#include "platform/contentpaths.h"
#include "platform/datafolder.h"
#include "support/coursewords.h"
#include "support/testfiles.h"

using namespace tavolin::family;
using tavolin::ContentPaths;
using tavolin::testutil::TempFolder;

namespace {

// A file that cannot be opened reads as empty, so a missing file fails a comparison with expected
// bytes instead of stopping the test.
QByteArray readFile(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

template <typename Record>
QByteArray bytesOf(const Record& record) {
    // The packed record is held in a variable because the byte array is copied from its memory in
    // the next statement.
    const auto packed = record.pack();
    return QByteArray(reinterpret_cast<const char*>(packed.data()), Record::kSize);
}

// Two separate folders play the parts: program is the course with its stock pictures and saves,
// pupil is a place outside it from which own pictures are chosen.
class TreeFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        family = familyFolderOf(program.path());
        // Opening a pair looks for the picture of each person, so the stock files must exist;
        // these tests need only a few bytes in them.
        for (const char* stock : {"1", "2", "3", "4", "6"}) {
            program.write(QString("Data/design/Episode V/%1.gif").arg(stock), "GIF89a");
        }
        saves = program.mkdir("Data/DB/Saves");
        // The content is plain text on purpose to be recognised later: saving is expected to copy
        // the bytes as they are.
        ownPicture = pupil.write("photos/babushka.png", "PNG picture bytes");
    }

    // First person, his wife with her own picture, a son.
    FamilyTree sampleTree() {
        // Persons are numbered in the order they are added, from 1. Wife and son are both added
        // beside person 1, so the tree holds him as 1, her as 2 and the son as 3; only person 2
        // has a picture of her own.
        FamilyTree tree;
        NewPerson first{QString::fromUtf8("Баир"), "1950", "", std::nullopt, false, {}};
        EXPECT_EQ(tree.AddPerson(first, 0, family), AddRefusal::None);
        NewPerson wife{
            QString::fromUtf8("Сэсэг"), "1952", "2010", Relation::Wife, true, ownPicture};
        EXPECT_EQ(tree.AddPerson(wife, 1, family), AddRefusal::None);
        NewPerson son{QString::fromUtf8("Булат"), "1975", "", Relation::Son, false, {}};
        EXPECT_EQ(tree.AddPerson(son, 1, family), AddRefusal::None);
        return tree;
    }

    // Gathers the records as saveTree takes them and gives each person a distinct place: person 3
    // gets top 30 and left 60. Index i - 1 in both vectors belongs to person i.
    TreeFileContents contentsOf(const FamilyTree& tree) {
        TreeFileContents contents;
        for (int i = 1; i <= tree.personCount(); ++i) {
            contents.persons.push_back(tree.person(i));
            PersonDetails details = tree.details(i);
            details.top = 10 * i;
            details.left = 20 * i;
            details.width = details.height = 100;
            // The year of death is asked from the tree separately and put into the record here;
            // the save test later expects 2010 for the wife.
            details.deathYear = tree.deathYear(i);
            contents.details.push_back(details);
        }
        return contents;
    }

    TempFolder program;
    TempFolder pupil;
    // paths is built from program's path, and members are initialised in the order they are
    // declared, so program has to stay above it.
    ContentPaths paths{program.path()};
    QString family;
    QString saves;
    QString ownPicture;
};

TEST(TreeFileNamesTest, PairNamesFollowTheBaseAndTheChosenFile) {
    EXPECT_EQ(treeFileName("/s/tree"), "/s/tree1.chr");
    EXPECT_EQ(detailFileName("/s/tree"), "/s/tree2.chp");
    // A base name is extended as it stands, even when it already ends in ".chr".
    EXPECT_EQ(treeFileName("/s/tree.chr"), "/s/tree.chr1.chr");
    EXPECT_EQ(detailFileName("/s/tree.chr"), "/s/tree.chr2.chp");
    EXPECT_EQ(detailFileFor("/s/tree1.chr"), "/s/tree2.chp");
    // Starting from a chosen file, only the digit and the last letter are replaced, so the case of
    // the other letters is kept: "1.CHR" becomes "2.CHp". A name that does not fit the pattern
    // gives an empty result.
    EXPECT_EQ(detailFileFor("/s/Uran1.CHR"), "/s/Uran2.CHp");
    EXPECT_EQ(detailFileFor("/s/a.c"), "");
}

TEST_F(TreeFilesTest, SaveWritesBothFilesRecordByRecordAndCopiesOwnPicturesOnce) {
    FamilyTree tree = sampleTree();
    TreeFileContents contents = contentsOf(tree);
    const QString base = saves + "/tree";
    QString error;
    // saveTree changes the contents it is given: the path of an own picture is replaced by that of
    // its copy in the catalogue. The expectations below read contents after the call for that
    // reason.
    ASSERT_TRUE(saveTree(base, family, paths, contents, &error)) << error.toStdString();

    // The copy is named after the base and the person's number, "tree" and 2, and ends in ".jpg"
    // although the chosen file was a ".png".
    const QString catalogued = family + "\\design\\Episode V\\User Catalogue\\tree2.jpg";
    EXPECT_EQ(contents.details[0].photoPathText(), family + "\\design\\Episode V\\2.gif");
    EXPECT_EQ(contents.details[1].photoPathText(), catalogued);
    EXPECT_EQ(contents.details[2].photoPathText(), family + "\\design\\Episode V\\6.gif");
    EXPECT_EQ(readFile(program.path() + "/Data/design/Episode V/User Catalogue/tree2.jpg"),
              "PNG picture bytes");

    QByteArray expectedTree;
    QByteArray expectedDetails;
    // The expected files are the packed records one after another with nothing before, between or
    // after them: 3 × 32 = 96 bytes and 3 × 216 = 648.
    for (int i = 0; i < 3; ++i) {
        expectedTree += bytesOf(contents.persons[static_cast<std::size_t>(i)]);
        expectedDetails += bytesOf(contents.details[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(readFile(saves + "/tree1.chr"), expectedTree);
    EXPECT_EQ(readFile(saves + "/tree2.chp"), expectedDetails);
    EXPECT_EQ(expectedTree.size(), 3 * 32);
    EXPECT_EQ(expectedDetails.size(), 3 * 216);
    EXPECT_EQ(contents.details[1].deathYear, 2010);

    // Saving again under the same name needs the pupil's picture no more.
    QFile::remove(ownPicture);
    // The contents now name the catalogued copy, which serves as the source of the second save.
    ASSERT_TRUE(saveTree(base, family, paths, contents, &error)) << error.toStdString();
    EXPECT_EQ(contents.details[1].photoPathText(), catalogued);
}

TEST_F(TreeFilesTest, OpenReadsWhatWasSavedAndFindsEveryPicture) {
    FamilyTree tree = sampleTree();
    TreeFileContents contents = contentsOf(tree);
    QString error;
    ASSERT_TRUE(saveTree(saves + "/tree", family, paths, contents, &error));
    const auto opened = openTree(saves + "/tree1.chr", family, paths, &error);
    ASSERT_TRUE(opened) << error.toStdString();
    // Whole records are compared, so the catalogue path written by the save has to come back as
    // well.
    EXPECT_EQ(opened->persons, contents.persons);
    EXPECT_EQ(opened->details, contents.details);
    EXPECT_EQ(opened->details[1].nameText(), QString::fromUtf8("Сэсэг"));
    EXPECT_EQ(opened->details[2].top, 30);
}

// An installed, read-only course: the pupil's picture is catalogued in the
// data folder, under the name the course folder would give it, and the tree
// opens with the course's stock pictures and the data folder's own.
TEST_F(TreeFilesTest, AnInstalledCourseCataloguesPicturesInTheDataFolder) {
    TempFolder data;
    // Both current folders are shared by the whole process, unlike the fixture's members, so they
    // outlast this test unless set again.
    ContentPaths::setCurrent(program.path());
    tavolin::DataFolder::setCurrent(tavolin::DataFolder(program.path(), data.path()));
    // Asks where the course's saves folder may be written; with a data folder set, the answer lies
    // inside that folder, which is checked further down.
    const QString ownSaves = *tavolin::DataFolder::current().folderForWriting(savesFolder(family));
    FamilyTree tree = sampleTree();
    TreeFileContents contents = contentsOf(tree);
    QString error;
    ASSERT_TRUE(saveTree(ownSaves + "/tree", family, paths, contents, &error))
        << error.toStdString();
    // The stored path is still the one below the family folder, though the file itself lies in the
    // data folder. The saved tree therefore does not depend on where the data folder is.
    EXPECT_EQ(contents.details[1].photoPathText(),
              family + "\\design\\Episode V\\User Catalogue\\tree2.jpg");
    EXPECT_EQ(readFile(data.path() + "/Data/design/Episode V/User Catalogue/tree2.jpg"),
              "PNG picture bytes");
    EXPECT_FALSE(QFileInfo::exists(program.path() + "/Data/design/Episode V/User Catalogue"));
    EXPECT_TRUE(ownSaves.startsWith(data.path() + "/")) << ownSaves.toStdString();

    QFile::remove(ownPicture);
    const auto opened = openTree(ownSaves + "/tree1.chr", family, paths, &error);
    // Reset before the assertion, because a failed ASSERT leaves the test at once and later tests
    // would keep this data folder.
    tavolin::DataFolder::setCurrent(tavolin::DataFolder(program.path(), QString()));
    ASSERT_TRUE(opened) << error.toStdString();
    EXPECT_EQ(opened->details, contents.details);
}

// A pair written on a school computer names its pictures by that computer's
// folder; the pictures are found under this family folder.
TEST_F(TreeFilesTest, PairFromAnotherComputerFindsItsPicturesHere) {
    PersonRecord first;
    first.sex = kMan;
    first.line = kBloodLine;
    first.path[0] = 1;
    first.birthYear = 1950;
    // The record also holds the low byte of the birth year: 1950 = 7 × 256 + 158, so 158 is stored
    // here.
    first.birthLow = 1950 & 0xFF;
    PersonDetails details;
    details.setPhotoPath("C:\\Program Files\\Tavolin\\Data\\design\\Episode V\\2.gif");
    details.setName(QString::fromUtf8("Баир"));
    details.top = details.left = 10;
    details.width = details.height = 100;
    program.write("Data/DB/Saves/old1.chr", bytesOf(first));
    program.write("Data/DB/Saves/old2.chp", bytesOf(details));
    QString error;
    const auto opened = openTree(saves + "/old1.chr", family, paths, &error);
    ASSERT_TRUE(opened) << error.toStdString();
    // The folder in front of "design" differs from this family folder, so the picture can only be
    // found by the part of the path from there on.
    EXPECT_EQ(localPictureFile(opened->details[0].photoPathText(), family, paths),
              program.path() + "/Data/design/Episode V/2.gif");
}

TEST_F(TreeFilesTest, BadPairsAreRefusedWithAMessage) {
    // One good person with a stock picture; the bad cases are made from copies of it with one
    // thing changed, so that each is refused for the reason it names.
    PersonRecord record;
    record.sex = kMan;
    record.line = kBloodLine;
    record.path[0] = 1;
    PersonDetails details;
    details.setPhotoPath(family + "\\design\\Episode V\\2.gif");
    details.setName("Bair");
    const QByteArray one = bytesOf(record);
    const QByteArray oneDetail = bytesOf(details);
    struct Case {
        const char* name;
        QByteArray tree;
        QByteArray details;
        bool writeDetails;
        const char* says;
    };
    PersonDetails lost = details;
    lost.setPhotoPath(family + "\\design\\Episode V\\User Catalogue\\gone1.jpg");
    // Damaged records whose numbers the screen and the naming compute with.
    PersonRecord farGeneration = record;
    farGeneration.generation = 2000000000;
    PersonDetails farPlace = details;
    // Each number fits an int, but the right edge does not: 1735355489 + 1683776885 = 3419132374,
    // above 2147483647.
    farPlace.left = 1735355489;
    farPlace.width = 1683776885;
    PersonDetails negativeSize = details;
    negativeSize.height = -1;
    // "short" has two persons and one detail record. "partial" has 32 + 20 bytes of tree and
    // details enough for two, so the cut record is what is wrong. "many" goes one past the limit
    // of 50 persons. "generation" puts a good record first, so the check has to reach the second.
    const Case cases[] = {
        {"short", one + one, oneDetail, true, "короче"},
        {"partial", one + one.left(20), oneDetail + oneDetail, true, "неполная"},
        {"many", one.repeated(51), oneDetail.repeated(51), true, "51"},
        {"nodetail", one, {}, false, "не открывается"},
        {"lost", one, bytesOf(lost), true, "не найдена"},
        {"generation", one + bytesOf(farGeneration), oneDetail + oneDetail, true, "поколение"},
        {"place", one, bytesOf(farPlace), true, "за поле"},
        {"size", one, bytesOf(negativeSize), true, "за поле"},
    };
    for (const Case& c : cases) {
        // Each case has files of its own, such as "short_1.chr" and "short_2.chp", so "nodetail"
        // cannot pick up the details of an earlier case.
        program.write(QString("Data/DB/Saves/%1_1.chr").arg(c.name), c.tree);
        if (c.writeDetails) {
            program.write(QString("Data/DB/Saves/%1_2.chp").arg(c.name), c.details);
        }
        QString error;
        const auto opened =
            openTree(saves + QString("/%1_1.chr").arg(c.name), family, paths, &error);
        EXPECT_FALSE(opened) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
    }
    QString error;
    EXPECT_FALSE(openTree(saves + "/none1.chr", family, paths, &error));
    EXPECT_TRUE(error.contains("none1.chr"));

    // The farthest a real tree reaches still opens: fifty generations up, a
    // picture dragged a little past the left edge.
    PersonRecord eldest = record;
    eldest.generation = -kMaxPersons;
    PersonDetails edge = details;
    edge.left = -50;
    program.write("Data/DB/Saves/edge1.chr", one + bytesOf(eldest));
    program.write("Data/DB/Saves/edge2.chp", oneDetail + bytesOf(edge));
    EXPECT_TRUE(openTree(saves + "/edge1.chr", family, paths, &error)) << error.toStdString();

    // A pair of two empty files opens as a tree without persons, whereas saving a tree without
    // persons is refused, as the next test checks.
    program.write("Data/DB/Saves/empty1.chr");
    program.write("Data/DB/Saves/empty2.chp");
    const auto empty = openTree(saves + "/empty1.chr", family, paths, &error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->persons.empty());
}

TEST_F(TreeFilesTest, FailedSaveLeavesTheOldPairAndTheTreeAsTheyWere) {
    FamilyTree tree = sampleTree();
    TreeFileContents contents = contentsOf(tree);
    const QString base = saves + "/tree";
    QString error;
    ASSERT_TRUE(saveTree(base, family, paths, contents, &error));
    // The bytes of the good save are kept, since each refused save below must leave them
    // untouched.
    const QByteArray oldTree = readFile(base + "1.chr");
    const QByteArray oldDetails = readFile(base + "2.chp");

    // A new person whose picture has gone missing since it was chosen.
    const QString gone = pupil.write("photos/gone.jpg", "JPEG");
    NewPerson daughter{QString::fromUtf8("Дулма"), "1978", "", Relation::Daughter, true, gone};
    // The picture still exists while the person is added and is removed afterwards, so the save is
    // the step that meets the missing file.
    ASSERT_EQ(tree.AddPerson(daughter, 1, family), AddRefusal::None);
    QFile::remove(gone);
    TreeFileContents grown = contentsOf(tree);
    const TreeFileContents before = grown;
    EXPECT_FALSE(saveTree(base, family, paths, grown, &error));
    EXPECT_TRUE(error.contains("gone.jpg")) << error.toStdString();
    // saveTree rewrites picture paths in its argument, so a refused save must hand the records
    // back unchanged; otherwise the open tree would name copies that were not made.
    EXPECT_EQ(grown.details, before.details);
    EXPECT_EQ(readFile(base + "1.chr"), oldTree);
    EXPECT_EQ(readFile(base + "2.chp"), oldDetails);

    // A folder that cannot be written.
    TreeFileContents again = contentsOf(tree);
    // Person 4 gets a stock picture in place of the missing one, so the unwritable folder is the
    // only reason left to refuse.
    again.details[3].setPhotoPath(family + "\\design\\Episode V\\4.gif");
    EXPECT_FALSE(saveTree(saves + "/no such folder/tree", family, paths, again, &error));
    EXPECT_TRUE(error.contains("no such folder")) << error.toStdString();
    // The missing folder is not created on the way to the refusal.
    EXPECT_FALSE(QFileInfo::exists(saves + "/no such folder"));

    // A family folder whose name has a letter the tree file cannot hold: the
    // catalogue path of an own picture cannot be stored, and the message
    // names the folder and the letter, not a length.
    TreeFileContents own = contentsOf(tree);
    own.details[3].setPhotoPath(pupil.write("photos/own.png", "PNG"));
    // Only the family folder differs from a save that would succeed: base and paths are the usual
    // ones, and the own picture exists.
    EXPECT_FALSE(saveTree(base, program.path() + "/Zoë\\Data", paths, own, &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8("«ë»"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8("Zoë"))) << error.toStdString();
    EXPECT_EQ(readFile(base + "1.chr"), oldTree);

    // Without persons there is nothing to save, and the old pair must not be replaced by empty
    // files.
    TreeFileContents none;
    EXPECT_FALSE(saveTree(base, family, paths, none, &error));
    EXPECT_EQ(readFile(base + "1.chr"), oldTree);
}

TEST_F(TreeFilesTest, LinksWhereTheSavedFilesShouldBeAreNotWrittenThrough) {
    ContentPaths::setCurrent(program.path());
    const QString outside = pupil.write("outside.bin", "someone else's");
    struct Case {
        const char* link;  // below the program folder
        const char* base;  // saved under
    };
    // One link for each kind of file a save writes: the tree file, the detail file and a
    // catalogued picture. The last is "own2.jpg" because person 2, the wife, is the one with a
    // picture of her own.
    const Case cases[] = {
        {"Data/DB/Saves/tree1.chr", "tree"},
        {"Data/DB/Saves/pair2.chp", "pair"},
        {"Data/design/Episode V/User Catalogue/own2.jpg", "own"},
    };
    // The catalogue folder has to exist beforehand, or the third link could not be made in it.
    program.mkdir("Data/design/Episode V/User Catalogue");
    for (const Case& c : cases) {
        const QString link = program.path() + "/" + c.link;
        ASSERT_TRUE(QFile::link(outside, link)) << c.link;
        // Taken afresh for each case, since a save may change the picture paths of the contents it
        // gets.
        TreeFileContents contents = contentsOf(sampleTree());
        QString error;
        EXPECT_FALSE(saveTree(saves + "/" + c.base, family, paths, contents, &error)) << c.link;
        // Refused as a link, or as a path that leads out of the program folder.
        EXPECT_TRUE(error.contains(QString::fromUtf8("ссылка")) ||
                    error.contains(QString::fromUtf8("вне папки")))
            << error.toStdString();
        EXPECT_TRUE(tavolin::testutil::inCourseWords(error, QString::fromUtf8(c.link)));
        // Writing through the link would change the file outside; replacing the link by a regular
        // file is ruled out by the check after this one.
        EXPECT_EQ(readFile(outside), "someone else's") << c.link;
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << c.link;
    }
    // Nothing of a refused pair went into place.
    EXPECT_FALSE(QFileInfo::exists(saves + "/tree2.chp"));
    // In each of the two cases the link stands for one file of the pair and the other file must be
    // absent too, whichever of the two would have been put in place first.
    EXPECT_FALSE(QFileInfo::exists(saves + "/pair1.chr"));
    // The current course folder is shared by the process, so it is turned away from this test's
    // temporary folder at the end.
    ContentPaths::setCurrent(QDir::currentPath());
}

}  // namespace
