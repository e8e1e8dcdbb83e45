// The topic tree file, its navigation and the tables index.

#include "course/topictree.h"

#include <gtest/gtest.h>

#include "platform/contentpaths.h"
#include "platform/textcodec.h"
#include "support/testfiles.h"

using tavolin::shortLabel;
using tavolin::tablesIndexEntry;
using tavolin::TopicTree;

namespace {

// 0 A / 1 a1 / 2 a2 / 3 B / 4 C / 5 c1 / 6 c1x / 7 c2
const char* kTree = "A\r\n\ta1\r\n\ta2\r\nB\r\nC\r\n\tc1\r\n\t\tc1x\r\n\tc2\r\n";

// Depth is the number of leading tabs, and the parent is the closest earlier node that is less
// deep. So c1x, number 6 at depth 2, has parent 5, and going on up ends at 4.
TEST(TopicTree, NumbersNodesInFileOrderWithDepthAndParents) {
    const TopicTree tree = TopicTree::parse(QString::fromLatin1(kTree));
    // Stops the test on a wrong count, since the node numbers used below would then be
    // meaningless.
    ASSERT_EQ(tree.size(), 8);
    EXPECT_EQ(tree.node(2).text, "a2");
    EXPECT_EQ(tree.node(2).depth, 1);
    EXPECT_EQ(tree.node(2).parent, 0);
    EXPECT_EQ(tree.node(6).parent, 5);
    EXPECT_TRUE(tree.node(0).hasChildren);
    EXPECT_FALSE(tree.isTopic(0));
    EXPECT_TRUE(tree.isTopic(3));  // a top-level node without children is a topic
    EXPECT_FALSE(tree.isTopic(5));
    EXPECT_EQ(tree.firstTopic(), 1);
    EXPECT_EQ(tree.topLevelAncestor(6), 4);
    EXPECT_EQ(tree.topLevelAncestor(3), 3);
}

TEST(TopicTree, BlanksCountLikeTabs) {
    const TopicTree tree = TopicTree::parse(QStringLiteral("A\n  deep\n b\n"));
    ASSERT_EQ(tree.size(), 3);
    // A child may be more than one level deeper than its parent; the depth stays 2 and is not
    // evened out to 1.
    EXPECT_EQ(tree.node(1).depth, 2);
    EXPECT_EQ(tree.node(1).parent, 0);
    EXPECT_EQ(tree.node(2).parent, 0);  // "b" is shallower than "deep": a sibling under A
}

TEST(TopicTree, NextStepsToTheNextTopicAndStaysOnTheLast) {
    const TopicTree tree = TopicTree::parse(QString::fromLatin1(kTree));
    struct Step {
        int from, to;
    };
    // Sections are passed over: from 3 the step skips 4 and 5, which have children, and lands on
    // 6.
    for (const Step& s : {Step{0, 1}, Step{1, 2}, Step{2, 3}, Step{3, 6}, Step{6, 7}, Step{7, 7}})
        EXPECT_EQ(tree.next(s.from), s.to) << s.from;
}

TEST(TopicTree, PreviousStopsAfterSixStepsAndAtNodeZero) {
    // Node 0 is a topic; nodes 1..8 are a chain of sections, node 9 a topic.
    QString text = QStringLiteral("t0\n");
    // Each section is one tab deeper than the one before, so each is the only child of its
    // predecessor and none of them is a topic.
    for (int depth = 0; depth < 8; ++depth)
        text += QString(depth, QLatin1Char('\t')) + QStringLiteral("s%1\n").arg(depth + 1);
    text += QString(8, QLatin1Char('\t')) + QStringLiteral("t9\n");
    const TopicTree tree = TopicTree::parse(text);
    ASSERT_EQ(tree.size(), 10);
    // The steps are 8, 7, 6, 5, 4, 3, and there the limit ends the search. From 6 the same six
    // steps just reach node 0.
    EXPECT_EQ(tree.previous(9), 3);  // six steps back, still on a section
    EXPECT_EQ(tree.previous(6), 0);  // reaches the topic at node 0
    EXPECT_EQ(tree.previous(0), 0);
    const TopicTree simple = TopicTree::parse(QString::fromLatin1(kTree));
    EXPECT_EQ(simple.previous(6), 3);
    EXPECT_EQ(simple.previous(1), 0);  // node 0 is where stepping back ends
}

TEST(TopicTree, LabelsAreCutAfter37Characters) {
    // A letter outside ASCII shows that characters are counted, not encoded bytes. The three dots
    // come on top of the 37.
    const QString forty = QString(40, QChar(0x04E9));
    EXPECT_EQ(shortLabel(forty), QString(37, QChar(0x04E9)) + "...");
    const QString exact = QString(37, QLatin1Char('x'));
    EXPECT_EQ(shortLabel(exact), exact);
}

TEST(TopicTree, LoadsCodePage1251WithTheBuryatLetters) {
    tavolin::testutil::TempFolder folder;
    // Must come before load(), because the relative paths are resolved against this folder.
    tavolin::ContentPaths::setCurrent(folder.path());
    folder.write("data/tree_1.sav",
                 *tavolin::text::encode(QString::fromUtf8("Үсэг\r\n\tҺара\r\n")));
    // Spelled in other capitals than the file on disk, so the lookup has to ignore case.
    const auto tree = TopicTree::load("./Data/TREE_1.sav");
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->size(), 2);
    EXPECT_EQ(tree->node(1).text, QString::fromUtf8("Һара"));
    QString error;
    EXPECT_FALSE(TopicTree::load("./data/tree_9.sav", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TopicTree, TablesIndexGivesTheLineOfATopic) {
    tavolin::testutil::TempFolder folder;
    tavolin::ContentPaths::setCurrent(folder.path());
    folder.write("data/tree_t_1.sav", "0\r\n12\r\nabcd\r\n");
    EXPECT_EQ(tablesIndexEntry("./data/tree_t_1.sav", 0), QString("0"));
    EXPECT_EQ(tablesIndexEntry("./data/tree_t_1.sav", 1), QString("12"));
    // An entry is cut to three characters, so \"abcd\" gives \"abc\".
    EXPECT_EQ(tablesIndexEntry("./data/tree_t_1.sav", 2), QString("abc"));
    // A line past the end and a missing file both give no value, which differs from the valid
    // entry \"0\".
    EXPECT_FALSE(tablesIndexEntry("./data/tree_t_1.sav", 3));
    EXPECT_FALSE(tablesIndexEntry("./data/tree_t_2.sav", 0));
}

}  // namespace
