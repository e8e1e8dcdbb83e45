/*
 * Checks the keyboard mapping that lets a pupil type Russian and Buryat letters on any system
 * layout. The first tests call translate directly with a key position, the modifiers and the text
 * the layout produced. The last one installs the mapping and sends key events to line edits, to
 * show that it reaches text inputs, can be bypassed and leaves read-only fields alone. Installing
 * and bypassing act on the whole program, not on one widget.
 */
#include "platform/coursekeyboard.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

using namespace tavolin;

namespace {
struct KeyCase {
    // 0 means that the position is unknown, and then the text alone decides.
    quint32 scanCode;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    const char* expected;
};
}  // namespace

TEST(CourseKeyboard, TypesCyrillicByRussianKeyPositions) {
    // A known position outweighs the text: code 24 gives й for both q and a. Text that is already
    // Cyrillic, such as ф on code 38, comes back unchanged.
    const KeyCase cases[] = {
        // By position (X11 key codes), whatever the layout put in the text.
        {24, Qt::NoModifier, "q", "й"},
        {24, Qt::NoModifier, "a", "й"},  // AZERTY: the q position carries 'a'
        {24, Qt::ShiftModifier, "Q", "Й"},
        {34, Qt::NoModifier, "ü", "х"},  // German: ü sits on the key of х
        {49, Qt::NoModifier, "`", "ё"},
        {61, Qt::NoModifier, "/", "."},
        {61, Qt::ShiftModifier, "?", ","},
        {12, Qt::ShiftModifier, "#", "№"},
        {38, Qt::NoModifier, "ф", "ф"},  // a Russian system layout passes through
        // From the text alone (no position known).
        {0, Qt::NoModifier, "g", "п"},
        {0, Qt::ShiftModifier, "G", "П"},
        {0, Qt::NoModifier, "[", "х"},
        {0, Qt::ShiftModifier, "@", "\""},
        {0, Qt::NoModifier, " ", " "},
        {0, Qt::NoModifier, "5", "5"},
        {0, Qt::NoModifier, "ы", "ы"},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(CourseKeyboard::translate(c.scanCode, c.modifiers, QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.expected))
            << c.scanCode << " " << c.text;
    }
}

TEST(CourseKeyboard, AltTypesTheBuryatLetters) {
    // Shift may show in the text too, as { for the shifted [ key; the result is then the capital
    // letter.
    const KeyCase cases[] = {
        {26, Qt::AltModifier, "e", "ү"},
        {34, Qt::AltModifier, "[", "һ"},
        {44, Qt::AltModifier, "j", "ө"},
        {26, Qt::AltModifier | Qt::ShiftModifier, "E", "Ү"},
        {34, Qt::AltModifier | Qt::ShiftModifier, "{", "Һ"},
        {0, Qt::AltModifier | Qt::ShiftModifier, "J", "Ө"},
        {0, Qt::AltModifier, "e", "ү"},
        {0, Qt::AltModifier, "x", "x"},  // Alt on other keys is left to shortcuts
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(CourseKeyboard::translate(c.scanCode, c.modifiers, QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.expected))
            << c.scanCode << " " << c.text;
    }
}

TEST(CourseKeyboard, ShortcutsAreNotRemapped) {
    EXPECT_EQ(CourseKeyboard::translate(54, Qt::ControlModifier, "c"), "c");
}

TEST(CourseKeyboard, RemapsTypingInTextInputsOnly) {
    CourseKeyboard::install();
    QLineEdit edit;
    // QTest's key events carry no scan code, so this goes by the text: c, f, q, y become с, а, й,
    // н and the comma becomes б.
    QTest::keyClicks(&edit, "cfqy ,fqyf");
    EXPECT_EQ(edit.text(), QString::fromUtf8("сайн байна"));
    QTest::keyClick(&edit, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(edit.text(), QString::fromUtf8("сайн байнаү"));

    edit.clear();
    CourseKeyboard::setBypass(true);
    QTest::keyClicks(&edit, "abc");
    // The bypass is switched off before the check, so a failure can't leave it on for later tests.
    CourseKeyboard::setBypass(false);
    EXPECT_EQ(edit.text(), "abc");

    QLineEdit readOnly;
    readOnly.setReadOnly(true);
    readOnly.setText("x");
    QTest::keyClicks(&readOnly, "q");
    EXPECT_EQ(readOnly.text(), "x");
}
