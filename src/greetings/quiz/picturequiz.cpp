/*
 * Runs a picture quiz with a stage chooser, a stage for looking at named pictures, two scored
 * stages and a result table, all on one section frame. The controls are made once and hidden;
 * stage_ decides which are in use and what the frame's Next, Check and Home buttons do. QuizDraws
 * picks the questions and the score object counts points, while questionNumber_ and attempts_
 * follow the progress within a stage. The best scores of the two scored stages outlive a return to
 * the chooser and are merged together into the shared result file. noteBest() therefore has to run
 * before stage_ changes or the score is reset.
 */
#include "greetings/quiz/picturequiz.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableWidget>

#include "greetings/courselines.h"
#include "greetings/gamemode.h"
#include "greetings/missingpicture.h"
#include "greetings/sharedtable.h"
#include "platform/contentpaths.h"
#include "platform/fonts.h"
#include "platform/passingmessage.h"
#include "platform/picturebutton.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/soundplayerwindow.h"

namespace tavolin::greetings {
namespace {

const QString kOrange = QStringLiteral("rgb(210,95,0)");
// What of the screen a line may take: left of its right edge, above the
// border along its bottom.
constexpr int kScreenRight = 796;
constexpr int kBorderTop = 582;

// `look` is 0 or 1, the two looks handed to the button, and `k` is the stage number from 1 to 3.
QString stagePicture(int look, int k) {
    return QStringLiteral("./images/amar/games/stage%1_%2.bmp").arg(look).arg(k);
}

// Enter in the name list chooses the name, as a double-click does.
class NameList : public QListWidget {
  public:
    using QListWidget::QListWidget;
    // Has to be set by the owner; while it is empty, Enter is handled as in any other list.
    std::function<void(int)> chosen;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && chosen) {
            // With no current item the row is -1, which nameChosen() ignores.
            chosen(currentRow());
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};

}  // namespace

// The way to make a quiz: both lists are read before anything is built, so a quiz never exists
// without entries. On failure the pupil is told and nullptr is returned, which leaves the caller's
// screen in place.
PictureQuiz* PictureQuiz::open(MainWindow* form, QChar letter, int number, const QString& caption) {
    const QString folder = QStringLiteral("./images/amar/%1/%2/").arg(letter).arg(number);
    // id.txt holds the titles for the full list of stage 1, while id2.txt is parsed into the
    // entries from which questions are drawn.
    const auto titles = readCourseLines(folder + QStringLiteral("id.txt"));
    const auto lines = readCourseLines(folder + QStringLiteral("id2.txt"));
    QList<QuizEntry> entries;
    if (lines) entries = parseQuizEntries(*lines);
    // A missing id2.txt and one that gives no entry end the same way, since `entries` stays empty
    // in both cases.
    if (!titles || entries.isEmpty()) {
        QApplication::beep();
        showPassingMessage(form, QMessageBox::Critical, QStringLiteral("Запуск невозможен!"),
                           QStringLiteral("Необходимые файлы повреждены"),
                           QStringLiteral("QuizFilesDamaged"));
        return nullptr;
    }
    auto* quiz = new PictureQuiz(form, letter, number, *titles, entries);
    quiz->setCaption(caption);
    return quiz;
}

PictureQuiz::PictureQuiz(MainWindow* form, QChar letter, int number, QStringList titles,
                         QList<QuizEntry> entries)
    : SectionFrame(form, letter, number, false),
      titles_(std::move(titles)),
      draws_(std::move(entries), quizRandom()) {
    setButtonEnabled(prevImage, false);
    createControls();
    // Comes last because it hides and clears controls that createControls() has just made.
    showChooser();
}

// Makes a hidden label without text or place; the stage that uses it sets these and shows it. The
// colour comes from a style sheet, so a later change of colour has to replace the whole sheet,
// including the transparent background.
QLabel* PictureQuiz::label(const QString& name, int pixelSize, bool bold) {
    auto* text = make<QLabel>();
    text->setObjectName(name);
    text->setFont(courseFont(pixelSize, bold));
    text->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(kOrange));
    text->hide();
    return text;
}

void PictureQuiz::createControls() {
    createStageButtons();
    bigPicture_ = make<Picture>();
    bigPicture_->setObjectName(QStringLiteral("quizPicture"));
    bigPicture_->setGeometry(290, 100, 500, 450);
    bigPicture_->hide();
    createStage1Controls();
    createStage2Controls();
    createStage3Controls();
    scoreLabel_ = label(QStringLiteral("scoreLabel"), 15, false);
    titleLabel_ = label(QStringLiteral("titleLabel"), 19, true);
    hintLabel_ = label(QStringLiteral("hintLabel"), 16, false);
    noteLabel_ = label(QStringLiteral("noteLabel"), 15, false);
    // On a plate of its own: it stands over the table's panel and the border.
    noteLabel_->setStyleSheet(QStringLiteral(
        "color:rgb(255,248,225);background:rgba(60,30,10,215);border-radius:6px;padding:2px 8px;"));
}

void PictureQuiz::createStageButtons() {
    const QRect boxes[3] = {{570, 134, 228, 100}, {600, 243, 198, 100}, {600, 351, 200, 100}};
    for (int k = 1; k <= 3; ++k) {
        auto* button = make<PictureButton>();
        button->setObjectName(QStringLiteral("stage%1").arg(k));
        button->setGeometry(boxes[k - 1]);
        button->setLooks(stagePicture(0, k), stagePicture(1, k));
        // Stage numbers count from 1 here and in the picture names, while the array counts from 0.
        connect(button, &PictureButton::released, this, [this, k] { startStage(k); });
        stageButtons_[k - 1] = button;
    }
}

void PictureQuiz::createStage1Controls() {
    fiveByFive_ = make<QCheckBox>();
    fiveByFive_->setObjectName(QStringLiteral("fiveByFive"));
    fiveByFive_->setText(QStringLiteral("Таба табаар үзүүлхэ"));
    fiveByFive_->setFont(courseFont(13));
    fiveByFive_->setGeometry(20, 225, 150, 22);
    fiveByFive_->setStyleSheet(QStringLiteral("QCheckBox{background:rgb(228,228,228);}"));
    fiveByFive_->hide();
    // Listens to clicked and not to toggled, because setUpStage1() ticks the box from code and
    // draws the names itself. With toggled, that tick could draw a second set.
    connect(fiveByFive_, &QCheckBox::clicked, this, [this] { fiveByFiveClicked(); });

    auto* list = new NameList(canvas());
    own(list);
    list->setObjectName(QStringLiteral("nameList"));
    list->setFont(courseFont(16));
    list->setGeometry(15, 250, 250, 150);
    list->hide();
    // Enter and a double click both end in nameChosen(). A single click only puts the name into
    // the tooltip, where one too long for the list can be read in full.
    list->chosen = [this](int row) { nameChosen(row); };
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this, list](QListWidgetItem* item) { nameChosen(list->row(item)); });
    connect(list, &QListWidget::itemClicked, this,
            [list](QListWidgetItem* item) { list->setToolTip(item->text()); });
    nameList_ = list;
}

void PictureQuiz::createStage2Controls() {
    answerGroup_ = make<QGroupBox>();
    answerGroup_->setObjectName(QStringLiteral("answerGroup"));
    answerGroup_->setTitle(QStringLiteral("Танай харюу:"));
    answerGroup_->setFont(courseFont(15));
    answerGroup_->setGeometry(10, 200, 250, 200);
    answerGroup_->setStyleSheet(
        QStringLiteral("QGroupBox{background:rgb(227,227,227);border:1px solid rgb(150,120,80);"
                       "margin-top:0px;padding-top:18px;}"));
    for (int i = 0; i < 4; ++i) {
        // The buttons are children of the group box, so they appear and vanish with it, and Qt
        // lets just one of them be checked at a time.
        auto* option = new QRadioButton(answerGroup_);
        option->setObjectName(QStringLiteral("option%1").arg(i));
        option->setGeometry(12, 28 + 42 * i, 230, 30);
        option->setFont(courseFont(16));
        // Choosing an option does not answer yet; the pupil confirms with Next, which reads the
        // checked button.
        connect(option, &QRadioButton::clicked, this,
                [this, option] { answerGroup_->setToolTip(option->text()); });
        options_[i] = option;
    }
    answerGroup_->hide();
}

void PictureQuiz::createStage3Controls() {
    for (int i = 1; i <= 4; ++i) {
        auto* picture = make<ActivePicture>();
        picture->setObjectName(QStringLiteral("answerPicture%1").arg(i));
        // Odd numbers go right and even ones left, and i / 3 is 0 for the first two and 1 for the
        // others. So picture 1 is top right at (425, 130), 2 top left, 3 bottom right at (425,
        // 345) and 4 bottom left.
        picture->setGeometry(i % 2 == 1 ? 425 : 75, 130 + 215 * (i / 3), 300, 200);
        picture->setCursor(Qt::PointingHandCursor);
        picture->hide();
        // Unlike stage 2, the click itself is the answer; the slot passed on is 0-based to match
        // answerSlot_.
        connect(picture, &ActivePicture::released, this, [this, i] { answerStage3(i - 1); });
        answerPictures_[i - 1] = picture;
    }
    promptLabel_ = label(QStringLiteral("promptLabel"), 19, true);
}

// ---- Stage chooser ----------------------------------------------------------

void PictureQuiz::showChooser() {
    stage_ = kChooser;
    form_->Image1->load(QStringLiteral("./images/amar/games/intro.bmp"));
    setButtonEnabled(nextImage, false);
    scoreLabel_->clear();
    scoreLabel_->hide();
    // Drops the points of the stage just left. bestStage2_ and bestStage3_ are not touched, so
    // GoHome() can save a score in them first and then come here.
    score_.reset();
    attempts_ = 0;
    hideStageControls();
    for (PictureButton* button : stageButtons_) {
        button->setEnabled(true);
        button->show();
        button->raise();
    }
}

// Leaves out the score label, the stage buttons and the result grid; callers that need those gone
// deal with them themselves.
void PictureQuiz::hideStageControls() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{fiveByFive_, nameList_, answerGroup_, bigPicture_,
                                         titleLabel_, hintLabel_, promptLabel_, noteLabel_})
        w->hide();
    for (ActivePicture* picture : answerPictures_)
        picture->hide();
}

void PictureQuiz::startStage(int k) {
    // The enum values have to match the button numbers: 1 is kLook, 2 is kName and 3 is kFind.
    stage_ = static_cast<Stage>(k);
    form_->Image1->load(QStringLiteral("./images/amar/start_2.bmp"));
    setButtonEnabled(nextImage, true);
    // Handles waiting events, such as the repaint of the new background, before the buttons go and
    // the stage is built.
    QCoreApplication::processEvents();
    for (PictureButton* button : stageButtons_)
        button->hide();
    nextImage->show();
    // Both counters start anew for each stage: questionNumber_ counts the questions solved,
    // attempts_ the tries at the current one.
    questionNumber_ = 0;
    attempts_ = 0;
    setTexts(k);
    if (k == 1) setUpStage1();
    if (k == 2) setUpStage2();
    if (k == 3) setUpStage3();
}

void PictureQuiz::setTexts(int k) {
    static const char* const titles[3] = {" Танилсая", "Өөрыгөө шалга", "Зураг шэлэ"};
    static const char* const hints[3] = {
        "Үгтэһэн нэрэ дээрэ хоёр дахи \r\n дараад, зурагыень һанажа аба", "Зүб харюутай тобшо дара",
        "Доро үгтэһэн нэрэдэ таараха зураг шэлэ"};
    titleLabel_->setText(QString::fromUtf8(titles[k - 1]));
    hintLabel_->setText(QString::fromUtf8(hints[k - 1]));
    titleLabel_->adjustSize();
    hintLabel_->adjustSize();
    // Stage 3 puts title and hint side by side at height 95, because its pictures start at 130 and
    // take the space where the other stages stack them.
    titleLabel_->move(k == 3 ? QPoint(40, 95) : QPoint(50, 110));
    hintLabel_->move(k == 3 ? QPoint(250, 95) : QPoint(30, 150));
    titleLabel_->show();
    hintLabel_->show();
}

// ---- Stage 1 ----------------------------------------------------------------

void PictureQuiz::setUpStage1() {
    answerGroup_->hide();
    fiveByFive_->show();
    promptLabel_->hide();
    nameList_->show();
    // Ticking from code sends no clicked signal, so the five names are drawn explicitly
    // afterwards.
    fiveByFive_->setChecked(true);
    drawFiveNames();
}

void PictureQuiz::fiveByFiveClicked() {
    if (fiveByFive_->isChecked()) {
        drawFiveNames();
    } else {
        showAllTitles();
    }
}

// Fills the list with a new draw and remembers which picture belongs to each row, since here a row
// number is not a picture number.
void PictureQuiz::drawFiveNames() {
    nameList_->clear();
    rememberedPictures_.clear();
    for (const QuizDraws::NamedPicture& named : draws_.fiveNames()) {
        nameList_->addItem(named.name);
        rememberedPictures_.append(named.picture);
    }
    nameList_->resize(250, 150);
    // The first row's picture is shown at once, so row 0 counts as already chosen and choosing it
    // again does nothing.
    shownIndex_ = 0;
    if (!rememberedPictures_.isEmpty())
        showFittedPicture(bigPicture_, contentFolder() + quizPictureFile(rememberedPictures_[0]),
                          bigPicture_->size());
    bigPicture_->show();
    setButtonEnabled(nextImage, true);
}

// In the full list row n belongs to picture n, so no mapping is kept. Next is switched off because
// there is no further set to draw.
void PictureQuiz::showAllTitles() {
    setButtonEnabled(nextImage, false);
    rememberedPictures_.clear();
    nameList_->clear();
    nameList_->addItems(titles_);
    nameList_->resize(250, 325);
    shownIndex_ = 0;
    showFittedPicture(bigPicture_, contentFolder() + quizPictureFile(0), bigPicture_->size());
    bigPicture_->show();
}

void PictureQuiz::nameChosen(int row) {
    // Drops "no row" and the row already on show, so neither the picture is loaded nor the name
    // spoken again.
    if (row < 0 || row == shownIndex_) return;
    shownIndex_ = row;
    const bool five = fiveByFive_->isChecked() && row < rememberedPictures_.size();
    // If the remembered pictures begin 7, 2, then row 1 shows picture 2 in the short list; in the
    // full list row 1 shows picture 1.
    const int picture = five ? rememberedPictures_[row] : row;
    showFittedPicture(bigPicture_, contentFolder() + quizPictureFile(picture), bigPicture_->size());
    sayName(picture);
}

void PictureQuiz::sayName(int picture) {
    // The spoken name of a picture, where the course has one.
    const QString sound =
        QStringLiteral("./sound/amar/%1/%2/%3.mp3").arg(letter()).arg(number()).arg(picture + 1);
    // Not every picture needs a recording; where there is none, the name is simply not spoken.
    if (contentFile(sound).isEmpty()) return;
    if (SoundPlayerWindow* player = soundPlayerWindow()) {
        if (player->SoundPlayer) player->SoundPlayer->PlayFile(sound);
    }
}

// ---- Stage 2 ----------------------------------------------------------------

void PictureQuiz::setUpStage2() {
    // Clears the names of an earlier round before the group is shown again.
    for (QRadioButton* option : options_)
        option->setText(QString());
    draws_.startStage2();
    scoreLabel_->setStyleSheet(QStringLiteral("color:rgb(60,40,20);background:transparent;"));
    scoreLabel_->move(20, 420);
    scoreLabel_->show();
    answerGroup_->show();
    // Comes last: it needs the draw begun by startStage2() and writes into the score label placed
    // above.
    askStage2();
}

// Raises the best score of the stage in progress and never lowers it: a 12 after an earlier 30
// leaves 30. It goes by stage_, so it does nothing in the chooser, in stage 1 or once the results
// are shown.
void PictureQuiz::noteBest() {
    if (stage_ == kName) bestStage2_ = std::max(bestStage2_, score_.score());
    if (stage_ == kFind) bestStage3_ = std::max(bestStage3_, score_.score());
}

void PictureQuiz::askStage2() {
    score_.startQuestion();
    // Called with each new question, so points from the previous answer are already in the best
    // score if the pupil leaves in the middle of the stage.
    noteBest();
    scoreLabel_->setText(score_.line());
    scoreLabel_->adjustSize();
    const QuizDraws::Stage2Question question = draws_.stage2Question();
    showFittedPicture(bigPicture_, contentFolder() + quizPictureFile(question.picture),
                      bigPicture_->size());
    bigPicture_->show();
    answerSlot_ = question.answerSlot;
    for (int i = 0; i < 4; ++i) {
        const int entry = question.options[i];
        // A negative entry means that this option has no name to offer; its button stays but is
        // blank.
        options_[i]->setText(entry >= 0 ? draws_.entries()[entry].name : QString());
    }
    // One option is checked from the start, so Next always finds an answer to judge.
    options_[0]->setChecked(true);
}

void PictureQuiz::answerStage2() {
    ++attempts_;
    // Drawn before the judgement because playSound() uses it for either outcome.
    soundNumber_ = draws_.soundNumber();
    if (options_[answerSlot_]->isChecked()) {
        // The points depend on the number of tries, so they are worked out before rightAnswer()
        // sets attempts_ back to 0. After two wrong choices, the right one is passed as try 3.
        const int points = score_.answeredRight(attempts_);
        rightAnswer(QStringLiteral("Танай дүн - %1 оноо").arg(points));
        // rightAnswer() has already counted this question, so the stage ends as soon as
        // kNameQuestions have been solved. The last points reach the best score through
        // showResults().
        if (questionNumber_ >= kNameQuestions) {
            showResults();
        } else {
            askStage2();
        }
    } else {
        // The same question stays on screen and attempts_ keeps its value, so the next try is
        // counted as a further one.
        wrongAnswer(QStringLiteral(" Буруу"));
    }
}

// ---- Stage 3 ----------------------------------------------------------------

void PictureQuiz::setUpStage3() {
    scoreLabel_->setStyleSheet(QStringLiteral("color:rgb(245,235,215);background:transparent;"));
    // A first place only; askStage3() moves the label again once its text and size are known.
    scoreLabel_->move(640, 560);
    scoreLabel_->show();
    askStage3();
}

void PictureQuiz::askStage3() {
    score_.startQuestion();
    noteBest();
    // Has to come before placePromptLabel(), which reads the score label's position to keep clear
    // of it.
    placeStage3Score();
    const QuizDraws::Stage3Question question = draws_.stage3Question();
    for (int i = 0; i < 4; ++i) {
        showFittedPicture(answerPictures_[i],
                          contentFolder() + quizPictureFile(question.pictures[i]),
                          answerPictures_[i]->size());
        answerPictures_[i]->show();
    }
    answerSlot_ = question.answerSlot;
    // The prompt is the name of the entry in the right slot; `pictures` and `entries` of the
    // question share the same slot order.
    promptLabel_->setText(draws_.entries()[question.entries[answerSlot_]].name);
    placePromptLabel();
    promptLabel_->show();
}

// In the screen's bottom right corner, above its border: on one line, so
// that it stays on the screen whatever the score.
void PictureQuiz::placeStage3Score() {
    scoreLabel_->setText(score_.line().replace(QStringLiteral("\r\n"), QStringLiteral("   ")));
    scoreLabel_->adjustSize();
    // The corner is a limit, not a fixed place: a score 200 pixels wide moves left to 796 - 200 =
    // 596, and one 30 high moves up to 582 - 30 = 552. A smaller one stays at (640, 560).
    scoreLabel_->move(std::min(640, kScreenRight - scoreLabel_->width()),
                      std::min(560, kBorderTop - scoreLabel_->height()));
}

void PictureQuiz::placePromptLabel() {
    promptLabel_->adjustSize();
    const int width = promptLabel_->width();
    const int left = (800 - width) / 2;
    // Centred on the 800-pixel screen unless that comes within 5 pixels of the score. With the
    // score at 640, a 400-wide prompt stays at 200; a 500-wide one would end at 650, so it moves
    // to 640 - 500 - 25 = 115.
    promptLabel_->move(left + width + 5 < scoreLabel_->x() ? left : scoreLabel_->x() - width - 25,
                       560);
}

void PictureQuiz::answerStage3(int slot) {
    // Only stage 3 takes picture answers, so a release arriving in another state changes no
    // counters.
    if (stage_ != kFind) return;
    ++attempts_;
    soundNumber_ = draws_.soundNumber();
    if (slot == answerSlot_) {
        const int points = score_.answeredRight(attempts_);
        rightAnswer(QStringLiteral(" Танай дүн - %1 балл").arg(points));
        // As in stage 2, the question just solved is already counted when the end is tested.
        if (questionNumber_ >= kFindQuestions) {
            showResults();
        } else {
            askStage3();
        }
    } else {
        wrongAnswer(QStringLiteral(" Буруу. "));
    }
}

// ---- Answers ----------------------------------------------------------------

void PictureQuiz::playSound(const QString& folder) {
    // Plays number soundNumber_ from the folder, which the answering method must have drawn
    // beforehand. Without a player window or player the answer is judged silently.
    if (SoundPlayerWindow* player = soundPlayerWindow()) {
        if (player->SoundPlayer)
            player->SoundPlayer->PlayFile(folder + QString::number(soundNumber_) +
                                          QStringLiteral(".mp3"));
    }
}

void PictureQuiz::rightAnswer(const QString& message) {
    playSound(QStringLiteral("./sound/ex/5/"));
    // Closes the question: tries start again at 0 and one more is solved. Callers rely on both
    // after this call, so they read attempts_ before it and questionNumber_ after it.
    attempts_ = 0;
    ++questionNumber_;
    ShowMsgWnd(message, QStringLiteral("Зүб!"), 1);
}

// Leaves attempts_ and questionNumber_ alone, because the question is still open.
void PictureQuiz::wrongAnswer(const QString& message) {
    playSound(QStringLiteral("./sound/ex/2/"));
    ShowMsgWnd(message, QStringLiteral("Буруу!"), 1);
}

// ---- Buttons ----------------------------------------------------------------

void PictureQuiz::Next() {
    SectionFrame::Next();
    // In stage 1 Next brings another five names, in stage 2 it confirms the checked option. Stage
    // 3 does nothing here, as its pictures are clicked directly.
    if (stage_ == kLook && fiveByFive_->isChecked()) drawFiveNames();
    if (stage_ == kName) answerStage2();
}

void PictureQuiz::Check() {
    SectionFrame::Check();
    // A second call would store the visit again and make another grid over the first.
    if (stage_ == kResults) return;
    showResults();
}

// Goes back one level: from a stage or the table to the chooser, and only from the chooser out of
// the section.
void PictureQuiz::GoHome() {
    switch (stage_) {
        case kChooser:
            SectionFrame::GoHome();
            return;
        case kName:
        case kFind: {
            // Leaving a scored stage stores the result without showing the table, so the rows and
            // the note are thrown away. The best score must be taken now, before showChooser()
            // resets the points.
            noteBest();
            QList<ResultLine> rows;
            QString note;
            storeVisit(&rows, &note);
            break;
        }
        case kResults:
            // The visit was stored when the table was opened, so here the grid only has to go.
            closeResults();
            break;
        case kLook:
            break;
    }
    showChooser();
}

// ---- Result table -----------------------------------------------------------

void PictureQuiz::showResults() {
    form_->Image1->load(QStringLiteral("./images/amar/games/stat.bmp"));
    setButtonEnabled(checkImage, false);
    // Works only while stage_ still names the scored stage, which is why stage_ becomes kResults
    // at the very end of this method.
    noteBest();
    hideStageControls();
    scoreLabel_->hide();
    for (PictureButton* button : stageButtons_)
        button->hide();
    setButtonEnabled(nextImage, false);

    QList<ResultLine> rows;
    QString note;
    const int marked = storeVisit(&rows, &note);
    // A new grid is made for each showing and deleted by closeResults(); the two calls have to
    // stay paired.
    resultGrid_ = make<QTableWidget>();
    resultGrid_->setObjectName(QStringLiteral("resultGrid"));
    resultGrid_->setGeometry(219, 181, 345, 390);
    resultGrid_->setColumnCount(4);
    resultGrid_->horizontalHeader()->hide();
    resultGrid_->verticalHeader()->hide();
    const int widths[4] = {135, 69, 69, 69};
    for (int c = 0; c < 4; ++c)
        resultGrid_->setColumnWidth(c, widths[c]);
    resultGrid_->setFrameStyle(QFrame::NoFrame);
    resultGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    resultGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resultGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    resultGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    resultGrid_->setFont(courseFont(17));
    resultGrid_->setStyleSheet(QStringLiteral("QTableWidget{background:rgb(228,228,228);}"));
    // Without a readable table `rows` is empty, and the grid then stands empty with the note
    // explaining why.
    resultGrid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ResultLine& row = rows[r];
        const QString cells[4] = {row.login, QString::number(row.stage2),
                                  QString::number(row.stage3), QString::number(row.sum())};
        for (int c = 0; c < 4; ++c)
            resultGrid_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    resultGrid_->clearSelection();
    // -1 means the visit has no row to mark, and the table is shown without a selection.
    if (marked >= 0) resultGrid_->selectRow(marked);
    resultGrid_->show();
    if (!note.isEmpty()) {
        noteLabel_->setText(note);
        noteLabel_->adjustSize();
        noteLabel_->move((800 - noteLabel_->width()) / 2, kBorderTop - noteLabel_->height());
        noteLabel_->show();
    }
    stage_ = kResults;
}

// Merges this visit's best scores into the shared table. Fills `rows` with what is to be shown and
// `note` with what the pupil is told, and returns the visit's row, or -1 when it was not stored or
// has no row.
int PictureQuiz::storeVisit(QList<ResultLine>* rows, QString* note) {
    const auto file = SharedTable::file(contentFolder() + QStringLiteral("res.sav"), note);
    if (!file) return -1;
    const Globals& g = globals();
    if (!g.signedIn || g.currentLogin.isEmpty()) {
        // Without a login the table is read for display and nothing is written.
        if (const auto table = readResultFile(*file)) *rows = table->rows();
        *note = QStringLiteral("Нэрээ оруулаагүй хүнэй дүн хадагалагдахагүй.");
        return -1;
    }
    // Both stages go in together, so a pupil who played just one stores the other at its best so
    // far.
    const ResultLine visit{g.currentLogin, bestStage2_, bestStage3_};
    int marked = -1;
    const auto merge = [&](const std::optional<QByteArray>& now) -> std::optional<QByteArray> {
        // Starts from the file's content at the moment of the update, so rows stored by others
        // since the last read are kept. If there is no file yet, the table starts empty.
        ResultTable table = ResultTable::fromLines(now ? splitCourseLines(*now) : QStringList());
        marked = table.enter(visit);
        *rows = table.rows();
        return resultFileBytes(table);
    };
    switch (SharedTable::store(*file, merge, note)) {
        case SharedTable::Outcome::Stored:
            // `rows` was filled inside the merge and already includes the visit.
            return marked;
        case SharedTable::Outcome::Kept:
            *note =
                QStringLiteral("Результат сохранится, когда таблица результатов откроется снова.");
            break;
        case SharedTable::Outcome::Failed:
            break;
    }
    // After a store that did not go through, the merge may have left the visit in `rows`. Reading
    // the file again shows what is really stored, and the -1 below leaves no row marked.
    if (const auto table = readResultFile(*file)) *rows = table->rows();
    return -1;
}

void PictureQuiz::closeResults() {
    // Undoes what showResults() set up for the table. stage_ still says kResults afterwards, so
    // the caller has to go on to showChooser().
    setButtonEnabled(checkImage, true);
    delete resultGrid_;
    resultGrid_ = nullptr;
}

}  // namespace tavolin::greetings
