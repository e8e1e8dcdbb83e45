// The choice and features exercises driven through the real program: a
// pupil opens a topic's exercise, clicks the blue places of its text,
// answers in the pop-up that opens at the pointer and checks; the grade
// ends up in the user register.

#include <gtest/gtest.h>

#include <QPoint>
#include <QStringList>

#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"

using namespace tavolin::e2e;

namespace {

// Topic "Үе ба ударени" (third of the first section) and its second
// exercise, the choice of the stressed syllable; and topic "Урта ба богони
// эгшэгүүд" (first of the second section) with its fourth exercise, the
// features of the vowels. A topic's number counts the section rows before it.
const char* kOpenChoice =
    "dclick 200 99\nidle\ndclick 220 150\nwaitfor ItemList\n"
    "dclick 300 405\nwaitfor CheckButton\nidle\n";
const char* kOpenFeatures =
    "dclick 200 116\nidle\ndclick 220 133\nwaitfor ItemList\n"
    "dclick 300 445\nwaitfor CheckButton\nidle\n";

// The places of the two texts, on the canvas.
const QList<QPoint> kChoicePlaces{{85, 139}, {135, 139}, {195, 139}, {255, 139}};
const QList<QPoint> kFeaturePlaces{{85, 129}, {175, 129}, {272, 129}, {322, 129}};

// Registers a pupil, signs in and opens the phonetics topic tree, collapsed.
QString signIn(const QString& login) {
    return registerAndSignIn(login, QStringLiteral("pw-5")) + openPhonetics();
}

// Clicks a place, presses option `option` (1-based) in the pop-up that
// opened at the pointer and closes the pop-up with its OK picture.
QString choose(QPoint place, int option) {
    const QPoint button = place + QPoint(12, 15 + 23 * (option - 1));
    const QPoint ok = place + QPoint(91, 66);
    return QStringLiteral(
               "click %1 %2\nwaitfor PlacePopup\nclick %3 %4\nidle\nclick %5 %6\n"
               "waitfor PlacePopup hidden\n")
        .arg(place.x())
        .arg(place.y())
        .arg(button.x())
        .arg(button.y())
        .arg(ok.x())
        .arg(ok.y());
}

// Clicks a place, ticks `features` in the pop-up and closes it.
QString tick(QPoint place, const QList<int>& features) {
    // Tick box rows of the pop-up, below the group captions.
    const int rows[] = {30, 51, 89, 110};
    QString script =
        QStringLiteral("click %1 %2\nwaitfor PlacePopup\n").arg(place.x()).arg(place.y());
    for (int f : features)
        script +=
            QStringLiteral("click %1 %2\nidle\n").arg(place.x() + 18).arg(place.y() + rows[f - 1]);
    return script + QStringLiteral("click %1 %2\nwaitfor PlacePopup hidden\n")
                        .arg(place.x() + 57)
                        .arg(place.y() + 133);
}

QString checkAndClose() {
    return checkExercise() + QStringLiteral("shot result.png\ndump result.json\n") + closeResult() +
           QStringLiteral("quit\n");
}

struct Solution {
    const char* name;
    QList<int> answers;  // the option given to each place
    int grade;
};

}  // namespace

TEST(MarkedPlacesE2E, ChoiceSolvedRightIsStoredAsFiveAndWrongAsTwo) {
    // Key: 1 - а, 2 - б, 3 - б, 4 - а.
    const Solution solutions[] = {{"right", {1, 2, 2, 1}, 5}, {"wrong", {1, 1, 2, 2}, 2}};
    for (const Solution& solution : solutions) {
        SCOPED_TRACE(solution.name);
        ScriptedRun run;
        QString script = signIn(QStringLiteral("sesegma")) + kOpenChoice;
        for (int n = 0; n < kChoicePlaces.size(); ++n)
            script += choose(kChoicePlaces[n], solution.answers[n]);
        script += QStringLiteral("dump chosen.json\n") + checkAndClose();
        ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();

        const QJsonObject summary = ScriptedRun::find(run.dump("chosen.json"), "ChoiceSummary");
        const QString expectedSummary =
            solution.grade == 5
                ? QString::fromUtf8("Түрүүшын үе дээрэ: 1, 4\nХоёрдохи үе дээрэ: 2, 3")
                : QString::fromUtf8("Түрүүшын үе дээрэ: 1, 2\nХоёрдохи үе дээрэ: 3, 4");
        EXPECT_EQ(summary["text"].toString(), expectedSummary);
        EXPECT_EQ(run.registerField("sesegma", "e1"),
                  QStringLiteral("t3^/2;%1^").arg(solution.grade));
    }
}

TEST(MarkedPlacesE2E, FeaturesSolvedRightIsStoredAsFiveAndWrongAsTwo) {
    // Key per place: 2,3; 1,4; 2,3; 1,3 (урта/богони, хатуу/зөөлэн).
    const QList<QList<int>> key{{2, 3}, {1, 4}, {2, 3}, {1, 3}};
    const QList<QList<int>> wrong{{2, 3}, {1, 4}, {2, 3}, {1, 4}};
    struct Case {
        const char* name;
        QList<QList<int>> ticks;
        int grade;
    };
    const Case cases[] = {{"right", key, 5}, {"wrong", wrong, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRun run;
        QString script = signIn(QStringLiteral("bair")) + kOpenFeatures;
        for (int n = 0; n < kFeaturePlaces.size(); ++n)
            script += tick(kFeaturePlaces[n], c.ticks[n]);
        script += checkAndClose();
        ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
        EXPECT_EQ(run.registerField("bair", "e1"), QStringLiteral("t5^/4;%1^").arg(c.grade));
    }
}
