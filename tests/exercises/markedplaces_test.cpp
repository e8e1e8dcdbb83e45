/*
 * Checks exercises where a pupil gives each numbered place in a text one of several lettered
 * options. MarkedText::parse turns marks such as |word*1 into places with positions in the shown
 * text, and placeAt leads from a character back to its place. ChoiceOptions::parse reads the
 * captions. PlaceChoices keeps the current place and the option of each place, so reset comes
 * first and pick before choose; grade then compares the letters with the key. popupPosition keeps
 * a popup on the screen.
 */
#include "exercises/markedplaces.h"

#include <gtest/gtest.h>

using namespace tavolin;

namespace {

// Place numbers start at 1 and the list at 0. The positions refer to the shown text, so cutting
// there proves that they were corrected for the removed bars, stars and ampersand.
QString shownPlace(const MarkedText& text, int n) {
    const MarkedPlace& place = text.places[n - 1];
    return text.shown.text.mid(place.start, place.length);
}

QString shownNumber(const MarkedText& text, int n) {
    const MarkedPlace& place = text.places[n - 1];
    return text.shown.text.mid(place.numberStart, place.numberLength);
}

}  // namespace

TEST(MarkedText, PlacesLoseTheirBarsAndStarsAndKeepTheirText) {
    const MarkedText text =
        MarkedText::parse(QStringLiteral("Падеж шэлэхэ.&Би |гэртэ*1 |номые*2 уншанаб.\r\n"));
    EXPECT_EQ(text.shown.text, "Падеж шэлэхэ.Би гэртэ1 номые2 уншанаб.");
    // 5 letters, a space, 6 letters and the full stop make 13.
    EXPECT_EQ(text.shown.boldLength, 13);
    ASSERT_EQ(text.placeCount(), 2);
    EXPECT_EQ(text.places[0].text, "гэртэ");
    EXPECT_EQ(shownPlace(text, 1), "гэртэ");
    EXPECT_EQ(shownNumber(text, 1), "1");
    EXPECT_EQ(shownPlace(text, 2), "номые");
    EXPECT_EQ(shownNumber(text, 2), "2");
    // The task text loses only its bars: the ampersand and the stars stay, and the final CR LF
    // becomes one newline, which the shown text does not have.
    EXPECT_EQ(text.task, "Падеж шэлэхэ.&Би гэртэ*1 номые*2 уншанаб.\n");
}

TEST(MarkedText, NumberingStopsAtTheFirstGapAndLaterMarksStayAsTyped) {
    // With *3 absent, numbering ends after 2. The mark with *4 is then plain text and keeps both
    // its bar and its star.
    const MarkedText text = MarkedText::parse(QStringLiteral("&|аха*1 |гэр*2 |ном*4"));
    ASSERT_EQ(text.placeCount(), 2);
    EXPECT_EQ(text.places[0].text, "аха");
    EXPECT_EQ(text.places[1].text, "гэр");
    EXPECT_EQ(text.shown.text, "аха1 гэр2 |ном*4");
}

TEST(MarkedText, PlacesMayStandOutOfOrder) {
    const MarkedText text = MarkedText::parse(QStringLiteral("&|аха*1 |ном*3 |гэр*2"));
    ASSERT_EQ(text.placeCount(), 3);
    EXPECT_EQ(text.shown.text, "аха1 ном3 гэр2");
    // Places are stored by number, so place 2 is the word that stands last in the text.
    EXPECT_EQ(shownPlace(text, 2), "гэр");
    EXPECT_EQ(shownPlace(text, 3), "ном");
    EXPECT_EQ(shownNumber(text, 3), "3");
}

TEST(MarkedText, TwoDigitNumbersAreNotTakenForOneDigitOnes) {
    QString task = QStringLiteral("&");
    // arg fills both %1 at once, giving "|w12*12" for 12. The digit inside the word also shows
    // that only the number after the star is taken off.
    for (int n = 1; n <= 12; ++n)
        task += QStringLiteral("|w%1*%1 ").arg(n);
    const MarkedText text = MarkedText::parse(task);
    ASSERT_EQ(text.placeCount(), 12);
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(shownPlace(text, n), QStringLiteral("w%1").arg(n)) << n;
        EXPECT_EQ(shownNumber(text, n), QString::number(n)) << n;
    }
}

TEST(MarkedText, ANumberWithoutItsOwnBarIsAPlaceWithoutText) {
    const MarkedText text = MarkedText::parse(QStringLiteral("&|аха*1 ном*2 |гэр*3"));
    ASSERT_EQ(text.placeCount(), 3);
    EXPECT_EQ(text.places[0].text, "аха");
    // No bar stands between *1 and *2, so place 2 is empty rather than borrowing the bar or the
    // word of place 1. It still counts, which keeps the numbering going to 3.
    EXPECT_EQ(text.places[1].text, "");
    EXPECT_EQ(text.places[1].length, 0);
    EXPECT_EQ(shownNumber(text, 2), "2");
    EXPECT_EQ(shownPlace(text, 3), "гэр");
}

TEST(MarkedText, PlaceAtFindsThePlaceOfACharacterOnlyOnItsText) {
    const MarkedText text = MarkedText::parse(QStringLiteral("Инст.&Би |гэртэ*1 |ном*2."));
    // "Инст.Би гэртэ1 ном2."
    struct Case {
        int position;
        int place;
    };
    // The first word covers 8 to 12 and its number is at 13; the second covers 15 to 17 and its
    // number is at 18. Numbers, spaces, plain text and positions outside the text all give 0.
    const Case cases[] = {{-1, 0}, {0, 0},  {7, 0},  {8, 1},  {12, 1}, {13, 0},
                          {14, 0}, {15, 2}, {17, 2}, {18, 0}, {19, 0}, {40, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(text.placeAt(c.position), c.place) << c.position;
}

TEST(PopupPosition, StaysInsideTheScreen) {
    struct Case {
        QPoint pointer;
        QSize size;
        QPoint expected;
    };
    // The expected points fit a screen of 800 by 600: 800 - 150 = 650 and 600 - 104 = 496 are the
    // furthest left and top edges. For the last row 800 - 900 is negative, so the result is held
    // at 0.
    const Case cases[] = {
        {{100, 200}, {150, 104}, {100, 200}},  // room enough: at the pointer
        {{700, 200}, {150, 104}, {650, 200}},  // right edge
        {{100, 550}, {150, 104}, {100, 496}},  // bottom edge
        {{790, 590}, {150, 104}, {650, 496}},  // corner
        {{650, 496}, {150, 104}, {650, 496}},  // just fits
        {{10, 10}, {900, 700}, {0, 0}},        // larger than the screen: left/top edge
    };
    for (const Case& c : cases) {
        const QPoint at = popupPosition(c.pointer, c.size);
        EXPECT_EQ(at, c.expected) << c.pointer.x() << "," << c.pointer.y();
    }
}

TEST(ChoiceOptions, EveryLineWithAHashIsAnOptionNamedByALetter) {
    // The line without a hash and the blank line at the end add no option and use up no letter.
    const ChoiceOptions options =
        ChoiceOptions::parse(QStringLiteral("#муу\r\nкомментари\r\n#бага\r\n#богони\r\n\r\n"));
    EXPECT_EQ(options.captions, (QStringList{"муу", "бага", "богони"}));
    EXPECT_FALSE(options.overflow);
    EXPECT_EQ(ChoiceOptions::letter(1), QChar(0x0430));  // а
    EXPECT_EQ(ChoiceOptions::letter(3), QChar(0x0432));  // в
    EXPECT_EQ(ChoiceOptions::optionOf(QChar(0x0431)), 2);
    // The Latin b is not among the option letters, and 0 stands for no option.
    EXPECT_EQ(ChoiceOptions::optionOf(QLatin1Char('b')), 0);
}

TEST(ChoiceOptions, MoreOptionsThanLettersAreReported) {
    QString vars;
    // Two options too many: the first kCapacity stay in order, the rest are dropped, and overflow
    // tells the caller.
    for (int k = 1; k <= ChoiceOptions::kCapacity + 2; ++k)
        vars += QStringLiteral("#o%1\r\n").arg(k);
    const ChoiceOptions options = ChoiceOptions::parse(vars);
    EXPECT_TRUE(options.overflow);
    EXPECT_EQ(options.captions.size(), ChoiceOptions::kCapacity);
    EXPECT_EQ(options.captions.last(), QStringLiteral("o%1").arg(ChoiceOptions::kCapacity));
}

TEST(PlaceChoices, ChoosingNeedsACurrentPlace) {
    PlaceChoices choices;
    choices.reset(3, 2);
    // After reset no place is current, so the choose that follows has nothing to act on and place
    // 1 stays at 0, meaning no option.
    EXPECT_EQ(choices.current(), 0);
    choices.choose(1);
    EXPECT_EQ(choices.option(1), 0);
    choices.pick(2);
    choices.choose(2);
    choices.choose(3);  // no such option
    EXPECT_EQ(choices.option(2), 2);
    // There are only 3 places, so this pick is ignored and place 2 stays current.
    choices.pick(9);
    EXPECT_EQ(choices.current(), 2);
}

TEST(PlaceChoices, SummaryListsThePlacesOfEachOption) {
    const QStringList captions{"нэрэ падеж", "түрэл падеж", "оршон"};
    PlaceChoices choices;
    choices.reset(4, 3);
    // The first summary puts a colon after every caption; later summaries keep the colon only for
    // options that have places.
    EXPECT_EQ(PlaceChoices::initialSummary(captions),
              (QStringList{"нэрэ падеж: ", "түрэл падеж: ", "оршон: "}));
    choices.pick(1);
    choices.choose(2);
    choices.pick(3);
    choices.choose(2);
    choices.pick(4);
    choices.choose(1);
    // Place numbers are listed in ascending order under their option.
    EXPECT_EQ(choices.summary(captions),
              (QStringList{"нэрэ падеж: 4", "түрэл падеж: 1, 3", "оршон"}));
    // Place 4 is still current, and a place holds one option at a time, so the new choice replaces
    // the old one.
    choices.choose(2);  // place 4 moves from option 1 to option 2
    EXPECT_EQ(choices.summary(captions),
              (QStringList{"нэрэ падеж", "түрэл падеж: 1, 3, 4", "оршон"}));
}

TEST(PlaceChoices, KeyLetterReadsTheEntryOfAPlace) {
    // Place 1 must not match the entry for 11, spaces around the dash are optional, and a second
    // dash is the key's way to say that no option belongs there. A missing entry (4) and an empty
    // one (5) both give a null character.
    const QString key = QStringLiteral("1 - а\r\n2 - -\r\n11 - в\r\n3-б\r\n5 - ");
    EXPECT_EQ(PlaceChoices::keyLetter(key, 1), QChar(0x0430));
    EXPECT_EQ(PlaceChoices::keyLetter(key, 2), QLatin1Char('-'));
    EXPECT_EQ(PlaceChoices::keyLetter(key, 11), QChar(0x0432));
    EXPECT_EQ(PlaceChoices::keyLetter(key, 3), QChar(0x0431));
    EXPECT_TRUE(PlaceChoices::keyLetter(key, 4).isNull());
    EXPECT_TRUE(PlaceChoices::keyLetter(key, 5).isNull());
}

TEST(PlaceChoices, GradeMarksEveryPlaceAgainstTheKey) {
    // Places 1 and 2 need options 1 and 2; place 3 is right only when left without an option.
    const QString key = QStringLiteral("1 - а\r\n2 - б\r\n3 - -");
    struct Case {
        QList<int> chosen;
        int grade;
        QString pupil;
        QList<QString> struck;
        QList<QString> missing;
    };
    // In the second row place 1 got option 2 where the key has the first letter: the wrong letter
    // is struck out and the right one follows with a space, as "1 - б а". Where nothing was chosen
    // there is no wrong letter to strike, so the missing one stands alone without the space.
    const Case cases[] = {
        {{1, 2, 0}, 5, "1 - а\n2 - б\n3 - -\n", {}, {}},
        {{2, 2, 0}, 2, "1 - б а\n2 - б\n3 - -\n", {"б"}, {" а"}},
        {{1, 0, 0}, 2, "1 - а\n2 - б\n3 - -\n", {}, {"б"}},
        {{1, 2, 1}, 2, "1 - а\n2 - б\n3 - а -\n", {"а"}, {" -"}},
        {{0, 0, 0}, 2, "1 - а\n2 - б\n3 - -\n", {}, {"а", "б"}},
    };
    for (const Case& c : cases) {
        PlaceChoices choices;
        choices.reset(3, 2);
        for (int n = 1; n <= 3; ++n) {
            choices.pick(n);
            // A 0 in the table leaves the place as reset made it, without an option.
            choices.choose(c.chosen[n - 1]);
        }
        const PlaceChoices::Result result = choices.grade(key);
        SCOPED_TRACE(c.pupil.toStdString());
        EXPECT_EQ(result.grade, c.grade);
        EXPECT_EQ(result.pupil.plainText(), c.pupil);
        EXPECT_EQ(result.pupil.textsIn(RunStyle::StruckOut), c.struck);
        EXPECT_EQ(result.pupil.textsIn(RunStyle::Missing), c.missing);
        // The key pane repeats the key as it was given, line breaks included, and marks nothing as
        // missing.
        EXPECT_EQ(result.key.plainText(), key);
        EXPECT_TRUE(result.key.textsIn(RunStyle::Missing).isEmpty());
    }
}

TEST(PlaceChoices, APlaceTheKeyDoesNotListIsWrongWhateverItsOption) {
    PlaceChoices choices;
    choices.reset(2, 2);
    choices.pick(1);
    choices.choose(1);
    // Place 1 stays right in both rounds, so place 2 alone causes the 2. Its dash or letter is
    // struck out, and nothing is shown as missing because the key has no letter to offer.
    for (int second : {0, 1}) {
        choices.pick(2);
        choices.choose(second);
        const PlaceChoices::Result result = choices.grade(QStringLiteral("1 - а"));
        EXPECT_EQ(result.grade, 2);
        EXPECT_EQ(result.pupil.textsIn(RunStyle::StruckOut),
                  QList<QString>{second == 0 ? QStringLiteral("-") : QStringLiteral("а")});
        EXPECT_TRUE(result.pupil.textsIn(RunStyle::Missing).isEmpty());
    }
}

TEST(PlaceChoices, KeyLettersAreComparedWithoutCase) {
    PlaceChoices choices;
    choices.reset(1, 2);
    choices.pick(1);
    choices.choose(2);
    // Option 2 is the lowercase letter, the key has the capital one.
    EXPECT_EQ(choices.grade(QStringLiteral("1 - Б")).grade, 5);
}
