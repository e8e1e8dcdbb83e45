#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

namespace tavolin::family {

// One action of a presentation's script.
struct ScriptAction {
    enum class Kind {
        Colour,    // person's colour picture (at `at` when set)
        Grey,      // person's black-and-white picture again
        Portrait,  // person's large portrait
        HidePortrait,
        ShowPortrait,
        Tag,  // term tag `number` with `text` at `at`
        DropTag,
        Bracket,  // bracket `number` over `rect`, a polyline through `points`
        DropBracket,
        Stop,
    };
    Kind kind = Kind::Stop;
    int number = 0;  // person, tag or bracket
    QString text;
    QPoint at;
    bool placed = false;  // Colour: `at` holds a place of its own
    QRect rect;
    std::vector<QPoint> points;
};

// A step of the script and the wait it sets for the steps after it (0: the
// wait stays as it was).
struct ScriptStep {
    std::vector<ScriptAction> actions;
    int waitSet = 0;
};

// What a click on one of the clickable names starts: the persons coloured
// and underlined at once, the first portrait, the recording, the first wait
// and the steps run by the timer.
struct Presentation {
    int person = 0;             // the clicked name
    std::vector<int> coloured;  // coloured and underlined at the start
    int portrait = 0;
    QString sound;      // after the family folder
    int firstWait = 0;  // ms before step 1
    std::vector<ScriptStep> steps;

    // Time from the start at which step n (1-based) runs.
    int stepTime(int n) const;
};

// The presentation that a click on `person`'s name starts; none (person 0)
// for a name that is not clickable.
const Presentation& presentationFor(int person);
// The eighteen clickable names.
const std::vector<int>& clickableNames();

}  // namespace tavolin::family
