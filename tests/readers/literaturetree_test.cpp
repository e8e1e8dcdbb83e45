// The tree of titles of a literature section: depth, groups, the absolute
// index of a node and what happens to a badly indented or missing file.

#include "readers/literaturetree.h"

#include <gtest/gtest.h>

#include "platform/contentpaths.h"
#include "platform/textcodec.h"
#include "support/testfiles.h"

using tavolin::LiteratureTree;

namespace {

// One input text with the nodes expected from it. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores. badLine counts from 1, and 0 means
// that the whole text was read.
struct TreeCase {
    const char* name;
    const char* text;
    // caption:depth:opensPage for every node, in index order
    std::vector<std::string> nodes;
    int badLine;
};

// Flattens the tree into one line, such as "Group:0:group One:1:page ", so a single comparison
// covers order, depth and kind. The blank after the last node is matched by the way the test
// builds its expected string.
std::string describe(const LiteratureTree& tree) {
    std::string out;
    for (int n = 0; n < tree.size(); ++n) {
        out += tree.node(n).text.toStdString() + ":" + std::to_string(tree.node(n).depth) + ":" +
               (tree.opensPage(n) ? "page" : "group") + " ";
    }
    return out;
}

class LiteratureTreeCases : public ::testing::TestWithParam<TreeCase> {};

TEST_P(LiteratureTreeCases, ReadsDepthGroupsAndIndexes) {
    const TreeCase& c = GetParam();
    const LiteratureTree tree = LiteratureTree::parse(QString::fromUtf8(c.text));
    std::string expected;
    for (const std::string& node : c.nodes)
        expected += node + " ";
    EXPECT_EQ(describe(tree), expected);
    EXPECT_EQ(tree.badLine(), c.badLine);
    // Bad indentation is the only problem parsing is expected to report here, so the line number
    // alone decides which value is right.
    EXPECT_EQ(tree.problem(),
              c.badLine ? LiteratureTree::Problem::BadIndentation : LiteratureTree::Problem::None);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, LiteratureTreeCases,
    ::testing::Values(
        // The texts below a group open pages 1 and 2: the group counts too.
        TreeCase{"GroupCountsInTheIndex",
                 "Group\n\tOne\n\tTwo\n",
                 {"Group:0:group", "One:1:page", "Two:1:page"},
                 0},
        TreeCase{"TopLevelTextOpensAPage",
                 "Alone\nGroup\n\tInside\n",
                 {"Alone:0:page", "Group:0:group", "Inside:1:page"},
                 0},
        TreeCase{"BlanksCountLikeTabs",
                 "A\n b\n  c\n\t\td\n",
                 {"A:0:group", "b:1:group", "c:2:page", "d:2:page"},
                 0},
        // Collapsed or not, every node of a deeper group is counted in order.
        TreeCase{
            "DeepGroupsInDisplayOrder",
            "A\n\tB\n\t\tc\n\t\td\n\te\nF\n\tg\n",
            {"A:0:group", "B:1:group", "c:2:page", "d:2:page", "e:1:page", "F:0:group", "g:1:page"},
            0},
        TreeCase{"BackUpSeveralLevelsAtOnce",
                 "A\n\tB\n\t\tc\nD\n",
                 {"A:0:group", "B:1:group", "c:2:page", "D:0:page"},
                 0},
        TreeCase{"WindowsLineEndsAndBlankLines",
                 "A\r\n\r\n\ta\r\n   \r\n\tb\r\n",
                 {"A:0:group", "a:1:page", "b:1:page"},
                 0},
        // A jump of two levels ends the tree before the line; what came before stays.
        TreeCase{
            "JumpTwoLevelsEndsTheTree", "A\n\ta\n\t\t\tdeep\n\tb\n", {"A:0:group", "a:1:page"}, 3},
        TreeCase{"FirstLineIndentedTwiceGivesNothing", "\t\tA\nB\n", {}, 1},
        TreeCase{"FirstLineIndentedOnceIsAlsoBad", "\tA\nB\n", {}, 1},
        TreeCase{"EmptyFile", "", {}, 0}),
    [](const ::testing::TestParamInfo<TreeCase>& param) { return param.param.name; });

TEST(LiteratureTree, PageAddressUsesTheAbsoluteIndex) {
    // Section 3 is the folder and node 12 the file name. The address is built from the arguments
    // alone, without needing the file.
    EXPECT_EQ(LiteratureTree::pageAddress("/opt/tavolin", 3, 12),
              "file:///opt/tavolin/data/uran/3/12.htm");
    EXPECT_EQ(LiteratureTree::filePath(2), "./data/uran/2.sav");
}

TEST(LiteratureTree, LoadsCodePage1251WithBuryatLetters) {
    tavolin::testutil::TempFolder folder;
    // load() is given only a section number, so the folder must be made current first.
    tavolin::ContentPaths::setCurrent(folder.path());
    folder.write("data/uran/1.sav",
                 *tavolin::text::encode(QString::fromUtf8("Үльгэр\r\n\tҺарын толон\r\n")));
    const LiteratureTree tree = LiteratureTree::load(1);
    EXPECT_EQ(tree.problem(), LiteratureTree::Problem::None);
    ASSERT_EQ(tree.size(), 2);
    // The tab and the Windows line end are gone from the caption, and the letter Һ has survived
    // the trip through the code page.
    EXPECT_EQ(tree.node(1).text, QString::fromUtf8("Һарын толон"));
    EXPECT_TRUE(tree.opensPage(1));
}

TEST(LiteratureTree, MissingFileGivesAnEmptyTreeWithTheReason) {
    tavolin::testutil::TempFolder folder;
    tavolin::ContentPaths::setCurrent(folder.path());
    // The folder is empty, so section 4 has no file. The reason differs from bad indentation, and
    // error() carries a text for it.
    const LiteratureTree tree = LiteratureTree::load(4);
    EXPECT_EQ(tree.problem(), LiteratureTree::Problem::Unreadable);
    EXPECT_EQ(tree.size(), 0);
    EXPECT_FALSE(tree.error().isEmpty());
    // Index 0 is already past the end of an empty tree, and the answer is false, so callers may
    // ask without checking the size.
    EXPECT_FALSE(tree.opensPage(0));
}

}  // namespace
