/*
 * Builds the section's menu and turns a chosen item into the next screen. Each category's button
 * shows a panel and its labels, and a check after the pointer leaves hides them together. A
 * released label goes through openItem() and screenOf(), which pick a registered game, a picture
 * quiz, a gallery or an HTML page. Only a non-null result replaces the menu, so an item that can't
 * start leaves it on show.
 */
#include "greetings/menu/greetingsmenu.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

#include "classroom/reports.h"
#include "greetings/frame/sectionframe.h"
#include "greetings/gallery/picturegallery.h"
#include "greetings/gallery/textgallery.h"
#include "greetings/gamemode.h"
#include "greetings/menu/gamesitems.h"
#include "greetings/menu/itemlabel.h"
#include "greetings/quiz/picturequiz.h"
#include "platform/passingmessage.h"
#include "platform/picturebutton.h"
#include "platform/webview.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/sectionchooser.h"
#include "shell/vocabularyhelp.h"

namespace tavolin::greetings {
namespace {

constexpr int kArtItems = 16;
constexpr int kNatureItems = 5;

// Items 1, 7, 12 and 16 are set as headings, but 16 also opens a gallery, so createLabels() and
// openArtItem() both make an exception for it.
bool isArtHeading(int item) {
    return item == 1 || item == 7 || item == 12 || item == 16;
}

// The category name is the file prefix: "n" with "btn0.bmp" gives ./images/amar/games/nbtn0.bmp.
QString categoryPicture(const QString& name, const QString& what) {
    return QStringLiteral("./images/amar/games/") + name + what;
}

}  // namespace

QString GreetingsMenu::leaveQuestion() {
    return leavePartQuestion();
}

QString GreetingsMenu::helpAddress() {
    return QStringLiteral("./help.chm::/guide/naadan.html");
}

QString GreetingsMenu::artCaption(int item) {
    static const char* const captions[kArtItems] = {"• Уран зураг",
                                                    "Хүнэй хүрэг",
                                                    "Байгаали",
                                                    "Үйлэ байдал",
                                                    "Үльгэр домогой удхаар ",
                                                    "Багшын анхаралда",
                                                    "• Гар урлалай бүтээлнүүд",
                                                    "Уран баримал",
                                                    "Хилгааһан хибэс",
                                                    "Нарин дархан",
                                                    "Буряад хээ угалза",
                                                    "• Буддын шажанай уран зураг",
                                                    "Бурханай хүрэг",
                                                    "Үлзытэ найман тэмдэг",
                                                    "Буддын шажанай зураг тухай",
                                                    "• Монгол зураг"};
    if (item < 1 || item > kArtItems) return {};
    return QString::fromUtf8(captions[item - 1]);
}

QString GreetingsMenu::natureCaption(int item) {
    static const char* const captions[kNatureItems] = {"Амитад", "Шубууд", "Загаһад",
                                                       "Хорхой шумуул", "Ургамалнууд"};
    if (item < 1 || item > kNatureItems) return {};
    return QString::fromUtf8(captions[item - 1]);
}

// The standard buttons must exist before loadPictures(), which asks each of them whether its
// picture loaded.
GreetingsMenu::GreetingsMenu(MainWindow* form) : ScreenObject(form) {
    createCategory(kGames, QStringLiteral("n"), 1, {73, 170, 133, 86}, {73, 171, 219, 275});
    createCategory(kNature, QStringLiteral("x"), 2, {250, 398, 113, 114}, {253, 400, 291, 141});
    createCategory(kArt, QStringLiteral("y"), 3, {401, 126, 167, 166}, {401, 103, 384, 318});
    createStandardButtons();
    loadPictures();
    classroom::reportScreen(classroom::greetingsScreen());
}

GreetingsMenu::~GreetingsMenu() = default;

void GreetingsMenu::createCategory(Panel which, const QString& name, int tag,
                                   const QRect& buttonBox, const QRect& panelBox) {
    Category& category = categories_[which];
    category.button = make<ActivePicture>();
    category.button->setObjectName(name);
    category.button->setTag(tag);
    category.button->setGeometry(buttonBox);
    category.button->load(categoryPicture(name, QStringLiteral("btn0.bmp")));
    category.button->show();
    // The handlers run long after this function has returned, so they capture the button pointer
    // and the name by value.
    ActivePicture* button = category.button;
    connect(button, &ActivePicture::entered, this,
            [button, name] { button->load(categoryPicture(name, QStringLiteral("btn1.bmp"))); });
    connect(button, &ActivePicture::left, this,
            [button, name] { button->load(categoryPicture(name, QStringLiteral("btn0.bmp"))); });
    connect(button, &ActivePicture::released, this, [this, which] { showPanel(which); });

    category.panel = make<ActivePicture>();
    category.panel->setObjectName(name + QStringLiteral("select"));
    // Panels take tags 11 to 13, apart from the buttons' 1 to 3.
    category.panel->setTag(10 + tag);
    category.panel->setGeometry(panelBox);
    category.panel->load(categoryPicture(name, QStringLiteral("select.bmp")));
    category.panel->hide();
    connect(category.panel, &ActivePicture::left, this, [this, which] { closePanelIfLeft(which); });
    createLabels(which);
}

// Labels are placed in canvas coordinates, not relative to their panel, so moving a panel box in
// the constructor means changing the offsets here too. Tags run 1 to 5 for games, 21 to 25 for
// nature and 41 to 56 for art.
void GreetingsMenu::createLabels(Panel which) {
    Category& category = categories_[which];
    const int count = which == kArt ? kArtItems : 5;
    for (int i = 1; i <= count; ++i) {
        QString caption;
        // These defaults are the games column: item 1 sits at y 285 and item 5 at y 345, inside
        // the panel that spans y 171 to 445.
        int tag = i, left = 100, top = 270 + 15 * i;
        bool heading = false, reacts = true;
        if (which == kGames) {
            caption = gamesItemCaption(i);
        } else if (which == kNature) {
            caption = natureCaption(i);
            tag = 20 + i;
            left = 380;
            top = 400 + 15 * i;
        } else {
            caption = artCaption(i);
            tag = 40 + i;
            heading = isArtHeading(i);
            // Headings 1, 7 and 12 neither light up nor open anything; heading 16 does both.
            reacts = !heading || i == 16;
            // Headings start 15 pixels to the left of the items below them.
            left = heading ? 570 : 585;
            top = 120 + 17 * i;
        }
        auto* label = new ItemLabel(canvas(), tag, caption, heading, reacts);
        own(label);
        label->move(left, top);
        // The list is what showPanel() and closePanelIfLeft() walk, so a label left out of it
        // would stay hidden.
        category.labels.append(label);
        if (reacts)
            connect(label, &ItemLabel::released, this, [this, which, i] { openItem(which, i); });
        // Connected for headings too: the pointer can go from a heading straight out of the panel,
        // and that must also close it.
        connect(label, &ItemLabel::left, this, [this, which] { closePanelIfLeft(which); });
    }
}

void GreetingsMenu::createStandardButtons() {
    const QString set = QString::number(pictureSet);
    // Looks are built from the name and picture set: "home" with set 1 gives home0_1.bmp and, when
    // held, home1_1.bmp. A button without a held picture gets its normal one for both looks. The
    // hint doubles as the text to fall back on.
    auto standard = [&](const QString& name, const QRect& box, const QString& hint, bool held) {
        auto* button = make<PictureButton>();
        button->setObjectName(name);
        button->setGeometry(box);
        button->setToolTip(hint);
        button->setFallbackText(hint);
        const QString normal = QStringLiteral("./images/amar/") + name + QStringLiteral("0_") +
                               set + QStringLiteral(".bmp");
        button->setLooks(normal, held ? QStringLiteral("./images/amar/") + name +
                                            QStringLiteral("1_") + set + QStringLiteral(".bmp")
                                      : normal);
        button->show();
        return button;
    };
    exitImage = standard(QStringLiteral("exit"), {760, 6, 36, 41}, QStringLiteral("Гараха"), false);
    // Leaving the program is the main window's business, so this signal goes to the form and not
    // to the menu.
    connect(exitImage, &PictureButton::released, form_, &MainWindow::ExitMouseUp);
    vocabImage = standard(QStringLiteral("toli"), {627, 47, 40, 38}, QStringLiteral("Толи"), true);
    connect(vocabImage, &PictureButton::released, this, [] { ShowVocabulary(); });
    homeImage = standard(QStringLiteral("home"), {574, 47, 46, 35},
                         QStringLiteral("Тус бүлэгһөө гараха"), true);
    connect(homeImage, &PictureButton::released, this, [this] { HomeMouseUp(); });
    helpImage = standard(QStringLiteral("help"), {673, 48, 34, 35},
                         QStringLiteral("Лаблаха/Туһалха"), true);
    connect(helpImage, &PictureButton::released, this, [] { ShowHelp(helpAddress()); });
}

void GreetingsMenu::loadPictures() {
    // Damage means that the background failed to load or that a button shows a file other than its
    // normal look. One failure is enough, and however many there are, a single message appears.
    bool damaged =
        !form_->Image1->load(QStringLiteral("./images/amar/start_%1.bmp").arg(pictureSet));
    for (PictureButton* button : {exitImage, vocabImage, homeImage, helpImage})
        damaged = damaged || button->pictureFile() != button->normalLook();
    if (!damaged) return;
    // Said without holding the menu up: it works with whatever did load.
    showPassingMessage(form_, QMessageBox::Warning, QStringLiteral("Tavolin"),
                       QStringLiteral("image files has been damaged!!!"),
                       QStringLiteral("DamagedPictures"));
}

// The games box reaches over the corner of the nature button (x 250 to 291, y 398 to 445), so that
// panel is raised when it opens. The panel goes up first and its labels after it; the other way
// round, the panel would cover its own text.
void GreetingsMenu::showPanel(Panel which) {
    Category& category = categories_[which];
    category.panel->show();
    if (which == kGames) category.panel->raise();
    for (ItemLabel* label : category.labels) {
        label->show();
        if (which == kGames) label->raise();
    }
}

void GreetingsMenu::closePanelIfLeft(Panel which) {
    // Decided once the pointer has arrived wherever it went: a panel stays
    // open while the pointer is still inside its box, on the panel or one of
    // its labels, and closes with all its labels once it is outside.
    QTimer::singleShot(0, this, [this, which] {
        // The menu is the timer's context object, so a check still pending when the menu is
        // destroyed never runs.
        Category& category = categories_[which];
        // Moving across several labels queues several checks; once one has closed the panel, the
        // rest stop here.
        if (category.panel->isHidden() || category.panel->underMouse()) return;
        for (ItemLabel* label : category.labels) {
            if (label->underMouse()) return;
        }
        category.panel->hide();
        for (ItemLabel* label : category.labels)
            label->hide();
    });
}

void GreetingsMenu::HomeMouseUp() {
    // Only answer 1 leaves the section; any other result keeps the menu as it is.
    if (ShowMsgWnd(leaveQuestion(), QString(), 3) != 1) return;
    switchScreen(new SectionChooser(form_));
}

void GreetingsMenu::openItem(int panel, int item) {
    QString caption;
    if (panel == kGames) caption = gamesItemCaption(item);
    if (panel == kNature) caption = natureCaption(item);
    if (panel == kArt) caption = artCaption(item);
    // Null means that nothing was opened: a game without an opener, a plain heading, or a quiz
    // that could not start. The menu then stays live.
    if (ScreenObject* next = screenOf(panel, item, caption)) switchScreen(next);
}

ScreenObject* GreetingsMenu::screenOf(int panel, int item, const QString& caption) {
    if (panel == kGames) {
        // An empty opener tests false, which is how a game that never registered ends in the
        // "coming soon" message instead of a call.
        if (GamesItemOpener opener = gamesItemOpener(item)) return opener(form_, caption);
        ShowMsgWnd(QStringLiteral("«%1» удахгүй бэлэн болохо.").arg(caption),
                   QStringLiteral("Анхаралтай!"), 1);
        return nullptr;
    }
    if (panel == kNature) {
        // Nature quizzes run under the menu's own mode, while a games opener sets its mode itself.
        setGameMode(GameMode::kMenu);
        return PictureQuiz::open(form_, QLatin1Char('x'), item, caption);
    }
    return openArtItem(item, caption);
}

ScreenObject* GreetingsMenu::openArtItem(int item, const QString& caption) {
    // The labels of these headings are never connected, but openItem() is public and can be called
    // with their numbers.
    if (isArtHeading(item) && item != 16) return nullptr;
    // Items 6 and 15 are text pages shown in the browser; the remaining items are galleries, with
    // 14 in the text variety.
    if (item == 6 || item == 15) return openHtmlPage(item, caption);
    setGameMode(GameMode::kMenu);
    PictureGallery* gallery =
        item == 14 ? new TextGallery(form_, item) : new PictureGallery(form_, item);
    gallery->setCaption(caption);
    return gallery;
}

ScreenObject* GreetingsMenu::openHtmlPage(int item, const QString& caption) {
    setGameMode(GameMode::kHtmlPage);
    auto* frame = new SectionFrame(form_, QLatin1Char('y'), item);
    frame->setCaption(caption);
    // The frame holds a single page with nothing to step through or check, so these three buttons
    // are switched off.
    SectionFrame::setButtonEnabled(frame->nextImage, false);
    SectionFrame::setButtonEnabled(frame->prevImage, false);
    SectionFrame::setButtonEnabled(frame->checkImage, false);
    // Without a browser the frame still opens, only with no page in it.
    if (WebView* browser = globals().webBrowser) {
        // The browser is a shared widget from the globals, not a child made here, so it has to be
        // placed, shown and raised above the new frame on each opening.
        browser->setGeometry(1, 97, 798, 500);
        browser->show();
        browser->raise();
        // Item 6 loads \images\amar\y\6\id.html below the program folder.
        browser->navigate(QStringLiteral("file://") + globals().programFolder +
                          QStringLiteral("\\images\\amar\\y\\%1\\id.html").arg(item));
    }
    return frame;
}

void backToGreetingsMenu(MainWindow* form) {
    // The mode is reset before the new menu is built, so the menu's constructor already runs in
    // menu mode.
    setGameMode(GameMode::kMenu);
    switchScreen(new GreetingsMenu(form));
}

}  // namespace tavolin::greetings
