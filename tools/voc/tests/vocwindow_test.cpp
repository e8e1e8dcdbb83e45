/*
 * Drives a VocWindow holding four entries, both through the requests the server would pass on and
 * through key presses and list selection. Results are read back from child widgets found by object
 * name and from the entryShown and entryMissing signals. A look-up, typing and choosing a row all
 * act on the same labels, search field and list, so several tests first bring these into another
 * state and then check that nothing stale remains.
 */
#include "vocwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

namespace tavolin::voc {
namespace {

// Types Cyrillic text as key presses; QTest's key helpers know ASCII only.
void typeText(QWidget* widget, const QString& text) {
    // One event for each letter, so the filter runs after every key as it does for a person. The
    // line edit inserts the event's text, which is why the key code can be unknown.
    for (QChar letter : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(widget, &press);
    }
}

// Only "морин" has an example. The other entries show whether the example label is emptied.
class VocWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_.setWordList(WordList({
            {QStringLiteral("морин"), QStringLiteral("лошадь"),
             QStringLiteral("Морин түргэн гүйнэ.")},
            {QStringLiteral("ном"), QStringLiteral("книга"), {}},
            {QStringLiteral("һургуули"), QStringLiteral("школа"), {}},
            {QStringLiteral("үхэр"), QStringLiteral("корова"), {}},
        }));
    }

    QString text(const char* name) const {
        // findChild() returns null for an unknown name, so these object names are part of what the
        // window must keep.
        return window_.findChild<QLabel*>(QLatin1String(name))->text();
    }
    QLineEdit* search() const { return window_.findChild<QLineEdit*>(QStringLiteral("search")); }
    QListWidget* list() const { return window_.findChild<QListWidget*>(QStringLiteral("entries")); }

    VocWindow window_;
};

TEST_F(VocWindowTest, IsTheVocabularyWindow) {
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Толи"));
    EXPECT_EQ(window_.objectName(), QStringLiteral("TVocs"));
    // An empty search field filters nothing out.
    EXPECT_EQ(list()->count(), 4);
}

TEST_F(VocWindowTest, LookUpShowsTheEntryAndSelectsIt) {
    QSignalSpy shown(&window_, &VocWindow::entryShown);
    // The capital letter differs from the list. The labels and the signal must give the listed
    // spelling, not the one asked for.
    window_.handle(VocabularyMessage::lookUp(QStringLiteral("Морин")));
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(text("word"), QStringLiteral("морин"));
    EXPECT_EQ(text("translation"), QStringLiteral("лошадь"));
    EXPECT_EQ(text("example"), QStringLiteral("Морин түргэн гүйнэ."));
    ASSERT_NE(list()->currentItem(), nullptr);
    EXPECT_TRUE(list()->currentItem()->text().startsWith(QStringLiteral("морин")));
    // Selecting the row in the list also shows an entry. The look-up as a whole must still report
    // it just once.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).at(0).toString(), QStringLiteral("морин"));
}

TEST_F(VocWindowTest, LookUpFindsAnEntryThatTheSearchHid) {
    search()->setFocus();
    // Matches only the translation "корова", so a single row remains and "һургуули" is not in the
    // list widget.
    typeText(search(), QStringLiteral("кор"));
    ASSERT_EQ(list()->count(), 1);
    window_.lookUp(QStringLiteral("һургуули"));
    // The row can be selected only if the list contains it, so the look-up has to drop the filter
    // first.
    EXPECT_TRUE(search()->text().isEmpty());
    EXPECT_EQ(list()->count(), 4);
    ASSERT_NE(list()->currentItem(), nullptr);
    EXPECT_TRUE(list()->currentItem()->text().startsWith(QStringLiteral("һургуули")));
    EXPECT_EQ(text("translation"), QStringLiteral("школа"));
    EXPECT_TRUE(text("example").isEmpty());
}

TEST_F(VocWindowTest, MissingWordFillsTheSearchField) {
    // Leaves an entry, an example and a selected row behind, which the missing word must clear.
    window_.lookUp(QStringLiteral("морин"));
    QSignalSpy missing(&window_, &VocWindow::entryMissing);
    window_.handle(VocabularyMessage::lookUp(QStringLiteral("тэмээн")));
    // The word stays in the search field, ready to be corrected.
    EXPECT_EQ(search()->text(), QStringLiteral("тэмээн"));
    EXPECT_EQ(text("word"), QStringLiteral("тэмээн"));
    EXPECT_TRUE(text("translation").contains(QStringLiteral("нет в словаре")));
    EXPECT_TRUE(text("example").isEmpty());
    EXPECT_EQ(list()->currentItem(), nullptr);
    EXPECT_EQ(missing.size(), 1);
}

TEST_F(VocWindowTest, TypingFiltersAndChoosingShows) {
    search()->setFocus();
    // Upper case on purpose: "НО" leaves only "ном".
    typeText(search(), QStringLiteral("НО"));
    ASSERT_EQ(list()->count(), 1);
    // Stands for a click or an arrow key: changing the current row is enough to show the entry.
    list()->setCurrentRow(0);
    EXPECT_EQ(text("word"), QStringLiteral("ном"));
    EXPECT_EQ(text("translation"), QStringLiteral("книга"));
}

TEST_F(VocWindowTest, EnterInTheSearchFieldLooksUp) {
    search()->setFocus();
    // Fully typed, this matches no row as a filter. Enter starts a real look-up, which finds
    // "үхэр" as the stem.
    typeText(search(), QStringLiteral("үхэрнүүд"));
    QTest::keyClick(search(), Qt::Key_Return);
    EXPECT_EQ(text("word"), QStringLiteral("үхэр"));
}

TEST_F(VocWindowTest, ShowRequestOnlyBringsTheWindowUp) {
    window_.lookUp(QStringLiteral("ном"));
    // isVisible() remains true for a minimized window, so the state has to be checked separately
    // below.
    window_.showMinimized();
    window_.handle(VocabularyMessage::show());
    EXPECT_TRUE(window_.isVisible());
    EXPECT_FALSE(window_.isMinimized());
    // A show request carries no word and must leave the displayed entry alone.
    EXPECT_EQ(text("word"), QStringLiteral("ном"));
}

TEST_F(VocWindowTest, NoticeIsShownOnlyWhenThereIsOne) {
    // A child of a hidden window is never visible, so without this the check after setNotice()
    // could not succeed.
    window_.show();
    auto* notice = window_.findChild<QLabel*>(QStringLiteral("notice"));
    EXPECT_FALSE(notice->isVisible());
    window_.setNotice(QStringLiteral("vocdata/words.txt:3: no tab"));
    EXPECT_TRUE(notice->isVisible());
    window_.setNotice({});
    EXPECT_FALSE(notice->isVisible());
}

}  // namespace
}  // namespace tavolin::voc
