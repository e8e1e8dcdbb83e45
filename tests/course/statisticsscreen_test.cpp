// The statistics screen on the main window, read from a small register.

#include "course/statisticsscreen.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidget>

#include "platform/contentpaths.h"
#include "platform/picturebutton.h"
#include "platform/tabledataset.h"
#include "platform/textcodec.h"
#include "shell/mainwindow.h"
#include "support/testfiles.h"

namespace tavolin {
namespace {

// Runs the statements on an SQLite file through a connection of its own. It returns void because
// ASSERT_TRUE can only be used in functions that do.
void exec(const QString& file, const QStringList& statements) {
    {
        // The inner block destroys the query and the database handle before removeDatabase is
        // called; Qt requires that no handle still uses the connection. Removing it frees the
        // fixed name for the next call.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "stattest");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& statement : statements)
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase("stattest");
}

// Reduces the pictures to their bare file names, in order, so that a row of bars can be compared
// as a list.
QStringList files(const QList<Picture*>& pictures) {
    QStringList names;
    for (const Picture* p : pictures)
        names << p->pictureFile().section('/', -1);
    return names;
}

class StatisticsScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ContentPaths::setCurrent(folder.path());
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::gray);
        for (const char* name : {"point0", "point1", "col0", "col2", "col3", "col4", "col5", "s2",
                                 "s3", "s4", "s5", "c0", "c2", "start1_1", "start2_1"})
            ASSERT_TRUE(image.save(folder.write(QString("images/stat/%1.bmp").arg(name)), "BMP"));
        // The long caption of topic 5 is there to be shortened in the detail view.
        folder.write("data/ST/tree1.sav",
                     *text::encode("2/Эгшэгүүд\r\n5/" + kLongCaption + "\r\n12/Үе\r\n"));
        // Topic 5 gets three exercises (control 0) and two control items (control 255), topic 12
        // one exercise and topic 2 none. The bar counts in the tests come from these rows.
        exec(folder.write("data/ex"),
             {"CREATE TABLE ex1 (Num INTEGER, theme INTEGER, control INTEGER)",
              "INSERT INTO ex1 VALUES (1,5,0),(2,5,0),(3,5,0),(4,5,255),(5,5,255),(6,12,0)"});
        // Here theme is the sub-part, not the topic: sub-part 1 has four dictations, hence four
        // marks whichever topic is open.
        exec(folder.write("data/dict"), {"CREATE TABLE dict (theme INTEGER, sound INTEGER)",
                                         "INSERT INTO dict VALUES (1,1),(1,2),(1,3),(1,4),(2,1)"});
        // The first pupil's record differs on purpose, with a result for topic 2 and all four
        // dictations done. If the screen read the wrong record, the marks would change.
        exec(folder.write("data/usr"),
             {"CREATE TABLE usr1 (login TEXT, e1 TEXT, c1 TEXT, d1 TEXT)",
              "INSERT INTO usr1 VALUES ('other', 't2^/1;5^', '', '1;2;3;4;')",
              "INSERT INTO usr1 VALUES ('bair', 't12^/1;3^t5^/1;5/2;4^', 't5^/2;3^', '3;')"});

        form.Image1 = new Picture(form.canvas());
        form.TreeView1 = new QTreeWidget(form.canvas());
        // The right edge is 130 + 620 = 750, the x the scroll bar must return to when the screen
        // ends.
        form.TreeView1->setGeometry(130, 90, 620, 390);
        form.spSkinScrollBar1 = new QScrollBar(Qt::Vertical, form.canvas());
        form.ADOTable1 = std::make_unique<TableDataset>();
        form.usrtable = std::make_unique<TableDataset>();
        ASSERT_TRUE(form.usrtable->open("./data/usr", "usr1"));
        // Narrows the register to one pupil, which is how the screen is told whose results to
        // show.
        ASSERT_TRUE(form.usrtable->setFilter("login", "bair"));
        sectionLabel = new QLabel(form.canvas());
    }

    const QString kLongCaption = QString(40, QChar(u'ө'));
    testutil::TempFolder folder;
    MainWindow form;
    QLabel* sectionLabel = nullptr;
};

TEST_F(StatisticsScreenTest, ListMarksOnlyTheTopicsThePupilWorkedOn) {
    StatisticsScreen statist(&form, 1, sectionLabel);
    QListWidget* list = statist.topicList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(statist.topicNumbers(), (QList<int>{2, 5, 12}));
    EXPECT_EQ(list->item(0)->text(), "Эгшэгүүд");
    // Topic 2 has results only in another pupil's record.
    EXPECT_FALSE(list->item(0)->data(Qt::UserRole).toBool());
    // The user role carries the flag for topics with results: this pupil's fields name topics 5
    // and 12.
    EXPECT_TRUE(list->item(1)->data(Qt::UserRole).toBool());
    EXPECT_TRUE(list->item(2)->data(Qt::UserRole).toBool());
    EXPECT_EQ(list->geometry(), QRect(150, 100, 500, 400));
    // The bar stands at the right edge of the list: 150 + 500 = 650.
    EXPECT_EQ(form.spSkinScrollBar1->x(), 650);
    EXPECT_FALSE(statist.detailShown());
}

TEST_F(StatisticsScreenTest, DetailShowsTheGradesOfTheTopicAndBackReturnsToTheList) {
    StatisticsScreen statist(&form, 1, sectionLabel);
    // The argument is the row in the list, not the topic number.
    statist.showDetail(1);  // topic 5
    ASSERT_TRUE(statist.detailShown());
    EXPECT_FALSE(statist.topicList()->isVisibleTo(form.canvas()));
    // Grades 5 and 4 are stored and the third exercise is not done. The average of 4.5 rounds to
    // the even 4, which gives s4.bmp below.
    EXPECT_EQ(files(statist.exerciseBars()), (QStringList{"col5.bmp", "col4.bmp", "col0.bmp"}));
    EXPECT_EQ(statist.exerciseBars()[2]->geometry(), QRect(142, 312, 15, 128));
    // Control items are numbered within the topic: the stored item 2 with grade 3 is the second
    // bar, although its row in ex1 has Num 5.
    EXPECT_EQ(files(statist.controlBars()), (QStringList{"col0.bmp", "col3.bmp"}));
    EXPECT_EQ(statist.controlBars()[1]->geometry(), QRect(620, 312, 15, 128));
    EXPECT_EQ(statist.averageImage()->pictureFile().section('/', -1), "s4.bmp");
    EXPECT_EQ(files(statist.dictationMarks()),
              (QStringList{"c0.bmp", "c0.bmp", "c2.bmp", "c0.bmp"}));
    EXPECT_EQ(sectionLabel->text(), QString(37, QChar(u'ө')) + "...");
    EXPECT_EQ(form.Image1->pictureFile(), "./images/stat/start1_1.bmp");

    statist.backToList();
    EXPECT_FALSE(statist.detailShown());
    // Going back drops the pictures of the detail view, so its lists are empty and the average
    // image is null. Pointers taken before the call must not be used afterwards.
    EXPECT_TRUE(statist.exerciseBars().isEmpty());
    EXPECT_TRUE(statist.dictationMarks().isEmpty());
    EXPECT_EQ(statist.averageImage(), nullptr);
    EXPECT_TRUE(statist.topicList()->isVisibleTo(form.canvas()));
    EXPECT_TRUE(sectionLabel->text().isEmpty());
    EXPECT_EQ(form.Image1->pictureFile(), "./images/stat/start2_1.bmp");

    statist.showDetail(2);  // topic 12: rebuilt from the register
    EXPECT_EQ(files(statist.exerciseBars()), (QStringList{"col3.bmp"}));
    EXPECT_TRUE(statist.controlBars().isEmpty());
    EXPECT_EQ(statist.averageImage()->pictureFile().section('/', -1), "s3.bmp");
}

TEST_F(StatisticsScreenTest, WithoutASignedInPupilNothingIsMarked) {
    // A closed register stands for nobody signed in. The number of bars still comes from ex1, so
    // topic 5 keeps its three, all shown as not done.
    form.usrtable->close();
    StatisticsScreen statist(&form, 1, sectionLabel);
    for (int row = 0; row < statist.topicList()->count(); ++row)
        EXPECT_FALSE(statist.topicList()->item(row)->data(Qt::UserRole).toBool());
    statist.showDetail(1);
    EXPECT_EQ(files(statist.exerciseBars()), (QStringList{"col0.bmp", "col0.bmp", "col0.bmp"}));
    // With no grades the average is 0, and the image is left without a picture.
    EXPECT_TRUE(statist.averageImage()->pictureFile().isEmpty());
}

TEST_F(StatisticsScreenTest, EndingGivesTheScrollBarBackToTheTreeAndReopensTheExercises) {
    QScrollBar* bar = form.spSkinScrollBar1;
    QScrollBar* tree = form.TreeView1->verticalScrollBar();
    {
        // The inner block ends the screen's life, so the checks after it see what its destructor
        // has restored.
        StatisticsScreen statist(&form, 1, sectionLabel);
        statist.showDetail(1);
        // Showing the detail leaves the shared table on the dictations. The destructor has to
        // reopen ex1 without a filter for the code that uses the table next.
        EXPECT_EQ(form.ADOTable1->tableName(), "dict");
    }
    EXPECT_FALSE(bar->isVisibleTo(form.canvas()));
    EXPECT_EQ(bar->x(), 750);
    EXPECT_EQ(form.ADOTable1->tableName(), "ex1");
    EXPECT_FALSE(form.ADOTable1->isFiltered());
    // The tree is empty, so it is given a range by hand. The checks cover both directions: the
    // tree drives the bar's range and value, and moving the bar scrolls the tree.
    tree->setRange(0, 50);
    tree->setValue(20);
    EXPECT_EQ(bar->maximum(), 50);
    EXPECT_EQ(bar->value(), 20);
    bar->setValue(30);
    EXPECT_EQ(tree->value(), 30);
}

}  // namespace
}  // namespace tavolin
