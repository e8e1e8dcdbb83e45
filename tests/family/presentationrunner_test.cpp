// The presentations of the family picture, driven by a fake clock.

#include "family/presentation/presentationrunner.h"

#include <gtest/gtest.h>

using namespace tavolin::family;

namespace {

// Ticks the runner as a timer would, without waiting.
class FakeClock : public StepClock {
  public:
    // Clearing the elapsed time makes a restart count a full interval, also when start() is called
    // from inside a tick.
    void start(int milliseconds) override {
        interval_ = milliseconds;
        sinceTick_ = 0;
        active_ = true;
    }
    void stop() override { active_ = false; }

    void attach(PresentationRunner* runner) { runner_ = runner; }
    // Lets `milliseconds` pass; every tick that falls due runs.
    void advance(int milliseconds) {
        // Both conditions are read again after a tick, because the tick may stop the clock or set
        // another interval. Time beyond a tick is carried on: with 6000 set, advance(9200) ticks
        // at 6000 and goes on with the remaining 3200. The interval must be above zero, or the
        // loop would use up no time.
        while (active_ && milliseconds > 0) {
            const int left = interval_ - sinceTick_;
            // The comparison is strict, so a tick due exactly at the end of the span still runs:
            // with 6000 set, 5999 only adds up and one more millisecond ticks.
            if (milliseconds < left) {
                sinceTick_ += milliseconds;
                return;
            }
            milliseconds -= left;
            sinceTick_ = 0;
            runner_->tick();
        }
    }
    bool active() const { return active_; }
    int interval() const { return interval_; }

  private:
    PresentationRunner* runner_ = nullptr;
    int interval_ = 0;
    int sinceTick_ = 0;
    bool active_ = false;
};

// Ties clock and runner to each other: the runner starts and stops the clock, and the clock calls
// the runner's tick(). No real timer or event loop takes part, so the moment of a step is exact.
class PresentationRunnerTest : public ::testing::Test {
  protected:
    PresentationRunnerTest() : runner_(clock_) {
        clock_.attach(&runner_);
        runner_.onStopped = [this] { ++stops_; };
    }
    // Lets the clock run to `ms` after the start.
    void runTo(int ms) {
        // `ms` is an absolute time while advance() takes a span, so a test can name the moments of
        // a script directly. Times must not go down within a test, and now_ is not reset by a
        // second start.
        clock_.advance(ms - now_);
        now_ = ms;
    }
    // A missing tag gives an empty string instead of the exception that at() would throw, so a
    // check for emptiness also covers a tag that was dropped.
    QString tag(int k) const {
        const auto found = runner_.state().tags.find(k);
        return found == runner_.state().tags.end() ? QString() : found->second.text;
    }

    // The clock is declared before the runner because members are built in this order and the
    // runner's constructor receives the clock.
    FakeClock clock_;
    PresentationRunner runner_;
    int now_ = 0;
    // Counts the onStopped calls, which shows both that an end was reported and that it was
    // reported once.
    int stops_ = 0;
};

TEST_F(PresentationRunnerTest, ScriptAColoursAndTagsAtItsTicks) {
    ASSERT_TRUE(runner_.start(10));
    EXPECT_TRUE(runner_.state().coloured(10));
    EXPECT_TRUE(runner_.state().underlined(10));
    EXPECT_EQ(runner_.state().portrait, 10);
    EXPECT_TRUE(runner_.state().portraitShown);
    EXPECT_EQ(clock_.interval(), 6000);

    // One millisecond before the first step nothing of it may show. Together with the next call
    // this pins the step to exactly 6000.
    runTo(5999);
    EXPECT_FALSE(runner_.state().coloured(13));
    runTo(6000);  // step 1
    for (int p : {13, 15, 17, 19})
        EXPECT_TRUE(runner_.state().coloured(p)) << p;
    // Step 1 colours these persons without underlining them. The underline belongs to the name
    // that was started.
    EXPECT_FALSE(runner_.state().underlined(13));
    runTo(9200);  // step 2, 3200 later
    EXPECT_EQ(tag(1), QStringLiteral("хүбүүн"));
    EXPECT_EQ(runner_.state().tags.at(1).at, QPoint(35, 359));
    EXPECT_EQ(runner_.state().portrait, 13);
    // The 9600 milliseconds since step 2 take in steps 3, 4 and 5. The interval set by step 5 then
    // puts step 6 at 18800 + 7000 = 25800, which the next two times enclose.
    runTo(18800);  // step 5 sets 7000
    EXPECT_EQ(tag(4), QStringLiteral("басаган"));
    runTo(25799);
    EXPECT_FALSE(runner_.state().coloured(21));
    runTo(25800);  // step 6
    EXPECT_TRUE(runner_.state().coloured(21));
    EXPECT_EQ(tag(5), QStringLiteral("аша хүбүүн"));
    runTo(35800);  // step 8: the bracket of the cousins
    ASSERT_EQ(runner_.state().brackets.count(1), 1u);
    EXPECT_EQ(runner_.state().brackets.at(1).rect, QRect(8, 460, 460, 31));
    EXPECT_EQ(tag(20), QStringLiteral("үеэлэ"));
    runTo(40800);  // step 9 drops them
    EXPECT_EQ(runner_.state().brackets.count(1), 0u);
    EXPECT_TRUE(tag(20).isEmpty());
    EXPECT_TRUE(runner_.running());
    EXPECT_EQ(stops_, 0);
    runTo(57800);  // step 13 ends it
    EXPECT_FALSE(runner_.running());
    EXPECT_FALSE(clock_.active());
    EXPECT_EQ(stops_, 1);
    // The time computed from the script must agree with the time at which the clock actually ended
    // it.
    EXPECT_EQ(presentationFor(10).stepTime(13), 57800);
}

TEST_F(PresentationRunnerTest, WhatAPresentationLeftStaysAfterItEndsByItself) {
    runner_.start(13);
    // The sum of the script's intervals, 18000, brings the clock exactly to the closing step.
    runTo(1000 + 5000 + 12000);
    EXPECT_FALSE(runner_.running());
    EXPECT_FALSE(runner_.state().portraitShown);
    EXPECT_EQ(tag(1), QStringLiteral("һамган"));
    EXPECT_EQ(tag(2), QStringLiteral("аба"));
    runner_.cancel();  // a double click does nothing now
    EXPECT_EQ(runner_.state().tags.size(), 2u);
    // Still one: cancel() on a runner that has already ended must not report a second stop.
    EXPECT_EQ(stops_, 1);
    // the next presentation clears them and greys every picture first
    runner_.start(14);
    EXPECT_TRUE(runner_.state().tags.empty());
    EXPECT_FALSE(runner_.state().coloured(10));
    // 13 was the name started before, so its underline has to go when 14 gets one.
    EXPECT_FALSE(runner_.state().underlined(13));
    EXPECT_TRUE(runner_.state().underlined(14));
}

TEST_F(PresentationRunnerTest, ADoubleClickStopsAtOnceAndKeepsTheColours) {
    runner_.start(17);
    runTo(5000 + 1000 + 3000);  // steps 1 to 3
    // step() gives the step that comes next, so it is 4 after steps 1 to 3 have run.
    ASSERT_EQ(runner_.step(), 4);
    runner_.cancel();
    EXPECT_FALSE(runner_.running());
    EXPECT_FALSE(clock_.active());
    EXPECT_FALSE(runner_.state().portraitShown);
    EXPECT_TRUE(runner_.state().tags.empty());
    EXPECT_TRUE(runner_.state().coloured(19));
    EXPECT_TRUE(runner_.state().underlined(17));
    // The stopped clock makes advance() return at once. Had cancel() left it active, the remaining
    // steps would have changed the colours by now.
    runTo(60000);  // no more steps run
    EXPECT_FALSE(runner_.state().coloured(14));
    EXPECT_EQ(stops_, 1);
}

TEST_F(PresentationRunnerTest, NoOtherNameStartsWhileOneRuns) {
    runner_.start(22);
    // The refused start returns false and must leave the running presentation as it is, which the
    // person number confirms.
    EXPECT_FALSE(runner_.start(10));
    EXPECT_EQ(runner_.current()->person, 22);
}

TEST_F(PresentationRunnerTest, TheTwinsStartTheSamePresentation) {
    for (int twin : {30, 31}) {
        // A running presentation refuses a new start, so the first twin's has to be cancelled
        // before the second can begin. In the first pass this meets an idle runner.
        runner_.cancel();
        ASSERT_TRUE(runner_.start(twin));
        EXPECT_TRUE(runner_.state().coloured(30));
        EXPECT_TRUE(runner_.state().coloured(31));
        EXPECT_TRUE(runner_.state().underlined(30));
        EXPECT_TRUE(runner_.state().underlined(31));
        EXPECT_EQ(runner_.state().portrait, 30);
        EXPECT_EQ(runner_.current()->sound, QStringLiteral("\\mp3\\Girls.mp3"));
    }
    // No time passed inside the loop, so now_ is still 0 and the 32000 count from the second
    // twin's start.
    runTo(32000);  // stop only
    EXPECT_FALSE(runner_.running());
}

TEST_F(PresentationRunnerTest, NamesThatStartNothing) {
    for (int p : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16, 18, 20, 25, 27, 34})
        EXPECT_FALSE(runner_.start(p)) << p;
    // The 16 numbers refused above and these 18 make up 34 in total.
    EXPECT_EQ(clickableNames().size(), 18u);
    for (int p : clickableNames())
        EXPECT_EQ(presentationFor(p).person, p);
}

TEST_F(PresentationRunnerTest, AMovedPictureReturnsToItsPlaceAtTheNextStart) {
    runner_.start(15);
    // The intervals add up to 18000, the moment of step 3.
    runTo(13000 + 2500 + 2500);  // step 3 colours person 3 three pixels lower
    EXPECT_EQ(runner_.state().movedTo(3), QPoint(70, 79));
    runner_.cancel();
    runner_.start(13);
    // movedTo() holds a value only for a displaced picture, so an empty result means the picture
    // is back at its own place.
    EXPECT_FALSE(runner_.state().movedTo(3).has_value());
}

}  // namespace
