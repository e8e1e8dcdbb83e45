/*
 * Checks how a grade becomes a phrase, a sound file and a text position, and how the grades of a
 * control are averaged and summed up. The random choice comes in as a function from a low and a
 * high bound to a number, so most tests pass a fixed source that also records the bounds. This
 * lets them verify both the chosen file and how many variants the code believes it has. One test
 * uses the system source and checks the range alone.
 */
#include "exercises/verdict.h"

#include <gtest/gtest.h>

#include "exercises/controlsummary.h"

using namespace tavolin;

namespace {

// A random source that always picks `pick`, clamped into the range, and
// remembers the range it was asked for.
struct FixedRandom {
    int pick = 1;
    int lo = 0;
    int hi = 0;
    RandomSource source() {
        // The lambda keeps a pointer to this object, so the FixedRandom must outlive the source it
        // hands out. The bounds noted here are those of the latest call.
        return [this](int l, int h) {
            lo = l;
            hi = h;
            return std::clamp(pick, l, h);
        };
    }
};

}  // namespace

TEST(ChooseVerdict, ExercisePhrasesAndSoundsByGrade) {
    struct Case {
        int grade;
        int pick;
        const char16_t* text;
        // The expected upper bound, which is the number of phrases for that grade; too high a
        // value would ask for a phrase that does not exist.
        int count;
    };
    const Case cases[] = {
        {2, 1, u"Бодожо һураха шухала!", 5},
        {2, 5, u"Анхаралтайгаар хэжэ үзэ!", 5},
        {3, 1, u"Түргэн түүхэй, удаан даамай.", 3},
        {3, 3, u"Анхаралтайгаар хэжэ үзэ!", 3},
        {4, 2, u"Эрмэлзэлбэл, эсэстэнь\n\rхүрэхые оролдо!", 3},
        {4, 3, u"Ажалай ашаар\n\rалдар соло олдодог.", 3},
        {5, 2, u"Онсо һайн!", 4},
        {5, 4, u"Бэрхэш!", 4},
    };
    for (const Case& c : cases) {
        FixedRandom random{c.pick};
        const Verdict v = ChooseVerdict(c.grade, false, random.source());
        EXPECT_EQ(v.text, QString::fromUtf16(c.text)) << c.grade << "/" << c.pick;
        // Phrase and sound share one drawn number, so what is heard belongs to what is read.
        EXPECT_EQ(v.sound, QStringLiteral("./sound/sample_ex/%1/%2.wav").arg(c.grade).arg(c.pick));
        EXPECT_EQ(random.lo, 1);
        EXPECT_EQ(random.hi, c.count) << c.grade;
        EXPECT_EQ(v.left, 75);
        EXPECT_EQ(v.fontSize, 10);
    }
}

// In a control, grades 2 and 3 both count as wrong and use folder 2, while 4 and 5 count as right
// and use folder 5. Pick 4 lies within both ranges, so the file number stays 4 in each case.
TEST(ChooseVerdict, ControlItemsAreRightOrWrong) {
    struct Case {
        int grade;
        const char16_t* text;
        const char* folder;
        int count;
    };
    const Case cases[] = {
        {2, u"Буруу", "2", 6}, {3, u"Буруу", "2", 6}, {4, u"Зүб", "5", 5}, {5, u"Зүб", "5", 5}};
    for (const Case& c : cases) {
        FixedRandom random{4};
        const Verdict v = ChooseVerdict(c.grade, true, random.source());
        EXPECT_EQ(v.text, QString::fromUtf16(c.text)) << c.grade;
        EXPECT_EQ(v.sound, QStringLiteral("./sound/ex/%1/4.mp3").arg(QLatin1String(c.folder)));
        EXPECT_EQ(random.hi, c.count) << c.grade;
        EXPECT_EQ(v.left, 150);
        EXPECT_EQ(v.fontSize, 16);
    }
}

// Grades 0 and 1 stand for errors, not for a pupil's performance, so both phrase and sound stay
// empty.
TEST(ChooseVerdict, ErrorGradesOfAnExerciseHaveNoPhrase) {
    FixedRandom random;
    for (int grade : {0, 1}) {
        const Verdict v = ChooseVerdict(grade, false, random.source());
        EXPECT_TRUE(v.text.isEmpty());
        EXPECT_TRUE(v.sound.isEmpty());
    }
}

TEST(ChooseVerdict, TheSystemSourceStaysInRange) {
    const RandomSource random = systemRandom();
    for (int i = 0; i < 200; ++i) {
        const Verdict v = ChooseVerdict(2, false, random);
        EXPECT_FALSE(v.text.isEmpty());
        // From "./sound/sample_ex/2/3.wav" this takes "3.wav", then "3". A path without a number
        // would turn into 0 and fail the lower bound.
        const int n = v.sound.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toInt();
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 5);
    }
}

// A half goes to the even neighbour: 4.5 becomes 4 and 3.5 also becomes 4, where ordinary rounding
// would make the first 5. An empty list gives 0 and must not divide by its size.
TEST(ControlAverage, RoundsHalvesToEven) {
    struct Case {
        QList<int> grades;
        int average;
    };
    const Case cases[] = {
        {{5, 4}, 4},        // 4.5
        {{4, 3}, 4},        // 3.5
        {{3, 2}, 2},        // 2.5
        {{5, 4, 4}, 4},     // 4.33
        {{5, 5, 4}, 5},     // 4.67
        {{5, 5, 4, 4}, 4},  // 4.5
        {{5, 5, 5, 4}, 5},  // 4.75
        {{2}, 2},          {{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 4}, 5},
        {{}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(controlAverage(c.grades), c.average) << c.grades.size();
}

TEST(ControlSummary, VerdictPictureAndSoundByAverage) {
    struct Case {
        QList<int> grades;
        int average;
        const char16_t* verdict;
        int soundCount;
    };
    const Case cases[] = {
        {{5, 4, 4}, 4, u"Һайн", 5}, {{5, 5}, 5, u"Онсо һайн", 5}, {{3, 3, 4}, 3, u"Дунда", 6},
        {{2, 3}, 2, u"Муу", 6},     {{0, 0, 5}, 2, u"Муу", 6},  // unchecked items never take it
                                                                // below 2
    };
    for (const Case& c : cases) {
        // Pick 6 is clamped to the upper bound, so the last sound of the folder is expected: file
        // 5 where five exist, file 6 where six do. That is why soundCount also serves as the file
        // number below.
        FixedRandom random{6};
        const ControlSummary s = summarizeControl(c.grades, random.source());
        // For {0, 0, 5} the mean is 1.67, which rounds to 2; for {2, 3} it is 2.5, which goes to
        // the even 2.
        EXPECT_EQ(s.average, c.average);
        EXPECT_EQ(s.verdict, QString::fromUtf16(c.verdict));
        EXPECT_EQ(s.picture, QStringLiteral("./images/viewres/%1.bmp").arg(c.average));
        EXPECT_EQ(random.hi, c.soundCount);
        EXPECT_EQ(s.sound,
                  QStringLiteral("./sound/ctrl/%1/%2.mp3").arg(c.average).arg(c.soundCount));
    }
}
