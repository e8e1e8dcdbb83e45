/*
 * Holds the scripts of the presentations and finds the one a person starts. Small helpers each
 * build one action, step() groups actions with the wait that follows them, and makePresentations()
 * lists the scripts by person. presentationFor() builds that table on its first call and
 * afterwards hands out references into it. Positions, texts and waits are plain data here, so a
 * change to a script needs no change to the functions below, apart from clickableNames(), which
 * repeats the keys of the table.
 */
#include "family/presentation/presentationscript.h"

#include <map>

namespace tavolin::family {

namespace {

using Kind = ScriptAction::Kind;
using Actions = std::vector<ScriptAction>;

// The helpers fill ScriptAction by position, in the order kind, number, text, at, placed, rect,
// points. Reordering the fields of the struct means changing each helper as well. `placed` stays
// false here, so the default point (0, 0) does not pass for a place of its own.
ScriptAction colour(int person) {
    return {Kind::Colour, person, {}, {}, false, {}, {}};
}
// Sets `placed`, which marks `at` as a real position for the person's picture.
ScriptAction colourAt(int person, int left, int top) {
    return {Kind::Colour, person, {}, {left, top}, true, {}, {}};
}
ScriptAction grey(int person) {
    return {Kind::Grey, person, {}, {}, false, {}, {}};
}
ScriptAction portrait(int person) {
    return {Kind::Portrait, person, {}, {}, false, {}, {}};
}
ScriptAction hidePortrait() {
    return {Kind::HidePortrait, 0, {}, {}, false, {}, {}};
}
ScriptAction showPortrait() {
    return {Kind::ShowPortrait, 0, {}, {}, false, {}, {}};
}
// `number` is the handle by which dropTag() later names this tag; it counts within one script, so
// tag 1 means something else in each. The text is decoded as UTF-8, so this source has to stay in
// that encoding.
ScriptAction tag(int number, const char* text, int left, int top) {
    return {Kind::Tag, number, QString::fromUtf8(text), {left, top}, false, {}, {}};
}
ScriptAction dropTag(int number) {
    return {Kind::DropTag, number, {}, {}, false, {}, {}};
}
// `points` count from the top left corner of `rect`, not from the picture. With rect (8, 460, 460,
// 31) the point (45, 15) lies at (53, 475) in the coordinates of `rect`.
ScriptAction bracket(int number, QRect rect, std::vector<QPoint> points) {
    return {Kind::Bracket, number, {}, {}, false, rect, std::move(points)};
}
ScriptAction dropBracket(int number) {
    return {Kind::DropBracket, number, {}, {}, false, {}, {}};
}
ScriptAction stop() {
    return {Kind::Stop, 0, {}, {}, false, {}, {}};
}

// `waitSet` is the wait after this step, not before it. Left at 0, it keeps the last wait that was
// set, so an even rhythm needs its number only once.
ScriptStep step(Actions actions, int waitSet = 0) {
    return {std::move(actions), waitSet};
}

// clang-format off
std::map<int, Presentation> makePresentations() {
    // Each entry gives person, names coloured at the start, portrait, sound, first wait and steps,
    // and its map key repeats the person. Each script ends in a step with stop(), and a bracket is
    // dropped together with its term tag by a later step. For person 10 the steps 1 to 5 run at
    // 6000, 9200, 12400, 15600 and 18800 ms; step 5 then sets 7000, which puts step 6 at 25800 ms.
    std::map<int, Presentation> all;
    all[10] = {10, {10}, 10, "\\mp3\\01_Baras.mp3", 6000, {
        step({colour(13), colour(15), colour(17), colour(19)}, 3200),
        step({tag(1, "хүбүүн", 35, 359), portrait(13)}),
        step({tag(2, "басаган", 152, 359), portrait(15)}),
        step({tag(3, "хүбүүн", 329, 359), portrait(17)}),
        step({tag(4, "басаган", 450, 359), portrait(19)}, 7000),
        step({colour(21), portrait(21), tag(5, "аша хүбүүн", 30, 448)}, 5000),
        step({colour(25), tag(6, "аша хүбүүн", 321, 448), portrait(25)}),
        step({bracket(1, {8, 460, 460, 31}, {{45, 0}, {45, 15}, {335, 15}, {335, 0}}),
              tag(20, "үеэлэ", 170, 460)}),
        step({dropBracket(1), dropTag(20), colour(29), portrait(29)}, 4000),
        step({colour(32), portrait(32)}, 3000),
        step({tag(7, "гуша", 60, 535), tag(8, "гуша", 355, 535)}, 7000),
        step({bracket(3, {33, 535, 400, 31}, {{35, 12}, {35, 25}, {338, 25}, {338, 12}}),
              tag(18, "хаяала", 184, 548)}, 3000),
        step({dropBracket(3), dropTag(18), stop()}),
    }};
    // Steps without actions only lengthen a pause: person 33 is coloured 1500 + 4000 = 5500 ms
    // after person 31. The empty step before stop() keeps the wait of 2800, so the end comes 5600
    // ms after person 34 is coloured. The portrait hidden in step 3 returns in step 6, where
    // portrait 15 is set before showPortrait().
    all[11] = {11, {11}, 11, "\\mp3\\02_Baljad.mp3", 9000, {
        step({colour(10), portrait(10), tag(1, "нүхэр", 244, 273)}, 1000),
        step({colour(13), colour(17), tag(19, "хүбүүн", 35, 357), tag(20, "хүбүүн", 329, 357)}, 3000),
        step({grey(13), grey(17), dropTag(19), dropTag(20), hidePortrait()}, 1000),
        step({colour(15), colour(19), tag(18, "басаган", 153, 357), tag(17, "басаган", 451, 357)}, 3000),
        step({grey(15), grey(19), dropTag(18), dropTag(17)}, 2000),
        step({colour(15), portrait(15), showPortrait(), tag(2, "басаган", 153, 357)}, 700),
        step({colour(19), portrait(19), tag(3, "басаган", 450, 357)}, 3300),
        step({colour(23), portrait(23)}, 500),
        step({colour(27), portrait(27)}, 2500),
        step({bracket(1, {155, 448, 376, 31}, {{15, 1}, {15, 15}, {315, 15}, {315, 1}}),
              tag(16, "үүри", 310, 450)}, 4500),
        step({dropBracket(1), dropTag(16)}, 4000),
        step({bracket(4, {155, 448, 376, 31}, {{15, 12}, {15, 25}, {315, 25}, {315, 11}}),
              tag(15, "бүлэ", 310, 460)}, 5000),
        step({dropBracket(4), dropTag(15), colour(30), portrait(30)}, 500),
        step({colour(31), portrait(31)}, 1500),
        step({}, 4000),
        step({colour(33), portrait(33)}, 1000),
        step({}, 2000),
        step({portrait(30)}, 1500),
        step({portrait(31)}),
        step({portrait(33)}, 700),
        step({colour(34), portrait(34)}, 2800),
        step({}),
        step({stop()}),
    }};
    // The wait of the last step before stop() decides how long the final picture stays: here the
    // end comes at 1000 + 5000 + 12000 = 18000 ms.
    all[13] = {13, {13}, 13, "\\mp3\\03_Sodnom.mp3", 1000, {
        step({colour(14), portrait(14), tag(1, "һамган", 75, 360)}, 5000),
        step({colour(10), portrait(10), tag(2, "аба", 247, 275)}, 12000),
        step({stop()}),
    }};
    all[14] = {14, {14}, 14, "\\mp3\\04_Medegmaa.mp3", 2000, {
        step({colour(11), portrait(11), tag(1, "хадам эжы", 270, 274)}, 6000),
        step({stop()}),
    }};
    // Person 3 is the one person in these scripts who is coloured at a place of its own.
    all[15] = {15, {15}, 15, "\\mp3\\Surjen_f1.mp3", 13000, {
        step({colour(5), portrait(5), tag(1, "үбгэн аба", 110, 198)}, 2500),
        step({colour(6), portrait(6), tag(2, "хүгшэн эжы", 172, 198)}),
        step({colourAt(3, 70, 79), portrait(3), tag(3, "буурал үбгэн", 60, 128)}),
        step({colour(1), portrait(1), tag(4, "үндэр үбгэн", 30, 57)}, 2500),
        step({colour(8), portrait(8), tag(5, "нагаса аба", 387, 197)}),
        step({colour(7), portrait(7), tag(6, "нагаса эжы", 321, 197)}, 2200),
        step({colour(4), portrait(4), tag(7, "буурал нагаса", 432, 128)}, 2000),
        step({colour(2), portrait(2), tag(8, "үндэр нагаса", 468, 57)}),
        step({stop()}),
    }};
    // The ninth step takes bracket 1 and tag 8 away and puts up bracket 2 and tag 9 in the same
    // tick, so there is no pause between the two terms.
    all[17] = {17, {17}, 17, "\\mp3\\06_Seren.mp3", 5000, {
        step({colour(19), portrait(19), tag(1, "?", 464, 358)}, 1000),
        step({colour(15), portrait(15), tag(2, "эгэшэ", 156, 358)}, 3000),
        step({colour(13), portrait(13), tag(3, "аха", 38, 358)}, 2000),
        step({colour(14), portrait(14), tag(4, "абгайхан", 71, 358)}),
        step({colour(16), portrait(16), tag(5, "хуряахай", 193, 358)}),
        step({colour(20), portrait(20), tag(6, "хүрьгэн", 492, 358)}),
        step({colour(18), portrait(18), tag(7, "һамган", 365, 358)}, 4000),
        step({bracket(1, {48, 373, 367, 40}, {{40, 1}, {40, 14}, {332, 14}, {332, 1}}),
              tag(8, "абиһаалин", 204, 374)}, 8000),
        step({dropBracket(1), dropTag(8),
              bracket(2, {190, 373, 367, 40}, {{20, 1}, {20, 14}, {322, 14}, {322, 1}}),
              tag(9, "база", 350, 374)}, 7000),
        step({dropBracket(2), dropTag(9), stop()}),
    }};
    all[19] = {19, {19}, 19, "\\mp3\\07_Selmeg.mp3", 5000, {
        step({colour(9), portrait(9), tag(1, "абга", 110, 275)}, 3000),
        step({colour(12), portrait(12), tag(2, "нагаса абгай", 402, 275)}, 9000),
        step({stop()}),
    }};
    // The second step sets no wait, so 2000 ms still holds and the steps run at 6000, 8000 and
    // 10000 ms.
    all[21] = {21, {21}, 21, "\\mp3\\08_Munxe.mp3", 6000, {
        step({colour(22), portrait(22), tag(1, "һамган", 74, 445)}, 2000),
        step({colour(29), portrait(29), tag(2, "хүбүүн", 60, 533)}),
        step({stop()}),
    }};
    all[22] = {22, {22}, 22, "\\mp3\\09_Valya.mp3", 3000, {
        step({colour(29), portrait(29), tag(1, "хүбүүн", 60, 533)}, 5000),
        step({stop()}),
    }};
    all[23] = {23, {23}, 23, "\\mp3\\10_Dari.mp3", 2000, {
        step({colour(24), portrait(24), tag(1, "нүхэр", 198, 445)}, 3500),
        step({colour(10), portrait(10), tag(2, "нагаса аба", 232, 274)}, 4000),
        step({stop()}),
    }};
    all[24] = {24, {24}, 24, "\\mp3\\11_Bayar.mp3", 17500, {
        step({colour(23), portrait(23), tag(1, "һамган", 155, 445)}, 2000),
        step({colour(31), portrait(31), tag(2, "басаган", 208, 535)}, 500),
        step({colour(30), portrait(30), tag(3, "басаган", 145, 535)}, 2500),
        step({stop()}),
    }};
    // With stop() as its single step, the first wait is the whole length of the presentation, here
    // 24000 ms.
    all[26] = {26, {26}, 26, "\\mp3\\12_Sanjima.mp3", 24000, {step({stop()})}};
    all[28] = {28, {28}, 28, "\\mp3\\13_Ochir.mp3", 2000, {
        step({colour(27), portrait(27), tag(1, "һамган", 453, 445)}, 9000),
        step({colour(33), portrait(33), tag(2, "хүбүүн", 431, 535)}, 2000),
        step({colour(34), portrait(34), tag(3, "басаган", 484, 535)}, 18500),
        step({stop()}),
    }};
    all[29] = {29, {29}, 29, "\\mp3\\Agbaan.mp3", 15000, {step({stop()})}};
    // Persons 30 and 31 share one presentation: either name colours both, shows portrait 30 and
    // plays the same recording. A change to one entry belongs in the other too.
    all[30] = {30, {30, 31}, 30, "\\mp3\\Girls.mp3", 32000, {step({stop()})}};
    all[31] = {31, {30, 31}, 30, "\\mp3\\Girls.mp3", 32000, {step({stop()})}};
    all[32] = {32, {32}, 32, "\\mp3\\Dasha.mp3", 26000, {step({stop()})}};
    all[33] = {33, {33}, 33, "\\mp3\\Rinch.mp3", 17000, {step({stop()})}};
    return all;
}
// clang-format on

}  // namespace

// Adds up the waits before step n. For person 10 and n = 3 this is 6000 + 3200 + 3200 = 12400. An
// n of 1 or less gives the first wait, and an n past the end gives the time one wait after the
// last step.
int Presentation::stepTime(int n) const {
    int time = firstWait;
    int wait = firstWait;
    for (int k = 1; k < n && k <= static_cast<int>(steps.size()); ++k) {
        // The wait set by step k already counts for the gap between k and k + 1, so it is taken
        // over before the sum grows.
        if (steps[static_cast<std::size_t>(k - 1)].waitSet > 0)
            wait = steps[static_cast<std::size_t>(k - 1)].waitSet;
        time += wait;
    }
    return time;
}

// The returned reference stays valid until the program ends, because both the table and `none` are
// static and const. A caller tells an unknown person by `person` being 0 and `steps` being empty.
const Presentation& presentationFor(int person) {
    static const std::map<int, Presentation> all = makePresentations();
    static const Presentation none;
    const auto found = all.find(person);
    return found == all.end() ? none : found->second;
}

// These are exactly the keys of makePresentations(), kept in step by hand. A name listed here
// without an entry there would get the empty presentation.
const std::vector<int>& clickableNames() {
    static const std::vector<int> names{10, 11, 13, 14, 15, 17, 19, 21, 22,
                                        23, 24, 26, 28, 29, 30, 31, 32, 33};
    return names;
}

}  // namespace tavolin::family
