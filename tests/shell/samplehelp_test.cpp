// The sample course's help file holds every page the screens open, and its
// contents and index lead only to pages it holds.

#include <gtest/gtest.h>

#include "platform/helpviewer.h"

using namespace tavolin;

namespace {

class SampleHelp : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(help.open(QStringLiteral(TAVOLIN_SAMPLE_COURSE) + "/help.chm"))
            << help.errorString().toStdString();
    }
    ChmFile help;
};

TEST_F(SampleHelp, HoldsEveryPageAScreenOpens) {
    // The intro screen, the section chooser, the information pages, the
    // course window by mode, the greetings section and its activities, the
    // family section and the two readers.
    const char* addresses[] = {
        "./help.chm::/index.html",        "./help.chm::/guide/ps.html",
        "./help.chm::/guide/poz1.html",   "./help.chm::/guide/poz2.html",
        "./help.chm::/guide/poz3.html",   "./help.chm::/guide/daabar.html",
        "./help.chm::/guide/dict.html",   "./help.chm::/guide/stat.html",
        "./help.chm::/guide/naadan.html", "./help.chm::/guide/shed.html",
        "./help.chm::/guide/hub.html",    "./help.chm::/guide/mini.html",
        "./help.chm::/guide/honi.html",   "./help.chm::/guide/p6.html",
        "./help.chm::/guide/ugai.html",   "./help.chm::/guide/p5.html",
        "./help.chm::/guide/p4.html",
    };
    for (const char* address : addresses) {
        const HelpAddress parsed = parseHelpAddress(QString::fromLatin1(address));
        ASSERT_TRUE(parsed.valid()) << address;
        EXPECT_TRUE(help.read(parsed.page).has_value()) << address;
    }
}

TEST_F(SampleHelp, ContentsAndIndexLeadToPagesItHolds) {
    const auto contents = help.contents();
    const auto index = help.index();
    EXPECT_GE(contents.size(), 10u);
    EXPECT_GE(index.size(), 10u);
    for (const auto* topics : {&contents, &index}) {
        for (const HelpTopic& topic : *topics) {
            if (topic.page.isEmpty()) continue;  // a heading
            EXPECT_TRUE(help.read(topic.page).has_value())
                << topic.title.toStdString() << " -> " << topic.page.toStdString();
        }
    }
}

}  // namespace
