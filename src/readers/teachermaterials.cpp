/*
 * Runs a screen that shows a list of titles and opens the chosen one as a page in the main
 * window's web view. The section is set first and ShowSection() then fills the list; activating a
 * row goes through openSelected() to openPage(), which sets the heading lines and navigates.
 * viewMode tells the two situations apart, 1 for the list alone and 2 for an open page, and
 * printing and sliding work only in 2. The slide is a chain of timer steps that widens or narrows
 * the web view, and switchSection() breaks it off and returns to mode 1.
 */
#include "readers/teachermaterials.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

#include "classroom/reports.h"
#include "platform/fonts.h"
#include "platform/passingmessage.h"
#include "platform/picturebutton.h"
#include "platform/treetext.h"
#include "platform/webview.h"
#include "readers/headingline.h"
#include "readers/teacherlists.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/sectionchooser.h"
#include "shell/vocabularyhelp.h"

namespace tavolin {
namespace {

const QString kFolder = QStringLiteral("./images/teach/");
// Reaches from y 45 to 555, which leaves the row of small buttons at y 558 uncovered. resetSlide()
// returns the view to this same rectangle after a slide.
const QRect kBrowserPlace(0, 45, TeacherMaterials::kPageWidth, 510);
// The list goes out of sight (and comes back) when the page is this wide.
constexpr int kListCovered = 600;
// The heading lines end above the page's right edge, clear of the buttons.
constexpr int kTitleRight = TeacherMaterials::kPageWidth;

QString picture(const QString& name) {
    return kFolder + name + QStringLiteral(".bmp");
}

// A list or headings file that cannot be read: said without holding the
// screen up, naming the file, and the screen goes on with what it has.
// `error` names the file and says what is wrong with it.
void tellUnreadable(QWidget* owner, const QString& error) {
    showPassingMessage(owner, QMessageBox::Warning, QStringLiteral("Ошибка"), error,
                       QStringLiteral("FileMessage"));
}

}  // namespace

QString TeacherMaterials::helpAddress() {
    return QStringLiteral("./help.chm::/guide/p4.html");
}

QString TeacherMaterials::missingPage() {
    // The %1 is still unfilled when the constructor hands this text to the web view.
    return QStringLiteral(
        "<html><body bgcolor=\"#ffffff\" text=\"#1a237e\">"
        "<h1><font color=\"#283593\">Энэ хуудаһан олдоогүй</font></h1>"
        "<p>Программын хубида энэ материалай файл үгы байна.</p>"
        "<p><i><font color=\"#5c6bc0\">Страница не найдена в папке программы:</font></i></p>"
        "<p><font color=\"#5c6bc0\">%1</font></p></body></html>");
}

TeacherMaterials::TeacherMaterials(MainWindow* form) : ScreenObject(form), window_(form) {
    // The web view belongs to the main window, so what is set on it here (the missing page, later
    // the document name) is taken back in the destructor.
    globals().teacherMaterials = this;
    WebView* browser = form_->webBrowser;
    browser->setGeometry(kBrowserPlace);
    browser->setMissingPage(missingPage());
    browser->hide();
    slideTimer_ = new QTimer(this);
    slideTimer_->setInterval(kSlideDelayMs);
    connect(slideTimer_, &QTimer::timeout, this, &TeacherMaterials::slideStep);
    createList();
    createLabels();
    createSmallButtons();
    createSectionButtons();
    // The state lives in the hide button's tag, so this has to come after createSmallButtons().
    // The title list stays empty for now: section is 0 until the chooser sets it and calls
    // ShowSection().
    setHideState(HideDisabled);
    form_->Image1->load(picture(QStringLiteral("start0")));
    classroom::reportScreen(classroom::teacherMaterialsScreen());
}

TeacherMaterials::~TeacherMaterials() {
    // Cleared only while it still points here: a following screen is constructed before
    // switchScreen() is called, and a newer instance may already have registered itself.
    if (globals().teacherMaterials == this) globals().teacherMaterials = nullptr;
    // window_ turns null when the main window is destroyed. The web view is reached through that
    // window, so nothing below may run without it.
    if (!window_) return;
    slideTimer_->stop();
    if (WebView* browser = form_->webBrowser) {
        browser->setMissingPage(QString());
        browser->setDocumentName(QString());
        browser->hide();
    }
}

void TeacherMaterials::createList() {
    titleList = make<QListWidget>();
    titleList->setObjectName(QStringLiteral("titleList"));
    titleList->setGeometry(600, 250, 180, 250);
    titleList->setFont(courseFont(15));
    titleList->setWordWrap(true);
    titleList->setStyleSheet(
        QStringLiteral("QListWidget{background:rgb(159,167,230);border:1px solid #303f9f;}"));
    connect(titleList, &QListWidget::itemActivated, this, [this] { openSelected(); });
    titleList->show();
}

void TeacherMaterials::createLabels() {
    titleLabel = make<QLabel>();
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->move(40, 3);
    titleLabel->setFont(courseFont(13, true));
    subtitleLabel = make<QLabel>();
    subtitleLabel->setObjectName(QStringLiteral("subtitleLabel"));
    subtitleLabel->move(35, 19);
    subtitleLabel->setFont(courseFont(13));
    for (QLabel* label : {titleLabel, subtitleLabel}) {
        label->setStyleSheet(
            QStringLiteral("QLabel{color:rgb(200,200,200);background:transparent;}"));
        label->show();
    }
}

PictureButton* TeacherMaterials::smallButton(const QString& name, const QRect& place,
                                             const QString& hint) {
    auto* button = make<PictureButton>();
    button->setObjectName(name);
    button->setGeometry(place);
    button->setToolTip(hint);
    button->setFallbackText(hint.left(1));
    button->setAttribute(Qt::WA_TranslucentBackground);
    // The hide button's pictures depend on its state and are loaded by setHideState(). The others
    // have a fixed pair, for example home0.bmp and home1.bmp, and print has a third picture as
    // well.
    if (name != QLatin1String("hide"))
        button->setLooks(
            picture(name + u'0'), picture(name + u'1'),
            name == QLatin1String("print") ? picture(QStringLiteral("print3")) : QString());
    button->show();
    return button;
}

void TeacherMaterials::createSmallButtons() {
    exitImage = smallButton(QStringLiteral("exit"), {750, 8, 32, 35}, QStringLiteral("Гараха"));
    connect(exitImage, &PictureButton::released, form_, &MainWindow::ExitMouseUp);
    hideImage = smallButton(QStringLiteral("hide"), {590, 558, 30, 32}, QStringLiteral("Дэлгээхэ"));
    connect(hideImage, &PictureButton::released, this, &TeacherMaterials::slide);
    printImage =
        smallButton(QStringLiteral("print"), {625, 558, 36, 36}, QStringLiteral("Хуудаһа хэблэхэ"));
    // There is nothing to print until openPage() has shown a page.
    printImage->setEnabled(false);
    connect(printImage, &PictureButton::released, this, [this] {
        // viewMode is read only after the waiting events have run, because one of them may have
        // switched the section and closed the page.
        QCoreApplication::processEvents();
        if (viewMode == 2) form_->webBrowser->print();
    });
    homeImage = smallButton(QStringLiteral("home"), {667, 558, 42, 32},
                            QStringLiteral("Тус бүлэгһөө гараха"));
    connect(homeImage, &PictureButton::released, this, &TeacherMaterials::goHome);
    vocabImage = smallButton(QStringLiteral("toli"), {711, 558, 36, 32}, QStringLiteral("Толи"));
    connect(vocabImage, &PictureButton::released, this, [] { ShowVocabulary(); });
    helpImage =
        smallButton(QStringLiteral("help"), {750, 558, 29, 30}, QStringLiteral("Лаблаха/Туһалха"));
    connect(helpImage, &PictureButton::released, this, [] { ShowHelp(helpAddress()); });
}

void TeacherMaterials::createSectionButtons() {
    // The places run from the bottom up: section 1 is the lowest button at y 131 and section 3 the
    // highest at y 47.
    const QRect places[] = {{578, 131, 221, 50}, {578, 90, 221, 35}, {578, 47, 220, 34}};
    for (int n = 1; n <= kSections; ++n) {
        auto* button = make<ActivePicture>();
        button->setObjectName(QStringLiteral("sectionButton%1").arg(n));
        button->setGeometry(places[n - 1]);
        // n is captured by value, so each button keeps its own number after the loop has moved on.
        connect(button, &ActivePicture::released, this, [this, n] { switchSection(n); });
        button->show();
        sectionButtons_[n - 1] = button;
    }
}

void TeacherMaterials::showSectionPictures() {
    for (int n = 1; n <= kSections; ++n) {
        // With section 2 shown, the buttons get prog0, sygl1 and hash0. The section field must
        // therefore be updated before this is called.
        sectionButtons_[n - 1]->load(
            picture(teacherfiles::sectionName(n) + (n == section ? u'1' : u'0')));
    }
}

void TeacherMaterials::ShowSection() {
    // A section outside 1 to 3, such as the initial 0, has no list or pictures, so both are left
    // as they are.
    if (section >= 1 && section <= kSections) {
        showSectionPictures();
        loadList(section);
    }
    exitImage->setLooks(picture(QStringLiteral("exit0")), picture(QStringLiteral("exit1")));
    printImage->setEnabled(false);
}

void TeacherMaterials::loadList(int s) {
    // The rows and titles_ are emptied before the file is read, so a failed read leaves an empty
    // list and not the titles of the previous section. Filled from the same strings, the two stay
    // in step: row 0 and titles_[0] both belong to page 1.
    titleList->clear();
    titles_.clear();
    QString error;
    const auto text = readCourseText(teacherfiles::listPath(s), &error);
    if (!text) {
        tellUnreadable(form_, error);
        return;
    }
    titles_ = teacherfiles::parseTitles(*text);
    titleList->addItems(titles_);
}

int TeacherMaterials::hideState() const {
    return hideImage->tag();
}

void TeacherMaterials::setHideState(HideState state) {
    // The tag is the only record of the state; hideState() reads it back. ListShown takes the
    // pictures ending in _1, the two other states those ending in _2, and the third picture is the
    // same for all three.
    hideImage->setTag(state);
    const QString shown = state == ListShown ? QStringLiteral("_1") : QStringLiteral("_2");
    hideImage->setLooks(picture(QStringLiteral("hide0") + shown),
                        picture(QStringLiteral("hide1") + shown),
                        picture(QStringLiteral("hide3_2")));
    hideImage->setEnabled(state != HideDisabled);
    hideImage->setToolTip(state == ListHidden ? QStringLiteral("Хуряаха")
                                              : QStringLiteral("Дэлгээхэ"));
}

void TeacherMaterials::switchSection(int m) {
    // A click on the section already shown is dropped, so it does not close the page that is open.
    if (m < 1 || m > kSections || m == section) return;
    section = m;
    showSectionPictures();
    // Lets the new button pictures be painted before the list file is read.
    QCoreApplication::processEvents();
    if (viewMode == 2) {
        // The list comes back at its normal size, even when it was slid away.
        resetSlide();
        printImage->setEnabled(false);
        setHideState(HideDisabled);
        form_->webBrowser->hide();
        // From here on slide() and the print button do nothing until another page is opened.
        viewMode = 1;
        titleLabel->clear();
        subtitleLabel->clear();
    }
    loadList(m);
}

void TeacherMaterials::openSelected() {
    const int row = titleList->currentRow();
    // A list can have a current row that is not selected, so both are checked. Rows count from 0
    // and pages from 1: row 4 opens page 5.
    if (row < 0 || !titleList->currentItem()->isSelected()) return;
    openPage(row + 1);
}

void TeacherMaterials::openPage(int page) {
    if (section < 1 || section > kSections || page < 1) return;
    viewMode = 2;
    printImage->setEnabled(true);
    // Only the first page opened from the plain list enables the hide button. A later page keeps
    // the present state, so the button still matches the width of the view.
    if (hideState() == HideDisabled) setHideState(ListShown);
    setHeading(page);
    WebView* browser = form_->webBrowser;
    browser->show();
    browser->raise();
    // Section 2, page 3 leads to /data/teach/sygl/3.htm under the program folder.
    browser->navigate(teacherfiles::pageAddress(globals().programFolder, section, page));
}

void TeacherMaterials::setHeading(int page) {
    QString title;
    if (section == 1) {
        title = teacherfiles::firstSectionTitle(page);  // the second line stays as it was
    } else {
        const QString file = teacherfiles::headingsPath(section);
        QString error;
        const auto text = readCourseText(file, &error);
        if (!text) tellUnreadable(form_, error);
        // Without a heading for the page, its title from the list stands above it.
        const auto heading = text ? teacherfiles::headingOf(*text, page) : std::nullopt;
        // value() gives an empty string for a page beyond the list, so a failed list read leaves
        // the title blank instead of reading out of range.
        title = heading ? heading->title : titles_.value(page - 1);
        setHeadingLine(subtitleLabel, heading ? heading->subtitle : QString(),
                       kTitleRight - subtitleLabel->x());
    }
    // The width passed is what remains up to x 550: 510 pixels for the title, which starts at 40,
    // and 515 for the subtitle, which starts at 35.
    setHeadingLine(titleLabel, title, kTitleRight - titleLabel->x());
    // The document is named after its title in the list; the heading is used only when the list
    // has no such row.
    form_->webBrowser->setDocumentName(titles_.value(page - 1, title));
}

void TeacherMaterials::slide() {
    // A second click during a slide is ignored, since it would restart the step count from a
    // half-moved width.
    if (slideIdle == 0 || viewMode != 2 || hideState() == HideDisabled) return;
    slideIdle = 0;
    slideDirection_ = hideState() == ListShown ? 1 : -1;
    // The hint already changes to that of the state the slide will end in; the tag and the
    // pictures follow in endSlide().
    hideImage->setToolTip(slideDirection_ > 0 ? QStringLiteral("Хуряаха")
                                              : QStringLiteral("Дэлгээхэ"));
    slideStepsLeft_ = kSlideSteps;
    // The first step is taken at once, so the 25 steps need 24 timer waits of 30 ms, about 0.7
    // seconds.
    slideStep();
}

// One step of the slide; the next one follows after a short wait, so the
// program answers the pupil all the while.
void TeacherMaterials::slideStep() {
    WebView* browser = form_->webBrowser;
    // 25 steps of 10 pixels take the width from 550 to 800 and back.
    const int width = browser->width() + slideDirection_ * kSlideStep;
    browser->resize(width, browser->height());
    // The equality is met once in each direction because the width moves in tens from 550: at the
    // 5th step going out and at the 20th coming back from 800. A changed start width or step must
    // still land exactly on 600.
    if (width == kListCovered) titleList->setVisible(slideDirection_ < 0);
    if (--slideStepsLeft_ > 0) {
        // The timer repeats by itself, so only the first step has to start it.
        if (!slideTimer_->isActive()) slideTimer_->start();
        return;
    }
    endSlide();
}

void TeacherMaterials::endSlide() {
    slideTimer_->stop();
    setHideState(slideDirection_ > 0 ? ListHidden : ListShown);
    // Set before the signal goes out, so that a receiver may call slide() again straight away.
    slideIdle = 1;
    emit slideFinished();
}

void TeacherMaterials::resetSlide() {
    // Breaks off a slide without emitting slideFinished() and leaves the hide button's state to
    // the caller. slideIdle has to return to 1 here, because endSlide() will not run and slide()
    // would otherwise ignore later clicks.
    slideTimer_->stop();
    slideStepsLeft_ = 0;
    slideIdle = 1;
    form_->webBrowser->setGeometry(kBrowserPlace);
    titleList->show();
}

void TeacherMaterials::goHome() {
    QCoreApplication::processEvents();
    // Only the answer 1 leaves the part; with any other the screen stays as it is.
    if (ShowMsgWnd(leavePartQuestion(), QString(), 3) != 1) return;
    switchScreen(new SectionChooser(form_));
}

}  // namespace tavolin
