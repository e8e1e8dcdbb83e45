// The readers of the sample course as the builder made them: every tree reads
// without a fault, every text and page is there, every teacher page has its
// heading, and the pictures of both screens exist.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include "platform/contentpaths.h"
#include "platform/helpviewer.h"
#include "platform/textcodec.h"
#include "platform/treetext.h"
#include "readers/literaturetree.h"
#include "readers/teacherlists.h"

using namespace tavolin;

namespace {

// Each test runs against the built course folder whose path comes in through the
// TAVOLIN_SAMPLE_COURSE macro. The current ContentPaths is shared static state, so it is set
// before each test and not once for the suite.
class SampleReaders : public ::testing::Test {
  protected:
    void SetUp() override { ContentPaths::setCurrent(QStringLiteral(TAVOLIN_SAMPLE_COURSE)); }

    // Only asks whether the course path resolves; the file is neither opened nor read.
    static bool exists(const QString& coursePath) {
        return ContentPaths::current().resolve(coursePath).has_value();
    }
};

TEST_F(SampleReaders, EveryLiteratureSectionHasSixTextsAtLeastInATreeOfTwoLevels) {
    for (int section = 1; section <= 4; ++section) {
        const LiteratureTree tree = LiteratureTree::load(section);
        // A tree with a load problem ends the test here, since counts taken from it would mean
        // nothing.
        ASSERT_EQ(tree.problem(), LiteratureTree::Problem::None) << section;
        int texts = 0, deepest = 0;
        for (int n = 0; n < tree.size(); ++n) {
            deepest = std::max(deepest, tree.node(n).depth);
            // The node index n is also the file number, so nodes without a page are skipped but
            // still use up a number: if node 0 is a heading and node 1 opens a page, section 2
            // needs ./data/uran/2/1.htm and no 0.htm.
            if (!tree.opensPage(n)) continue;
            ++texts;
            EXPECT_TRUE(exists(QStringLiteral("./data/uran/%1/%2.htm").arg(section).arg(n)))
                << section << "/" << n;
        }
        EXPECT_GE(texts, 6) << section;
        // Deepest starts at 0, so this fails when no node lies below the top level.
        EXPECT_GE(deepest, 1) << section;
    }
}

TEST_F(SampleReaders, EveryTeacherPageIsThereWithItsHeading) {
    for (int section = 1; section <= 3; ++section) {
        const auto list = readCourseText(teacherfiles::listPath(section));
        ASSERT_TRUE(list) << section;
        const QStringList titles = teacherfiles::parseTitles(*list);
        EXPECT_GE(titles.size(), 4) << section;
        const auto headings = readCourseText(teacherfiles::headingsPath(section));
        // Checked both ways: sections 2 and 3 must have a headings file and section 1 must not
        // have one.
        EXPECT_EQ(headings.has_value(), section > 1);
        // Pages count from 1 while the titles list counts from 0, so four titles call for 1.htm to
        // 4.htm.
        for (int page = 1; page <= titles.size(); ++page) {
            EXPECT_TRUE(exists(QStringLiteral("./data/teach/%1/%2.htm")
                                   .arg(teacherfiles::sectionName(section))
                                   .arg(page)))
                << section << "/" << page;
            if (headings) {
                const auto heading = teacherfiles::headingOf(*headings, page);
                ASSERT_TRUE(heading) << section << "/" << page;
                // The title is trimmed first because headingOf can leave a leading blank, as it
                // does after a two-digit number; a title of blanks alone would otherwise pass.
                EXPECT_FALSE(heading->title.trimmed().isEmpty());
                EXPECT_FALSE(heading->subtitle.isEmpty());
            }
        }
    }
}

TEST_F(SampleReaders, ThePicturesOfBothScreensAreDrawn) {
    // The names are gathered first and then checked with EXPECT, so one run reports every missing
    // picture.
    QStringList pictures;
    for (const char* name :
         {"start", "exit0", "home0", "help0", "help1", "toli0", "toli1", "print0", "print1",
          "print3", "zoom0", "zoom1", "zoom3", "zoompanel", "zoomclose0"})
        pictures << QStringLiteral("./images/uran/%1.bmp").arg(name);
    // Each name is paired with both looks: "arad" and "1" give ./images/uran/arad1.bmp. The
    // irregular names are spelled out in the lists instead.
    for (const char* s : {"arad", "onto", "story", "shul"})
        for (const char* look : {"0", "1"})
            pictures << QStringLiteral("./images/uran/%1%2.bmp").arg(s, look);
    for (const char* name : {"start0", "hide0_1", "hide0_2", "hide1_1", "hide1_2", "hide3_2",
                             "print0", "print1", "print3"})
        pictures << QStringLiteral("./images/teach/%1.bmp").arg(name);
    for (const char* s : {"prog", "sygl", "hash", "exit", "home", "help", "toli"})
        for (const char* look : {"0", "1"})
            pictures << QStringLiteral("./images/teach/%1%2.bmp").arg(s, look);
    for (const QString& picture : pictures)
        EXPECT_TRUE(exists(picture)) << picture.toStdString();
}

// The sub-part labels the chooser's background of `part` carries beside its
// sockets, from the top (the order the sockets open the sub-parts), as the
// list the builder draws them from gives them.
QStringList chooserLabels(int part) {
    QFile list(QStringLiteral(TAVOLIN_CONTENT_SOURCE "/chooser/pictures.txt"));
    EXPECT_TRUE(list.open(QIODevice::ReadOnly));
    const QString header = QStringLiteral("picture images/1part/background/%1.bmp").arg(part);
    static const QRegularExpression label(
        QStringLiteral("^\\s+label\\s+(\\d+),(\\d+),155,31\\s+left\\s+#\\w+\\s+(.+)$"));
    QMap<int, QString> byTop;
    bool inside = false;
    for (const QString& line : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("picture "))) inside = line.trimmed() == header;
        const auto match = label.match(line);
        if (inside && match.hasMatch()) byTop.insert(match.captured(2).toInt(), match.captured(3));
    }
    return byTop.values();
}

// The name a built page gives its section at its foot.
QString footOf(const QString& coursePath) {
    const auto page = ContentPaths::current().resolve(coursePath);
    QFile in(page.value_or(QString()));
    if (!in.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression foot(QStringLiteral("<p class=\"foot\">([^<]*)</p>"));
    return foot.match(text::decode(in.readAll())).captured(1);
}

QString firstPageOf(int section) {
    const LiteratureTree tree = LiteratureTree::load(section);
    for (int n = 0; n < tree.size(); ++n)
        if (tree.opensPage(n)) return QStringLiteral("./data/uran/%1/%2.htm").arg(section).arg(n);
    return {};
}

// Whether the help page names every section, in order.
::testing::AssertionResult namesInOrder(const QString& page, const QStringList& names) {
    qsizetype from = 0;
    for (const QString& name : names) {
        const qsizetype at = page.indexOf(name, from, Qt::CaseInsensitive);
        if (at < 0)
            return ::testing::AssertionFailure()
                   << "missing or out of order: " << name.toStdString();
        from = at + name.size();
    }
    return ::testing::AssertionSuccess();
}

TEST_F(SampleReaders, TheChoosersSubPartLabelsNameTheSectionsTheyOpen) {
    QStringList literature;
    for (int section = 1; section <= 4; ++section)
        literature << footOf(firstPageOf(section));
    QStringList teacher;
    for (int section = 1; section <= 3; ++section)
        teacher << footOf(
            QStringLiteral("./data/teach/%1/1.htm").arg(teacherfiles::sectionName(section)));
    EXPECT_FALSE(literature.contains(QString()));
    EXPECT_FALSE(teacher.contains(QString()));
    EXPECT_EQ(chooserLabels(2), literature);
    EXPECT_EQ(chooserLabels(3), teacher);

    ChmFile help;
    ASSERT_TRUE(help.open(QStringLiteral(TAVOLIN_SAMPLE_COURSE "/help.chm")));
    const auto readerHelp = help.read(QStringLiteral("/guide/p5.html"));
    const auto teacherHelp = help.read(QStringLiteral("/guide/p4.html"));
    ASSERT_TRUE(readerHelp && teacherHelp);
    EXPECT_TRUE(namesInOrder(QString::fromUtf8(*readerHelp), literature));
    EXPECT_TRUE(namesInOrder(QString::fromUtf8(*teacherHelp), teacher));
}

}  // namespace
