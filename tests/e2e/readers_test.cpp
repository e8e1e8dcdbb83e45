// The two readers driven through the real program on the sample course: a
// pupil signs in, chooses part 2 or 3 in the section chooser, opens a text or
// a teacher's page, searches, slides the page and goes home again.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"

using namespace tavolin::e2e;

namespace {

// The chooser's part buttons 2 and 3 and its sub-part buttons 2 and 3.
const char* kLiteraturePart = "click 668 225";
const char* kTeacherPart = "click 668 275";
const char* kSubPart2 = "click 273 213";
const char* kSubPart3 = "click 237 277";

// The literature reader: the first row of its tree, the search button and
// the home button. The message window's yes button.
const char* kFirstTreeRow = "click 650 240";
const char* kSearchButton = "click 633 578";
const char* kReaderHome = "click 743 579";
const char* kClickYes = "click 350 337";

// The teacher materials: the first row of the list and the hide button.
const char* kFirstListRow = "click 650 260";
const char* kHideButton = "click 605 574";
const char* kTeacherHome = "click 688 574";

// The slide takes 25 steps of 30 ms; the list goes (or comes back) when the
// page is 600 wide, after 5 steps out (or 20 back). A dump cannot wait for
// the page's width, so after that state the rest of the slide is given time:
// four times the 20 steps it may still take.
const char* kSlideOut = "waitfor titleList hidden\nwait 2400";
const char* kSlideBack = "waitfor titleList\nwait 2400";

// The captions of a tree or list in a dump, and the one that is current.
QStringList captions(const QJsonObject& widget, QString* current = nullptr) {
    QStringList all;
    for (const QJsonValue& item : widget["items"].toArray()) {
        const QString caption = item.isObject() ? item["caption"].toString() : item.toString();
        all << caption;
        if (current && item.isObject() && item["current"].toBool()) *current = caption;
    }
    return all;
}

bool visible(const QJsonArray& widgets, const QString& name) {
    return !ScriptedRun::find(widgets, name).isEmpty();
}

QString text(const QJsonArray& widgets, const QString& name) {
    return ScriptedRun::find(widgets, name)["text"].toString();
}

}  // namespace

TEST(ReadersE2E, ARiddleIsOpenedFromTheTreeAndAWordFoundThreeTimesIsHighlighted) {
    ScriptedRun run;
    // Section 3: a group (0) with three texts, a second group (4) whose
    // second text (6) is "Малай таабаринууд"; the tree starts collapsed.
    const QString script =
        registerAndSignIn("sesegma", "pw-3") +
        QStringLiteral(
            "%1\nidle\n%2\nwaitfor TreeView1\nidle\ndump reader.json\n"
            "%3\nkey Right\nkey Down\nkey Down\nkey Down\nkey Down\nkey Right\n"
            "key Down\nkey Down\nkey Return\nwaitfor titleLabel contains=Малай\nidle\n"
            "dump text.json\n"
            "%4\nwaitfor searchPanel\nidle\ndump panel.json\ntype ҮНЕЭН\nkey Return\n"
            "waitfor searchPanel hidden\nidle\ndump found.json\n%4\nwaitfor searchEdit\n"
            "type тэмээн\nkey Return\nidle\ndump absent.json\n%5\nwaitfor MessageWindow\n%6\n"
            "waitfor MessageWindow hidden\nwaitfor Part1\nidle\ndump home.json\nquit\n")
            .arg(kLiteraturePart, kSubPart3, kFirstTreeRow, kSearchButton, kReaderHome, kClickYes);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();

    const QJsonArray reader = run.dump("reader.json");
    EXPECT_EQ(ScriptedRun::find(reader, "Image1")["picture"].toString(), "./images/uran/start.bmp");
    EXPECT_EQ(ScriptedRun::find(reader, "sectionButton3")["picture"].toString(),
              "./images/uran/story1.bmp");
    EXPECT_TRUE(visible(reader, "TreeView1"));
    EXPECT_FALSE(visible(reader, "webBrowser"));
    EXPECT_EQ(ScriptedRun::find(reader, "zoom")["picture"].toString(), "./images/uran/zoom3.bmp");

    const QJsonArray opened = run.dump("text.json");
    EXPECT_EQ(text(opened, "titleLabel"), "Малай таабаринууд");
    QString current;
    const QStringList tree = captions(ScriptedRun::find(opened, "TreeView1"), &current);
    ASSERT_EQ(tree.size(), 8);
    EXPECT_EQ(tree.at(6), "Малай таабаринууд");
    EXPECT_EQ(current, "Малай таабаринууд");
    const QJsonObject page = ScriptedRun::find(opened, "webBrowser");
    EXPECT_TRUE(page["address"].toString().endsWith("/data/uran/3/6.htm"))
        << page["address"].toString().toStdString();
    EXPECT_EQ(page["text"].toString().count("үнеэн", Qt::CaseInsensitive), 3);
    EXPECT_EQ(ScriptedRun::find(opened, "zoom")["picture"].toString(), "./images/uran/zoom0.bmp");

    const QJsonArray panel = run.dump("panel.json");
    EXPECT_TRUE(visible(panel, "searchPanel"));
    EXPECT_FALSE(visible(panel, "TreeView1"));
    EXPECT_EQ(text(panel, "searchEdit"), "Үгэ бэшээд, Enter дарагты");

    // Found: the panel closes and the tree comes back.
    const QJsonArray found = run.dump("found.json");
    EXPECT_EQ(ScriptedRun::find(found, "webBrowser")["highlights"].toInt(), 3);
    EXPECT_FALSE(visible(found, "searchPanel"));
    EXPECT_TRUE(visible(found, "TreeView1"));

    // Not found: the panel stays open with the word in it.
    const QJsonArray absent = run.dump("absent.json");
    EXPECT_TRUE(visible(absent, "searchPanel"));
    EXPECT_EQ(text(absent, "searchEdit"), "тэмээн");

    // Home, confirmed: the section chooser again.
    const QJsonArray home = run.dump("home.json");
    EXPECT_EQ(ScriptedRun::find(home, "Image1")["picture"].toString(),
              ".\\images\\1part\\start.bmp");
    EXPECT_FALSE(visible(home, "TreeView1"));
    EXPECT_FALSE(visible(home, "webBrowser"));
}

TEST(ReadersE2E, ALessonPlanShowsItsTwoHeadingLinesAndSlidesOverTheListAndBack) {
    ScriptedRun run;
    const QString script = registerAndSignIn("bair", "pw-4") +
                           QStringLiteral(
                               "%1\nidle\n%2\nwaitfor titleList\nidle\ndump list.json\n"
                               "%3\nkey Down\nkey Return\nwaitfor webBrowser\nidle\n"
                               "dump page.json\n%4\n%5\ndump slid.json\n%4\n%6\n"
                               "dump back.json\n%7\nwaitfor MessageWindow\n%8\n"
                               "waitfor MessageWindow hidden\nwaitfor Part1\nidle\n"
                               "dump home.json\nquit\n")
                               .arg(kTeacherPart, kSubPart2, kFirstListRow, kHideButton, kSlideOut,
                                    kSlideBack, kTeacherHome, kClickYes);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();

    const QJsonArray list = run.dump("list.json");
    EXPECT_EQ(ScriptedRun::find(list, "Image1")["picture"].toString(), "./images/teach/start0.bmp");
    EXPECT_EQ(ScriptedRun::find(list, "sectionButton2")["picture"].toString(),
              "./images/teach/sygl1.bmp");
    EXPECT_TRUE(visible(list, "titleList"));
    EXPECT_FALSE(visible(list, "webBrowser"));
    EXPECT_EQ(ScriptedRun::find(list, "hide")["picture"].toString(), "./images/teach/hide3_2.bmp");

    EXPECT_EQ(captions(ScriptedRun::find(list, "titleList")),
              QStringList({"Авиа ба үзэг", "Нэрэ үгын падежнүүд", "Арадай үльгэр уншаха",
                           "Оньһон үгэнүүдтэй ажал"}));

    const QJsonArray page = run.dump("page.json");
    EXPECT_EQ(ScriptedRun::find(page, "titleList")["current"].toInt(), 1);
    EXPECT_TRUE(ScriptedRun::find(page, "webBrowser")["address"].toString().endsWith(
        "/data/teach/sygl/2.htm"));
    EXPECT_TRUE(ScriptedRun::find(page, "webBrowser")["text"].toString().contains(
        "Нэрэ үгын долоон падеж"));
    EXPECT_EQ(text(page, "titleLabel"), "Морфологи. 6 класс");
    EXPECT_EQ(text(page, "subtitleLabel"), "Хэшээл 2: нэрэ үгын падежээр хубилха ёһо");
    const QJsonObject browser = ScriptedRun::find(page, "webBrowser");
    EXPECT_EQ(browser["x"].toInt(), 0);
    EXPECT_EQ(browser["width"].toInt(), 550);
    EXPECT_EQ(ScriptedRun::find(page, "hide")["picture"].toString(), "./images/teach/hide0_1.bmp");

    const QJsonArray slid = run.dump("slid.json");
    EXPECT_EQ(ScriptedRun::find(slid, "webBrowser")["width"].toInt(), 800);
    EXPECT_FALSE(visible(slid, "titleList"));
    EXPECT_EQ(ScriptedRun::find(slid, "hide")["picture"].toString(), "./images/teach/hide0_2.bmp");

    const QJsonArray back = run.dump("back.json");
    EXPECT_EQ(ScriptedRun::find(back, "webBrowser")["width"].toInt(), 550);
    EXPECT_TRUE(visible(back, "titleList"));
    EXPECT_EQ(ScriptedRun::find(back, "hide")["picture"].toString(), "./images/teach/hide0_1.bmp");

    const QJsonArray home = run.dump("home.json");
    EXPECT_EQ(ScriptedRun::find(home, "Image1")["picture"].toString(),
              ".\\images\\1part\\start.bmp");
    EXPECT_FALSE(visible(home, "titleList"));
    EXPECT_FALSE(visible(home, "webBrowser"));
}

// A teacher saved the first section's tree in a modern editor (UTF-8) and a
// list of lesson plans grew far beyond a list file's size: the titles read
// as written, the list is refused with a message naming it once.
TEST(ReadersE2E, AUtf8TreeReadsAsWrittenAndAnOversizedListIsRefusedByName) {
    ScriptedRun run;
    const QString tree = run.programFolder() + "/data/uran/1.sav";
    const QString list = run.programFolder() + "/data/teach/sygl.sav";
    // The run's files are links to the sample's: new files, not writes through them.
    ASSERT_TRUE(QFile::remove(tree) && QFile::remove(list));
    QFile utf8(tree);
    ASSERT_TRUE(utf8.open(QIODevice::WriteOnly));
    utf8.write(QStringLiteral("Һүүлшын үльгэрнүүд\r\n\tӨөдэ гараһан үнэгэн\r\n").toUtf8());
    utf8.close();
    QFile huge(list);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(10 * 1024 * 1024));
    huge.close();
    const QString script =
        registerAndSignIn("dulma", "pw-5") +
        QStringLiteral(
            "%1\nidle\nclick 335 145\nwaitfor TreeView1\nidle\ndump tree.json\n"
            "%2\nidle\n%3\nidle\n%4\nidle\n%5\nwaitfor FileMessage\ndump refused.json\n"
            "quit\n")
            .arg(kLiteraturePart, kReaderHome, kClickYes, kTeacherPart, kSubPart2);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();

    EXPECT_EQ(captions(ScriptedRun::find(run.dump("tree.json"), "TreeView1")),
              QStringList({"Һүүлшын үльгэрнүүд", "Өөдэ гараһан үнэгэн"}));
    const QJsonArray refused = run.dump("refused.json");
    QString message;
    for (const QJsonValue& widget : refused) {
        if (widget["window"].toString() == "FileMessage" &&
            widget["text"].toString().contains("sygl"))
            message = widget["text"].toString();
    }
    EXPECT_EQ(message.count("data/teach/sygl.sav"), 1) << message.toStdString();
    EXPECT_TRUE(message.contains("слишком большой")) << message.toStdString();
    EXPECT_TRUE(captions(ScriptedRun::find(refused, "titleList")).isEmpty());
}
