/*
 * Runs the reading screen: a tree of texts for one section, the chosen text in the web view, and
 * buttons for searching, printing, help and leaving. Choosing a section calls loadTree(), which
 * refills tree_, the tree view and items_ so that one node number fits all three; activating an
 * entry passes that number through openSelected() to openNode(), which sends the browser to the
 * page. The tree, its scroll bars and the browser belong to the form and are only borrowed, so the
 * constructor sets them up and the destructor hands them back. Searching and printing work only
 * while textOpen() holds.
 */
#include "readers/literaturereader.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTreeWidget>

#include "classroom/reports.h"
#include "platform/fonts.h"
#include "platform/passingmessage.h"
#include "platform/picturebutton.h"
#include "platform/webview.h"
#include "readers/headingline.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/sectionchooser.h"
#include "shell/vocabularyhelp.h"

namespace tavolin {
namespace {

const QString kFolder = QStringLiteral("./images/uran/");
const char* const kSectionNames[] = {"arad", "onto", "story", "shul"};
// Section buttons from the top: 2, 3, 4, then 1.
constexpr int kSectionTop[] = {166, 50, 91, 129};
const QRect kTreePlace(595, 230, 180, 300);
const QRect kBrowserPlace(44, 54, 540, 520);
constexpr int kScrollBarWidth = 16;
// The title line ends above the page's right edge, clear of the buttons.
constexpr int kTitleWidth = 520;

QString picture(const QString& name) {
    return kFolder + name + QStringLiteral(".bmp");
}

void tellDamaged(QWidget* owner, const QString& caption, const QString& text,
                 const LiteratureTree& tree) {
    // Said without holding the screen up: the reader goes on with what was read.
    showPassingMessage(owner, QMessageBox::Critical, caption, text,
                       QStringLiteral("TreeDamagedMessage"), tree.error());
}

}  // namespace

QString LiteratureReader::helpAddress() {
    return QStringLiteral("./help.chm::/guide/p5.html");
}

QString LiteratureReader::missingPage() {
    // WebView puts the escaped address in place of every "%1" of this page, so that pair must not
    // turn up anywhere else in the markup.
    return QStringLiteral(
        "<html><body bgcolor=\"#fffaf0\" text=\"#3e2723\">"
        "<h1><font color=\"#6d4c41\">Энэ текст олдоогүй</font></h1>"
        "<p>Программын хубида энэ текстын файл үгы байна. Багшадаа хэлэгты.</p>"
        "<p><i><font color=\"#8d6e63\">Текст не найден в папке программы:</font></i></p>"
        "<p><font color=\"#8d6e63\">%1</font></p></body></html>");
}

// A section number outside 1 to kSections falls back to 1. The buttons must exist before
// showSectionPictures() and enableTextButtons(), which use them unchecked.
LiteratureReader::LiteratureReader(MainWindow* form, int firstSection)
    : ScreenObject(form),
      window_(form),
      section(firstSection < 1 || firstSection > kSections ? 1 : firstSection) {
    globals().literatureReader = this;
    form_->Image1->load(picture(QStringLiteral("start")));
    createSectionButtons();
    createSmallButtons();
    titleLabel = make<QLabel>();
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->move(60, 20);
    titleLabel->setFont(courseFont(13, true));
    titleLabel->setStyleSheet(
        QStringLiteral("QLabel{color:rgb(200,200,200);background:transparent;}"));
    titleLabel->hide();
    createSearchPanel();

    QTreeWidget* view = form_->TreeView1;
    view->setGeometry(kTreePlace);
    view->setStyleSheet(QStringLiteral("QTreeWidget{background:rgb(188,148,87);border:none;}"));
    // QRect::right() and bottom() are the last pixel inside, hence the + 1. The tree spans x 595
    // to 774 and y 230 to 529, so this bar starts at 775 and the one below at 530.
    form_->spSkinScrollBar1->setGeometry(kTreePlace.right() + 1, kTreePlace.top(), kScrollBarWidth,
                                         kTreePlace.height());
    // Runs 16 pixels wider than the tree, 196 in all, to fill the corner under the vertical bar.
    form_->spSkinScrollBar2->setGeometry(kTreePlace.left(), kTreePlace.bottom() + 1,
                                         kTreePlace.width() + kScrollBarWidth, kScrollBarWidth);
    // Long titles are shown whole: the tree grows as wide as its longest
    // title and the horizontal bar below it brings the rest into view.
    view->setTextElideMode(Qt::ElideNone);
    // The header settings and the elide mode are put back in the destructor; keep the two places
    // in step.
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(view, &QTreeWidget::itemActivated, this, [this] { openSelected(); });
    view->show();
    view->raise();
    form_->spSkinScrollBar1->show();
    form_->spSkinScrollBar2->show();

    WebView* browser = form_->webBrowser;
    browser->setGeometry(kBrowserPlace);
    browser->setHighlightColor(QColor(QString::fromLatin1(kHighlight)));
    browser->setMissingPage(missingPage());
    // Puts away whatever page the form's browser still holds, so that it does not reappear when
    // openNode() shows the view again.
    browser->navigate(QStringLiteral("about:blank"));
    QCoreApplication::processEvents();
    browser->hide();

    showSectionPictures(section);
    enableTextButtons(false);
    loadTree(true);
    classroom::reportScreen(classroom::readerScreen());
}

LiteratureReader::~LiteratureReader() {
    // A later reader may have registered itself before this one is destroyed; its pointer must
    // stay.
    if (globals().literatureReader == this) globals().literatureReader = nullptr;
    if (!window_) return;
    QTreeWidget* view = form_->TreeView1;
    // Cut off before the tree is touched, so that no signal of the view reaches a reader being
    // destroyed.
    disconnect(view, nullptr, this, nullptr);
    view->clear();
    view->hide();
    view->setTextElideMode(Qt::ElideRight);
    view->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    view->header()->setStretchLastSection(true);
    form_->spSkinScrollBar1->hide();
    form_->spSkinScrollBar2->hide();
    if (WebView* browser = form_->webBrowser) {
        browser->setMissingPage(QString());
        // Otherwise a page printed later could still carry the title of the last text read here.
        browser->setDocumentName(QString());
        browser->setHighlightColor(Qt::yellow);
        browser->hide();
    }
}

void LiteratureReader::createSectionButtons() {
    for (int n = 1; n <= kSections; ++n) {
        auto* button = make<ActivePicture>();
        button->setObjectName(QStringLiteral("sectionButton%1").arg(n));
        button->setGeometry(587, kSectionTop[n - 1], 210, 41);
        // n is captured by value, so each button keeps its own section number after the loop ends.
        connect(button, &ActivePicture::released, this, [this, n] { switchSection(n); });
        button->show();
        sectionButtons_[n - 1] = button;
    }
}

PictureButton* LiteratureReader::smallButton(const QString& name, const QRect& place,
                                             const QString& hint) {
    auto* button = make<PictureButton>();
    button->setObjectName(name);
    button->setGeometry(place);
    button->setToolTip(hint);
    button->setFallbackText(hint.left(1));
    button->setAttribute(Qt::WA_TranslucentBackground);
    button->show();
    return button;
}

void LiteratureReader::createSmallButtons() {
    exitImage = smallButton(QStringLiteral("exit"), {764, 8, 32, 35}, QStringLiteral("Гараха"));
    exitImage->setLooks(picture(QStringLiteral("exit0")), QString());
    connect(exitImage, &PictureButton::released, form_, &MainWindow::ExitMouseUp);

    searchImage = smallButton(QStringLiteral("zoom"), {616, 560, 35, 36},
                              QStringLiteral("Текст соо бэдэрхэ"));
    searchImage->setLooks(picture(QStringLiteral("zoom0")), picture(QStringLiteral("zoom1")),
                          picture(QStringLiteral("zoom3")));
    connect(searchImage, &PictureButton::released, this, &LiteratureReader::openSearchPanel);

    vocabImage = smallButton(QStringLiteral("toli"), {650, 563, 36, 32}, QStringLiteral("Толи"));
    vocabImage->setLooks(picture(QStringLiteral("toli0")), picture(QStringLiteral("toli1")));
    connect(vocabImage, &PictureButton::released, this, [] { ShowVocabulary(); });

    printImage =
        smallButton(QStringLiteral("print"), {686, 563, 36, 36}, QStringLiteral("Хуудаһа хэблэхэ"));
    printImage->setLooks(picture(QStringLiteral("print0")), picture(QStringLiteral("print1")),
                         picture(QStringLiteral("print3")));
    connect(printImage, &PictureButton::released, this, &LiteratureReader::printPage);

    homeImage = smallButton(QStringLiteral("home"), {722, 563, 42, 32},
                            QStringLiteral("Тус бүлэгһөө гараха"));
    homeImage->setLooks(picture(QStringLiteral("home0")), QString());
    connect(homeImage, &PictureButton::released, this, &LiteratureReader::goHome);

    helpImage =
        smallButton(QStringLiteral("help"), {766, 563, 29, 30}, QStringLiteral("Лаблаха/Туһалха"));
    helpImage->setLooks(picture(QStringLiteral("help0")), picture(QStringLiteral("help1")));
    connect(helpImage, &PictureButton::released, this, [] { ShowHelp(helpAddress()); });
}

void LiteratureReader::createSearchPanel() {
    // The panel, its close button and the edit field are placed in the same coordinates, not
    // inside one another: the field at x 600, y 350 lies within the panel's 590 to 793 by 300 to
    // 458. So each is shown, raised and hidden on its own.
    searchPanel = make<Picture>();
    searchPanel->setObjectName(QStringLiteral("searchPanel"));
    searchPanel->setGeometry(590, 300, 204, 159);
    searchPanel->load(picture(QStringLiteral("zoompanel")));
    searchPanel->hide();
    searchClose = make<ActivePicture>();
    searchClose->setObjectName(QStringLiteral("searchClose"));
    searchClose->setGeometry(760, 305, 20, 21);
    searchClose->load(picture(QStringLiteral("zoomclose0")));
    connect(searchClose, &ActivePicture::released, this, &LiteratureReader::closeSearchPanel);
    searchClose->hide();
    searchEdit = make<QLineEdit>();
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setGeometry(600, 350, 170, 24);
    searchEdit->setFont(courseFont(13));
    searchEdit->setStyleSheet(QStringLiteral("QLineEdit{background:rgb(223,223,223);}"));
    connect(searchEdit, &QLineEdit::returnPressed, this, [this] { search(searchEdit->text()); });
    searchEdit->hide();
}

void LiteratureReader::showSectionPictures(int chosen) {
    for (int n = 1; n <= kSections; ++n) {
        const QString name = QString::fromLatin1(kSectionNames[n - 1]);
        // For chosen 2 this loads onto1.bmp on the second button and arad0.bmp, story0.bmp and
        // shul0.bmp on the others.
        sectionButtons_[n - 1]->load(picture(name + (n == chosen ? u'1' : u'0')));
    }
}

bool LiteratureReader::searchOpen() const {
    return searchPanel->isVisible();
}

void LiteratureReader::enableTextButtons(bool enabled) {
    printImage->setEnabled(enabled);
    searchImage->setEnabled(enabled);
    searchImage->setTag(enabled ? 0 : 3);
}

void LiteratureReader::loadTree(bool atCreation) {
    QTreeWidget* view = form_->TreeView1;
    // clear() deletes the items that items_ points to, so items_ is emptied right after it.
    view->clear();
    items_.clear();
    openNode_ = -1;
    tree_ = LiteratureTree::load(section);
    for (int n = 0; n < tree_.size(); ++n) {
        const TreeText::Node& node = tree_.node(n);
        // Relies on a parent having a lower number than its children: items_.at() finds it only if
        // it has been appended already. A negative parent makes a top-level entry.
        auto* item = node.parent < 0 ? new QTreeWidgetItem(view)
                                     : new QTreeWidgetItem(items_.at(node.parent));
        item->setText(0, node.text);
        item->setToolTip(0, node.text);  // the narrow tree cuts long titles short
        item->setData(0, Qt::UserRole, n);
        items_.append(item);
    }
    view->collapseAll();
    // Leaves no entry chosen, so openSelected() has nothing to open until the pupil picks one.
    view->setCurrentItem(nullptr);
    view->clearSelection();
    if (tree_.problem() == LiteratureTree::Problem::None) return;
    if (atCreation)
        tellDamaged(form_, QStringLiteral("Буруу!"),
                    QStringLiteral("Данные, используемые программой повреждены!"), tree_);
    else
        tellDamaged(form_, QStringLiteral("Ошибка"),
                    QStringLiteral("Данные, используемые программой повреждены"), tree_);
}

void LiteratureReader::switchSection(int m) {
    if (m < 1 || m > kSections || m == section) return;
    titleLabel->hide();
    closeSearchPanel();
    if (textOpen()) enableTextButtons(false);
    QCoreApplication::processEvents();
    showSectionPictures(m);
    form_->webBrowser->hide();
    form_->webBrowser->clearHighlights();
    section = m;
    loadTree(false);
}

void LiteratureReader::selectNode(int node) {
    if (node < 0 || node >= items_.size()) return;
    // Only moves the selection; opening waits for itemActivated, which this call does not emit.
    form_->TreeView1->setCurrentItem(items_.at(node));
}

void LiteratureReader::openSelected() {
    QTreeWidgetItem* item = form_->TreeView1->currentItem();
    // An entry can stay current after it has been deselected, so being current is not enough.
    if (!item || !item->isSelected()) return;
    openNode(item->data(0, Qt::UserRole).toInt());
}

void LiteratureReader::openNode(int node) {
    // A node for which opensPage() is false leaves the open text and the buttons as they are.
    if (!tree_.opensPage(node)) return;
    enableTextButtons(true);
    WebView* browser = form_->webBrowser;
    browser->show();
    browser->raise();
    QCoreApplication::processEvents();
    setHeadingLine(titleLabel, tree_.node(node).text, kTitleWidth);
    titleLabel->show();
    // The print name gets the full title, while the heading line may be cut to 520 pixels.
    browser->setDocumentName(tree_.node(node).text);
    // Set before navigate(), which emits the browser's signals before it returns, so a handler
    // finds the new node.
    openNode_ = node;
    browser->navigate(LiteratureTree::pageAddress(globals().programFolder, section, node));
}

void LiteratureReader::openSearchPanel() {
    if (!textOpen() || searchOpen()) return;
    // The panel covers part of the tree's place (y 300 to 458 of 230 to 529), so the tree and its
    // bars step aside until closeSearchPanel() brings them back.
    form_->TreeView1->hide();
    form_->spSkinScrollBar1->hide();
    form_->spSkinScrollBar2->hide();
    searchPanel->show();
    searchPanel->raise();
    form_->webBrowser->refresh();  // clears the highlights of an earlier search
    searchEdit->setText(QStringLiteral("Үгэ бэшээд, Enter дарагты"));
    // The hint is selected so that the first key the pupil types replaces it.
    searchEdit->selectAll();
    searchEdit->show();
    searchEdit->raise();
    searchEdit->setFocus();
    searchClose->show();
    searchClose->raise();
}

void LiteratureReader::closeSearchPanel() {
    if (!searchOpen()) return;
    searchPanel->hide();
    searchClose->hide();
    searchEdit->hide();
    form_->TreeView1->show();
    form_->spSkinScrollBar1->show();
    form_->spSkinScrollBar2->show();
}

int LiteratureReader::search(const QString& word) {
    if (word.isEmpty() || !textOpen()) return 0;
    const int found = form_->webBrowser->find(word);
    if (found > 0) {
        // find() has already brought the first match into view; this goes on to the last, index 2
        // of 3 matches. With nothing found the panel stays open for another word.
        form_->webBrowser->scrollToMatch(found - 1);
        // Closing leaves the highlights on the page; they go at the next refresh, search or change
        // of page.
        closeSearchPanel();
    }
    return found;
}

void LiteratureReader::printPage() {
    if (textOpen()) form_->webBrowser->print();
}

void LiteratureReader::goHome() {
    QCoreApplication::processEvents();
    // Any answer but 1 keeps the reader and its open text.
    if (ShowMsgWnd(leavePartQuestion(), QString(), 3) != 1) return;
    switchScreen(new SectionChooser(form_));
}

}  // namespace tavolin
