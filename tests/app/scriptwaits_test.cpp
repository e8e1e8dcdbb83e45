/*
 * Checks the two kinds of waiting: for a named widget to reach a state, and for the program to
 * become idle. A line of text is parsed into a WidgetCondition and a time bound; holds() then
 * compares the condition with the live widgets, and seen() puts their present state into words.
 * IdleCheck::busy() lists what is still pending, and an empty list means idle.
 */
#include "app/scriptwaits.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

using tavolin::IdleCheck;
using tavolin::WidgetCondition;
using State = WidgetCondition::State;

namespace {

struct ParseCase {
    const char* arguments;
    const char* name;
    State state;
    const char* text;
    int boundMs;
};

class WaitforParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(WaitforParsing, ReadsNameStateTextAndBound) {
    const ParseCase& c = GetParam();
    WidgetCondition condition;
    // -1 is no bound that any line writes, so a parse that left it untouched would fail on a line
    // such as "Ok 500".
    int boundMs = -1;
    QString error;
    ASSERT_TRUE(
        WidgetCondition::parse(QString::fromUtf8(c.arguments), &condition, &boundMs, &error))
        << error.toStdString();
    EXPECT_EQ(condition.name(), QString::fromUtf8(c.name));
    EXPECT_EQ(condition.state(), c.state);
    EXPECT_EQ(condition.text(), QString::fromUtf8(c.text));
    EXPECT_EQ(boundMs, c.boundMs);
}

// Without a state word the state is Shown. After text= spaces are kept, and a last number that
// follows other text is the bound: "Page text=Page 3 10000" gives the text "Page 3" and 10000 ms.
INSTANTIATE_TEST_SUITE_P(
    Lines, WaitforParsing,
    ::testing::Values(
        ParseCase{"Part1", "Part1", State::Shown, "", tavolin::kDefaultWaitBoundMs},
        ParseCase{"Part1 hidden", "Part1", State::Hidden, "", tavolin::kDefaultWaitBoundMs},
        ParseCase{"Ok 500", "Ok", State::Shown, "", 500},
        ParseCase{"Ok disabled 2500", "Ok", State::Disabled, "", 2500},
        ParseCase{"Memo1 text=Та бүридхүүлбэт!", "Memo1", State::TextIs, "Та бүридхүүлбэт!",
                  tavolin::kDefaultWaitBoundMs},
        ParseCase{"Memo1 text=  two  spaces 300", "Memo1", State::TextIs, "  two  spaces", 300},
        // A text that is a number alone stays the text.
        ParseCase{"Score text=12", "Score", State::TextIs, "12", tavolin::kDefaultWaitBoundMs},
        ParseCase{"Page text=Page 3 10000", "Page", State::TextIs, "Page 3", 10000},
        ParseCase{"Memo1 contains=бүридхүүл", "Memo1", State::TextContains, "бүридхүүл",
                  tavolin::kDefaultWaitBoundMs}));

TEST(WaitforParsing, RefusesAnUnknownStateAndAMissingName) {
    WidgetCondition condition;
    int boundMs = 0;
    QString error;
    EXPECT_FALSE(WidgetCondition::parse("Part1 visible", &condition, &boundMs, &error));
    EXPECT_TRUE(error.contains("visible"));
    EXPECT_FALSE(WidgetCondition::parse("", &condition, &boundMs, &error));
}

// ASSERT_TRUE cannot stand in a function that returns a value, so a failed parse is recorded and
// the test goes on. The bound is dropped, since holds() and seen() look only once.
WidgetCondition conditionOf(const QString& arguments) {
    WidgetCondition condition;
    int boundMs = 0;
    QString error;
    EXPECT_TRUE(WidgetCondition::parse(arguments, &condition, &boundMs, &error));
    return condition;
}

TEST(WaitforConditions, FollowWhatTheWidgetsShow) {
    // The window owns its children and deletes them at the end of the test, so their object names
    // cannot be found by later tests.
    QWidget window;
    auto* caption = new QLabel("Сайн байна", &window);
    caption->setObjectName("WaitCaption");
    auto* ok = new QPushButton("Ok", &window);
    ok->setObjectName("WaitOk");
    // Nothing shown yet: the window is hidden.
    EXPECT_FALSE(conditionOf("WaitCaption").holds());
    EXPECT_TRUE(conditionOf("WaitCaption hidden").holds());
    window.show();
    EXPECT_TRUE(conditionOf("WaitCaption").holds());
    EXPECT_TRUE(conditionOf("WaitCaption text=Сайн байна").holds());
    EXPECT_TRUE(conditionOf("WaitCaption contains=байна").holds());
    // text= wants the whole caption; the opening word alone is not enough.
    EXPECT_FALSE(conditionOf("WaitCaption text=Сайн").holds());
    EXPECT_TRUE(conditionOf("WaitOk enabled").holds());
    ok->setEnabled(false);
    EXPECT_FALSE(conditionOf("WaitOk enabled").holds());
    EXPECT_TRUE(conditionOf("WaitOk disabled").holds());
    caption->hide();
    EXPECT_TRUE(conditionOf("WaitCaption hidden").holds());
    EXPECT_FALSE(conditionOf("NoSuchWidget").holds());
}

TEST(WaitforConditions, SayWhatWasSeen) {
    QWidget window;
    auto* ok = new QPushButton("Болоо", &window);
    ok->setObjectName("SeenOk");
    ok->setEnabled(false);
    window.show();
    // Asked about "enabled", the answer still tells the actual state and the caption.
    const QString seen = conditionOf("SeenOk enabled").seen();
    EXPECT_TRUE(seen.contains("disabled")) << seen.toStdString();
    EXPECT_TRUE(seen.contains("Болоо")) << seen.toStdString();
    EXPECT_TRUE(conditionOf("Nowhere").seen().contains("no widget named Nowhere"));
}

TEST(IdleCheck, WaitsForShortSingleShotTimersOnly) {
    QWidget window;
    window.show();
    // A timer already pending here would spoil the count of one below.
    ASSERT_TRUE(IdleCheck::busy().isEmpty()) << IdleCheck::busy().join(", ").toStdString();
    auto* soon = new QTimer(&window);
    soon->setSingleShot(true);
    soon->start(500);
    EXPECT_EQ(IdleCheck::busy().size(), 1);
    soon->stop();
    // A clock that ticks for ever and a timer due much later are no screen change to wait for.
    auto* clock = new QTimer(&window);
    // At 100 ms this is shorter than the 500 ms timer that counted, so it is left out for
    // repeating, not for its interval.
    clock->start(100);
    auto* later = new QTimer(&window);
    later->setSingleShot(true);
    later->start(60000);
    EXPECT_TRUE(IdleCheck::busy().isEmpty()) << IdleCheck::busy().join(", ").toStdString();
}

}  // namespace
