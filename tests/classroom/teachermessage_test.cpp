/*
 * Shows the teacher's message window and checks its text, size, title and closing button. The
 * labels are looked up by object name, so renaming Label1 or Label2 in the window breaks these
 * tests. A Qt application with a usable display platform must exist before they run.
 */
#include "classroom/teachermessage.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "platform/picturebutton.h"

namespace tavolin::classroom {
namespace {

TEST(TeacherMessageWindow, ShowsTheTextAsPlainLetters) {
    TeacherMessageWindow window;
    window.showMessage(QStringLiteral("<b>x</b> & <img src=a.bmp>"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(385, 129));
    auto* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    // With automatic format detection the label would take this text for HTML, show a bold x and
    // try to load the picture.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("<b>x</b> & <img src=a.bmp>"));
    EXPECT_EQ(window.text(), QStringLiteral("<b>x</b> & <img src=a.bmp>"));
}

TEST(TeacherMessageWindow, ASecondMessageReplacesTheFirst) {
    TeacherMessageWindow window;
    window.showMessage(QStringLiteral("нэгэ"));
    window.showMessage(QStringLiteral("хоёр"));
    EXPECT_EQ(window.text(), QStringLiteral("хоёр"));
}

TEST(TeacherMessageWindow, ItsButtonClosesIt) {
    TeacherMessageWindow window;
    window.showMessage(QStringLiteral("Һайн"));
    // The click is sent after the window is really on screen, so that it reaches a button that is
    // laid out and visible.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST(TeacherMessageWindow, TheTitleNamesTheTeacher) {
    TeacherMessageWindow window;
    auto* title = window.findChild<QLabel*>(QStringLiteral("Label2"));
    ASSERT_NE(title, nullptr);
    // The leading space and the double space are part of the expected title.
    EXPECT_EQ(title->text(), QStringLiteral(" Багшын хэлэһэн  үгэ"));
}

}  // namespace
}  // namespace tavolin::classroom
