// The family menu, the stage bar and the family-tree screen on a real main
// window with a small program folder of their own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>

#include "family/familymenu.h"
#include "family/familysection.h"
#include "family/familytreescreen.h"
#include "family/stagebar.h"
#include "family/treefiles.h"
#include "platform/contentpaths.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "support/testfiles.h"

using namespace tavolin;
using namespace tavolin::family;

namespace {

// Gives each test its own temporary program folder and a shown main window, and helpers that use
// the screens as a pupil would, through clicks and text fields. SetUp fills the folder before any
// screen is made, as the screens take their pictures from it. Widgets are found by object name, so
// renaming one in the screens breaks tests here.
class FamilyScreensTest : public ::testing::Test {
  protected:
    // form is a member and so already constructed here, before the folder is set; only the screens
    // made in the test bodies can count on it. The globals are shared by the whole process, so
    // they are set afresh for each test.
    void SetUp() override {
        for (const char* stock : {"1", "2", "3", "4", "6"}) {
            picture(QString("Data/design/Episode V/%1.gif").arg(stock), "GIF");
        }
        for (int n = 1; n <= 5; ++n) {
            picture(QString("Data/design/Menu/%1_activ.bmp").arg(n));
            picture(QString("Data/design/Menu/%1_not activ.bmp").arg(n));
        }
        for (const char* stem : {"help", "dictionary", "home", "1 shata", "2 shata", "3 shata",
                                 "4 shata", "5 shata"}) {
            for (const char* look : {"_active", "_not active", "_clik"}) {
                picture(QString("Data/design/Episode I/%1%2.bmp").arg(stem, look));
            }
        }
        picture("Data/design/Addition/5 shata name.bmp");
        // saveTo fails in a folder that does not exist, so Saves has to be there before a test
        // saves.
        folder.mkdir("Data/DB/Saves");
        ContentPaths::setCurrent(folder.path());
        globals().programFolder = folder.path();
        globals().gameMode = 0;
        form.showOnScreen(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Writes a plain picture; its 20 x 20 size and dark green are what the drawing tests later
    // look for.
    void picture(const QString& relative, const char* format = "BMP") {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(folder.write(relative), format);
    }

    template <typename T>
    T* widget(const QString& name) {
        return form.canvas()->findChild<T*>(name);
    }

    // Types a person into the edit fields and presses "add".
    void addPerson(FamilyTreeScreen& screen, const char* name, const char* birth,
                   const char* relation = nullptr) {
        widget<QLineEdit>("NameEdit")->setText(QString::fromUtf8(name));
        widget<QLineEdit>("BirthEdit")->setText(QString::fromUtf8(birth));
        if (relation) {
            auto* box = widget<QComboBox>("RelationBox");
            // findText gives -1 for a relation not on offer to the selected person; the check
            // after it then stops the helper.
            box->setCurrentIndex(box->findText(QString::fromUtf8(relation)));
            ASSERT_GE(box->currentIndex(), 0) << relation;
        }
        const int before = screen.tree().personCount();
        QTest::mouseClick(widget<QWidget>("AddButton"), Qt::LeftButton, {}, QPoint(5, 5));
        // An ASSERT in a helper leaves only the helper, so the test goes on after a refused
        // person.
        ASSERT_EQ(screen.tree().personCount(), before + 1) << name;
    }

    // The right button selects. The click goes straight to the widget, so it reaches this person
    // even where others lie on top; new persons start at (10, 10).
    void select(int person) {
        QTest::mouseClick(widget<QWidget>(QString("Person%1").arg(person)), Qt::RightButton, {},
                          QPoint(5, 5));
    }

    // A term may be spread over several labels, counted from 1. The person must be on the screen,
    // as a missing label would be a null pointer.
    QString termUnder(int person, int line = 1) {
        return widget<QLabel>(QString("PersonTerm%1_%2").arg(line).arg(person))->text();
    }

    // First person, his wife, her father and three children.
    void buildFamily(FamilyTreeScreen& screen) {
        // Persons are numbered in the order they are added: 1 the husband, 2 the wife, 3 her
        // father, 4 to 6 the children.
        addPerson(screen, "Баир", "1950");
        select(1);
        addPerson(screen, "Сэсэг", "1952", "һамган");
        select(2);
        addPerson(screen, "Дамба", "1925", "эсэгэ");
        // Adding does not change the selection, so the three children all go to person 1.
        select(1);
        addPerson(screen, "Булат", "1975", "хүбүүн");
        addPerson(screen, "Дулма", "1978", "басаган");
        addPerson(screen, "Тимур", "1980", "хүбүүн");
    }

    // Declared before form, so that form is destroyed first, while the folder object still exists.
    testutil::TempFolder folder;
    MainWindow form;
};

TEST_F(FamilyScreensTest, MenuTakesItsFolderFromTheProgramFolderNotTheWorkingDirectory) {
    const QString before = QDir::currentPath();
    // The menu is built while the working directory is elsewhere, so a path taken from there would
    // show up below. The old directory is put back at once.
    QDir::setCurrent(QDir::tempPath());
    FamilyMenu menu(&form);
    QDir::setCurrent(before);
    EXPECT_EQ(globals().gameMode, 4);
    auto* stage3 = widget<FamilyMenuPicture>("FamilyStage3");
    ASSERT_NE(stage3, nullptr);
    EXPECT_EQ(stage3->pictureFile(), folder.path() + "\\Data\\design\\Menu\\3_not activ.bmp");
    // The move goes to the window, not to the picture, so that Qt itself works out which widget
    // the pointer enters or leaves.
    QTest::mouseMove(form.windowHandle(), stage3->mapTo(&form, QPoint(50, 50)));
    EXPECT_EQ(stage3->pictureFile(), folder.path() + "\\Data\\design\\Menu\\3_activ.bmp");
    QTest::mouseMove(form.windowHandle(), QPoint(5, 5));
    EXPECT_EQ(stage3->pictureFile(), folder.path() + "\\Data\\design\\Menu\\3_not activ.bmp");
    EXPECT_EQ(widget<QWidget>("FamilyHelp")->toolTip(), "Лаблаха/Туһалха");
}

TEST_F(FamilyScreensTest, MenuOpensTheTreeBuilderOnThePress) {
    auto* menu = new FamilyMenu(&form);
    switchScreen(menu);
    // Home asks first; the second button keeps the menu open.
    QTest::mouseClick(widget<QWidget>("FamilyHome"), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(currentScreen(), menu);
    // A press with no release: the screen has to change on the press alone.
    QTest::mousePress(widget<QWidget>("FamilyStage5"), Qt::LeftButton, {}, QPoint(5, 5));
    auto* screen = qobject_cast<FamilyTreeScreen*>(currentScreen());
    ASSERT_NE(screen, nullptr);
    // Home asks first; answered with the second button, the pupil stays.
    QTest::mouseClick(widget<QWidget>("StageHome"), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(currentScreen(), screen);
    switchScreen(nullptr);
    // Carries out deletions put off with deleteLater, which would otherwise wait for an event
    // loop, while form still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FamilyScreensTest, StageBarShowsItsLooks) {
    FamilyTreeScreen screen(&form);
    const QString bar = folder.path() + "\\Data\\design\\Episode I\\";
    auto* own = widget<ActivePicture>("StageButton5");
    auto* first = widget<ActivePicture>("StageButton1");
    // The tree is stage 5, so its own button rests on the not-active look and keeps it when
    // pressed, while another stage's button changes to _clik.
    EXPECT_EQ(own->pictureFile(), bar + "5 shata_not active.bmp");
    EXPECT_EQ(first->pictureFile(), bar + "1 shata_active.bmp");
    EXPECT_EQ(first->toolTip(), "ҮНЭР БАЯН ГЭР БҮЛЭ");
    QTest::mousePress(first, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(first->pictureFile(), bar + "1 shata_clik.bmp");
    QTest::mousePress(own, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(own->pictureFile(), bar + "5 shata_not active.bmp");
    EXPECT_EQ(widget<Picture>("StageTitle")->pictureFile(),
              folder.path() + "\\Data\\design\\Addition\\5 shata name.bmp");
}

TEST_F(FamilyScreensTest, AFamilyIsBuiltNamedShownSavedAndOpenedAgain) {
    FamilyTreeScreen screen(&form);
    buildFamily(screen);
    EXPECT_EQ(screen.tree().person(3).generation, -1);
    EXPECT_TRUE(widget<QLineEdit>("NameEdit")->text().isEmpty());
    EXPECT_EQ(widget<QComboBox>("RelationBox")->count(), 3);  // хүбүүн, басаган, эсэгэ

    QTest::mouseClick(widget<QWidget>("ReadyButton"), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(screen.inViewMode());
    EXPECT_TRUE(widget<QWidget>("ViewFrame")->isVisible());
    EXPECT_EQ(widget<ActivePicture>("StageHome")->pictureFile(),
              folder.path() + "\\Data\\design\\Episode I\\home_not active.bmp");
    // A click on the daughter writes what everybody is to her.
    QTest::mouseClick(widget<QWidget>("Person5"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(termUnder(1), "эсэгэ");
    EXPECT_EQ(termUnder(2), "эхэ");
    EXPECT_EQ(termUnder(3, 1), "нагаса ");
    EXPECT_EQ(termUnder(3, 2), "үбгэ");
    // The children differ in birth year: 1975 is before her 1978, so person 4 is аха, and 1980 is
    // after it, so person 6 is дүү хүбүүн.
    EXPECT_EQ(termUnder(4), "аха");
    EXPECT_EQ(termUnder(6, 1), "дүү ");
    EXPECT_EQ(termUnder(6, 2), "хүбүүн");
    EXPECT_TRUE(termUnder(5).isEmpty());
    // A click on a name opens the card.
    QTest::mousePress(widget<QWidget>("PersonName3"), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(widget<QLabel>("CardName")->text(), "Дамба");
    EXPECT_EQ(widget<QLabel>("CardBirth")->text(), "Түрэһэн он: 1925");
    EXPECT_EQ(widget<QLabel>("CardDeath")->text(), "Наһа бараһан он: -");

    QTest::mouseClick(widget<QWidget>("BackButton"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(screen.inViewMode());
    EXPECT_TRUE(termUnder(4).isEmpty());
    EXPECT_EQ(widget<QWidget>("Person4")->geometry(), QRect(10, 10, 100, 100));

    ASSERT_TRUE(screen.saveTo(folder.path() + "/Data/DB/Saves/family"));
    EXPECT_TRUE(QFile::exists(folder.path() + "/Data/DB/Saves/family1.chr"));
    // A copy, since screen is about to open another tree; it is compared with the reopened family
    // at the end.
    const TermTable named = screen.terms();
    // Opening another tree in the same screen forgets the old terms.
    {
        FamilyTree other;
        NewPerson first{QString::fromUtf8("Доржо"), "1940", {}, std::nullopt, false, {}};
        NewPerson son{QString::fromUtf8("Баяр"), "1962", {}, Relation::Son, false, {}};
        ASSERT_EQ(other.AddPerson(first, 0, familyFolder()), AddRefusal::None);
        ASSERT_EQ(other.AddPerson(son, 1, familyFolder()), AddRefusal::None);
        TreeFileContents contents;
        for (int i = 1; i <= 2; ++i) {
            contents.persons.push_back(other.person(i));
            PersonDetails details = other.details(i);
            // No screen has laid this tree out, so the places are set by hand: (10, 10) and (20,
            // 20), each 100 x 100.
            details.left = details.top = 10 * i;
            details.width = details.height = 100;
            contents.details.push_back(details);
        }
        QString error;
        ASSERT_TRUE(writeTreeFiles(folder.path() + "/Data/DB/Saves/other", contents, &error));
        ASSERT_TRUE(screen.openFrom(folder.path() + "/Data/DB/Saves/other1.chr"));
        screen.Ready();
        // at(a, b) holds what b is to a: person 2 is the son of person 1.
        EXPECT_EQ(termText(screen.terms().at(1, 2)), QString::fromUtf8("хүбүүн"));
        // Number 3 existed only in the six-person family, so neither a term nor a widget may be
        // left of it.
        EXPECT_TRUE(screen.terms().isEmpty(3, 1));
        EXPECT_EQ(widget<QWidget>("Person3"), nullptr);
        screen.Back();
    }
    // screen is still alive on the same canvas, so widget() could find its persons instead; the
    // checks below ask again directly.
    FamilyTreeScreen again(&form);
    ASSERT_TRUE(again.openFrom(folder.path() + "/Data/DB/Saves/family1.chr"));
    EXPECT_EQ(again.tree().personCount(), 6);
    again.Ready();
    again.ShowTerms(5);
    for (int a = 1; a <= 6; ++a) {
        for (int b = 1; b <= 6; ++b) {
            EXPECT_EQ(again.terms().at(a, b), named.at(a, b)) << a << " " << b;
        }
    }
}

TEST_F(FamilyScreensTest, ADropMovesTheSelectedPersonWhicheverWasDragged) {
    FamilyTreeScreen screen(&form);
    addPerson(screen, "Баир", "1950");
    select(1);
    addPerson(screen, "Булат", "1975", "хүбүүн");
    addPerson(screen, "Дулма", "1978", "басаган");
    select(3);
    auto* viewport = widget<QScrollArea>("EditArea")->viewport();
    QTest::mousePress(widget<QWidget>("Person2"), Qt::LeftButton, {}, QPoint(5, 5));
    // The release point is given in person 2's coordinates but lies at (300, 400) in the viewport.
    // The selected person 3 is centred there: 300 - 50 and 400 - 50 give (250, 350), and the name
    // follows 100 lower.
    QTest::mouseRelease(widget<QWidget>("Person2"), Qt::LeftButton, {},
                        widget<QWidget>("Person2")->mapFrom(viewport, QPoint(300, 400)));
    EXPECT_EQ(widget<QWidget>("Person3")->pos(), QPoint(250, 350));
    EXPECT_EQ(widget<QWidget>("PersonName3")->pos(), QPoint(250, 450));
    EXPECT_EQ(widget<QWidget>("Person2")->pos(), QPoint(10, 10));
    // The finished tree keeps the places; halving the zoom puts the terms 8 apart.
    screen.Ready();
    // Step 3 is half size: 250, 350 and 100 become 125, 175 and 50, and the name sits at 175 + 50
    // = 225.
    screen.ZoomChanged(3);
    EXPECT_EQ(widget<QWidget>("Person3")->geometry(), QRect(125, 175, 50, 50));
    const int nameTop = widget<QWidget>("PersonName3")->y();
    EXPECT_EQ(nameTop, 225);
    EXPECT_EQ(widget<QWidget>("PersonTerm1_3")->y(), nameTop + 8);
    EXPECT_EQ(widget<QWidget>("PersonTerm3_3")->y(), nameTop + 24);
    screen.Back();
    EXPECT_EQ(widget<QWidget>("Person3")->pos(), QPoint(250, 350));
}

// Zoomed far in, every picture is drawn from its own original where it
// shows: none is copied at its zoomed size (36 x and 1296 x the tree), and
// what shows is the picture, not a blank.
TEST_F(FamilyScreensTest, ZoomedFarInPicturesAreDrawnOnlyWhereTheyShow) {
    for (const char* stock : {"1", "2", "3", "4", "6"}) {
        // PNG data under the .gif names: Qt can tell the format from the content, and the pixel
        // check below needs real pixels.
        picture(QString("Data/design/Episode V/%1.gif").arg(stock), "PNG");
    }
    FamilyTreeScreen screen(&form);
    buildFamily(screen);
    screen.Ready();
    auto* area = widget<QScrollArea>("ViewArea");
    for (const int steps : {2, 4}) {
        // Back to full size first, so the rounds reach 6 x 6 = 36 and 6 x 6 x 6 x 6 = 1296 rather
        // than multiplying on.
        screen.ZoomChanged(1);
        for (int i = 0; i < steps; ++i)
            screen.ZoomChanged(7);  // x6
        for (int person = 1; person <= 6; ++person) {
            auto* picture = widget<Picture>(QString("Person%1").arg(person));
            EXPECT_EQ(picture->pixmap().size(), QSize(20, 20))
                << person << " at " << screen.zoomFactor();
        }
        auto* first = widget<QWidget>("Person1");
        const QPoint middle = first->geometry().center();
        // Scrolling comes before the grab and the mapping, since it moves the tree under the
        // viewport. All portraits are the same green, so it does not matter which lies on top.
        area->ensureVisible(middle.x(), middle.y(), 10, 10);
        const QImage shown = area->viewport()->grab().toImage();
        const QPoint at = first->parentWidget()->mapTo(area->viewport(), middle);
        ASSERT_TRUE(shown.rect().contains(at)) << screen.zoomFactor();
        EXPECT_EQ(shown.pixelColor(at), QColor(Qt::darkGreen)) << screen.zoomFactor();
    }
}

// The wheel zooms a step per notch: a fine wheel's eight events of 15 make
// one step, a sideways swipe none.
TEST_F(FamilyScreensTest, TheWheelZoomsOneStepPerNotchAndSidewaysNotAtAll) {
    FamilyTreeScreen screen(&form);
    buildFamily(screen);
    screen.Ready();
    QWidget* viewport = widget<QScrollArea>("ViewArea")->viewport();
    // Sends the same delta several times; 120 units make one notch, so 8 x 15 is one step.
    const auto turn = [&](QPoint delta, int times) {
        for (int i = 0; i < times; ++i) {
            QWheelEvent wheel(QPointF(100, 100), viewport->mapToGlobal(QPointF(100, 100)), QPoint(),
                              delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        }
    };
    turn(QPoint(0, 15), 8);  // up one notch: out
    EXPECT_NEAR(screen.zoomFactor(), 0.9, 1e-9);
    // 7 x 15 = 105 falls short; the remainder is kept, so the single event after it completes 120.
    turn(QPoint(0, -15), 7);  // not quite a notch down
    EXPECT_NEAR(screen.zoomFactor(), 0.9, 1e-9);
    turn(QPoint(0, -15), 1);
    EXPECT_NEAR(screen.zoomFactor(), 1.0, 1e-9);
    turn(QPoint(-120, 0), 4);  // sideways
    EXPECT_NEAR(screen.zoomFactor(), 1.0, 1e-9);
    turn(QPoint(0, -240), 1);  // two notches at once
    EXPECT_NEAR(screen.zoomFactor(), 1.2, 1e-9);
}

// Where the two scroll bars meet, the edit and view areas show the bars'
// colour, not a black square.
// A record may claim a picture as large as a widget can be: the picture is
// drawn at the size shown, never at the size the record claims.
TEST_F(FamilyScreensTest, APictureIsDrawnAtTheSizeShownNotTheSizeItsRecordClaims) {
    picture("Data/design/Episode V/2.gif", "PNG");
    FamilyTree one;
    NewPerson first{QString::fromUtf8("Баир"), "1950", {}, std::nullopt, false, {}};
    ASSERT_EQ(one.AddPerson(first, 0, familyFolder()), AddRefusal::None);
    TreeFileContents contents;
    contents.persons.push_back(one.person(1));
    PersonDetails details = one.details(1);
    details.left = details.top = 0;
    details.width = details.height = 16777215;
    contents.details.push_back(details);
    QString error;
    ASSERT_TRUE(writeTreeFiles(folder.path() + "/Data/DB/Saves/huge", contents, &error));
    FamilyTreeScreen screen(&form);
    ASSERT_TRUE(screen.openFrom(folder.path() + "/Data/DB/Saves/huge1.chr"));
    auto* person = widget<Picture>("Person1");
    EXPECT_EQ(person->pixmap().size(), QSize(20, 20));
    const QImage shown = widget<QScrollArea>("EditArea")->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(100, 100), QColor(Qt::darkGreen));
    screen.Ready();
    // Six times the claimed side would be 100663290, far beyond a widget's limit, yet the pixmap
    // has to stay the 20 x 20 original.
    screen.ZoomChanged(7);
    EXPECT_EQ(person->pixmap().size(), QSize(20, 20));
}

TEST_F(FamilyScreensTest, TheScrollCornersAreNotBlack) {
    FamilyTreeScreen screen(&form);
    for (const char* name : {"EditArea", "ViewArea"}) {
        // The view area belongs to view mode, so Ready comes before it is looked at; the tree is
        // empty here.
        if (QString(name) == "ViewArea") screen.Ready();
        auto* area = widget<QScrollArea>(name);
        ASSERT_NE(area, nullptr);
        const QImage shown = form.canvas()->grab().toImage();
        const QPoint corner =
            area->mapTo(form.canvas(), QPoint(area->width() - 5, area->height() - 5));
        EXPECT_NE(shown.pixelColor(corner), QColor(Qt::black)) << name;
    }
}

TEST_F(FamilyScreensTest, RefusedAddsAndBadFilesKeepTheTree) {
    FamilyTreeScreen screen(&form);
    widget<QLineEdit>("NameEdit")->setText("Баир");
    // The year is not a number, so the add is refused and the fields stay filled; a successful add
    // empties the name.
    widget<QLineEdit>("BirthEdit")->setText("19x0");
    QTest::mouseClick(widget<QWidget>("AddButton"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(screen.tree().personCount(), 0);
    EXPECT_EQ(widget<QLineEdit>("NameEdit")->text(), "Баир");  // kept for correcting
    addPerson(screen, "Баир", "1950");
    // Without a selection, a second person cannot be added.
    widget<QLineEdit>("NameEdit")->setText("Сэсэг");
    widget<QLineEdit>("BirthEdit")->setText("1952");
    QTest::mouseClick(widget<QWidget>("AddButton"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(screen.tree().personCount(), 1);

    folder.write("Data/DB/Saves/bad1.chr", QByteArray(40, '\0'));
    // Both files are there, so the refusal comes from their content and not from a missing file.
    folder.write("Data/DB/Saves/bad2.chp", QByteArray(216, '\0'));
    EXPECT_FALSE(screen.openFrom(folder.path() + "/Data/DB/Saves/bad1.chr"));
    EXPECT_EQ(screen.tree().personCount(), 1);
    EXPECT_NE(widget<QWidget>("Person1"), nullptr);
    EXPECT_FALSE(screen.saveTo(folder.path() + "/Data/DB/no such folder/tree"));
}

}  // namespace
