/*
 * Runs the stage where a pupil enters persons, drags them about on a large scrolling space and
 * then looks at the finished tree in a zoomable view with kinship terms. Both modes share one set
 * of widgets per person: Ready moves them into the view and Back returns them. tree_ holds the
 * facts, while places on screen live in the widgets until saveTo copies them into the records.
 * eventFilter receives the mouse for both modes, and viewMode_ decides what a click means. Layout
 * computes each zoom from the unzoomed places in geometry.
 */
#include "family/familytreescreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollArea>
#include <QScrollBar>

#include "family/familymenu.h"
#include "family/familysection.h"
#include "family/stagebar.h"
#include "family/treefiles.h"
#include "platform/contentpaths.h"
#include "platform/datafolder.h"
#include "platform/fonts.h"
#include "platform/pictures.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"

namespace tavolin::family {
namespace {

constexpr int kNameFont = 16;
constexpr int kTermFont = 8;
const QString kEpisode = QStringLiteral("\\design\\Episode V\\");

QString episodePicture(const QString& name) {
    return familyPath(kEpisode + name);
}

// QFont accepts only point sizes above 0, and a small zoom can bring the computed size down to 0,
// hence the floor of 1.
void setFontSize(QWidget* widget, int size) {
    QFont font = widget->font();
    font.setPointSize(std::max(1, size));
    widget->setFont(font);
}

// The selected person's name is red, the others black.
void paintName(QLabel* name, bool selected) {
    QPalette colours = name->palette();
    colours.setColor(QPalette::WindowText, selected ? Qt::red : Qt::black);
    name->setPalette(colours);
}

QString pictureFilter() {
    return QStringLiteral("Зурагууд (*.bmp *.jpg *.jpeg *.gif *.png);;Бүгэдэ (*)");
}

// The folder of the data folder where the pupil's trees are saved, made
// when missing.
QString localFolder(const QString& sectionPath) {
    const auto folder = DataFolder::current().folderForWriting(sectionPath);
    // Without a writable data folder the dialogs start in the user's home folder.
    return folder ? *folder : QDir::homePath();
}

// The trees the course ships, and the pupils' own when they live apart.
QList<QUrl> treeFolders(const QString& sectionPath, const QString& saves) {
    QList<QUrl> folders;
    // The shipped folder comes first when it exists, and the saves are added only when they are a
    // different folder. The list has at least one entry either way, which Open relies on when it
    // takes the first.
    if (const auto shipped = ContentPaths::current().resolve(sectionPath))
        folders << QUrl::fromLocalFile(*shipped);
    if (!folders.contains(QUrl::fromLocalFile(saves))) folders << QUrl::fromLocalFile(saves);
    return folders;
}

// The longest side a portrait is kept at: more than a zoomed picture needs
// to look sharp on the 800 x 600 screen, and a few megabytes at most, however
// large the file.
constexpr int kLargestPortrait = 1600;

// A person's portrait; most persons share the few stock portraits, each is
// read once.
QPixmap portraitOf(const QString& file) {
    QPixmap pixmap;
    // The cache key is the file path, so a picture replaced on disk under the same name can go on
    // showing its old content. A failed read is not cached and is tried again next time.
    if (file.isEmpty() || QPixmapCache::find(file, &pixmap)) return pixmap;
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Scaling while reading avoids holding the full picture: 4000 x 3000 becomes 1600 x 1200. The
    // limit is a square, so it holds even when the automatic rotation swaps the sides. A format
    // that cannot tell its size reports -1 x -1 and is read unscaled.
    if (size.width() > kLargestPortrait || size.height() > kLargestPortrait) {
        reader.setScaledSize(size.scaled(kLargestPortrait, kLargestPortrait, Qt::KeepAspectRatio));
    }
    pixmap = QPixmap::fromImage(reader.read());
    if (!pixmap.isNull()) QPixmapCache::insert(file, pixmap);
    return pixmap;
}

// The square where an area's two scroll bars meet is drawn in the bars'
// colour (left to itself it stays black on the translucent area).
void fillScrollCorner(QScrollArea* area) {
    auto* corner = new QWidget;
    corner->setObjectName(area->objectName() + QStringLiteral("Corner"));
    corner->setAutoFillBackground(true);
    QPalette colours = corner->palette();
    colours.setColor(QPalette::Window,
                     area->horizontalScrollBar()->palette().color(QPalette::Button));
    corner->setPalette(colours);
    // The area takes ownership of the corner widget, so nothing else has to delete it.
    area->setCornerWidget(corner);
}

}  // namespace

PersonPicture::PersonPicture(QWidget* parent) : ActivePicture(parent) {
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TranslucentBackground);
}

// The original is kept at the size it was read, and each paint scales from it. Zooming in and out
// therefore does not wear the picture down.
void PersonPicture::setPortrait(const QPixmap& pixmap, const QString& file) {
    original_ = pixmap;
    setPicture(pixmap, file);
    update();
}

// Fits the picture into the widget with its proportions kept and centres it. A 200 x 100 picture
// in a 100 x 100 widget has fit 0.5 and is shown 100 x 50 at (0, 25). Without a picture the
// rectangle is empty, and paintEvent draws nothing.
QRectF PersonPicture::shownRect() const {
    if (original_.isNull() || width() <= 0 || height() <= 0) return {};
    const double fit =
        std::min(double(width()) / original_.width(), double(height()) / original_.height());
    const QSizeF shown(original_.width() * fit, original_.height() * fit);
    return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

// Only the part of the picture that the paint event asks for is drawn, from
// the matching part of the original: zoomed far in, a picture larger than
// the screen costs no more than one the size of the screen.
void PersonPicture::paintEvent(QPaintEvent* event) {
    const QRectF shown = shownRect();
    const QRectF visible = shown.intersected(QRectF(event->rect()));
    if (visible.isEmpty()) return;
    // Original pixels per widget pixel, the inverse of the fit and the same on both axes. For 200
    // pixels shown 100 wide it is 2, so a part starting 10 pixels inside the shown picture is
    // taken from 20 pixels inside the original. The empty case has returned above, so the width is
    // not 0.
    const double scale = original_.width() / shown.width();
    const QRectF source((visible.left() - shown.left()) * scale,
                        (visible.top() - shown.top()) * scale, visible.width() * scale,
                        visible.height() * scale);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(visible, original_, source);
}

StretchedPicture::StretchedPicture(QWidget* parent) : QWidget(parent) {}

void StretchedPicture::load(const QString& coursePath) {
    pixmap_ = loadPicture(coursePath);
    file_ = coursePath;
    update();
}

// Each axis is stretched on its own, without keeping proportions, and only the exposed part is
// drawn. The view canvas is 18000 x 16000; a scaled copy of that size would take over 1.1 GB at
// four bytes a pixel.
void StretchedPicture::paintEvent(QPaintEvent* event) {
    if (pixmap_.isNull() || width() <= 0 || height() <= 0) return;
    QPainter painter(this);
    const QRect shown = event->rect();
    const double sx = double(pixmap_.width()) / width();
    const double sy = double(pixmap_.height()) / height();
    const QRectF source(shown.x() * sx, shown.y() * sy, shown.width() * sx, shown.height() * sy);
    painter.drawPixmap(QRectF(shown), pixmap_, source);
}

// The order of creation sets the stacking: the edit background first, the stage bar above it, and
// the view frame last so that it can cover both. The shell's Image1 is hidden for the life of this
// screen and shown again by the destructor.
FamilyTreeScreen::FamilyTreeScreen(MainWindow* form) : ScreenObject(form) {
    if (form_->Image1) form_->Image1->hide();
    createEditControls();
    stageBar_ =
        std::make_unique<StageBar>(form_, nullptr, canvas(), 5, [this](QWidget* w) { own(w); });
    connect(stageBar_.get(), &StageBar::homeChosen, this, &FamilyTreeScreen::goHome);
    createViewControls();
    globals().gameMode = 4;
}

FamilyTreeScreen::~FamilyTreeScreen() {
    if (form_->Image1) form_->Image1->show();
}

Picture* FamilyTreeScreen::caption(const QRect& rect, const QString& file, const char* objectName) {
    auto* picture = make<Picture>();
    picture->setObjectName(QString::fromLatin1(objectName));
    picture->setGeometry(rect);
    picture->load(episodePicture(file));
    picture->show();
    return picture;
}

QLineEdit* FamilyTreeScreen::edit(const QRect& rect, const char* objectName) {
    auto* line = make<QLineEdit>();
    line->setObjectName(QString::fromLatin1(objectName));
    line->setGeometry(rect);
    line->setFont(courseFont(13));
    line->show();
    return line;
}

PictureButton* FamilyTreeScreen::button(QWidget* parent, const QRect& rect, const QString& normal,
                                        const QString& held, const char* objectName) {
    auto* picture = new PictureButton(parent);
    own(picture);
    picture->setObjectName(QString::fromLatin1(objectName));
    picture->setGeometry(rect);
    picture->setCursor(Qt::PointingHandCursor);
    // A button without a held picture passes an empty name on; joined to the folder it would
    // become the path of no picture.
    picture->setLooks(episodePicture(normal), held.isEmpty() ? QString() : episodePicture(held));
    picture->show();
    return picture;
}

void FamilyTreeScreen::createEditControls() {
    background = make<Picture>();
    background->setObjectName(QStringLiteral("TreeBackground"));
    background->setGeometry(0, 0, 800, 600);
    background->setScaledContents(true);
    background->load(episodePicture(QStringLiteral("fon.bmp")));
    background->show();
    editCircle = make<Picture>();
    editCircle->setObjectName(QStringLiteral("EditCircle"));
    editCircle->setGeometry(538, 70, 264, 278);
    editCircle->setScaledContents(true);
    editCircle->load(episodePicture(QStringLiteral("circle.bmp")));
    editCircle->show();

    editArea = make<QScrollArea>();
    editArea->setObjectName(QStringLiteral("EditArea"));
    editArea->setGeometry(0, 0, 539, 600);
    editArea->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget below hands it to the scroll area. Its fixed size,
    // not the area's, then determines how far the pupil can scroll.
    editSpace = new QWidget;
    editSpace->setObjectName(QStringLiteral("EditSpace"));
    editSpace->setAttribute(Qt::WA_TranslucentBackground);
    editSpace->resize(17000, 16000);
    editArea->setWidget(editSpace);
    // The viewport and the space are both left unfilled, so that the picture behind the scroll
    // area shows through.
    editArea->viewport()->setAutoFillBackground(false);
    // Presses on empty ground must arrive too, since a drag of the selected person may start
    // there.
    editSpace->installEventFilter(this);
    fillScrollCorner(editArea);
    extentMarker = new Picture(editSpace);
    // Ends exactly at the far corner of the space: 16990 + 10 = 17000 and 15990 + 10 = 16000.
    extentMarker->setGeometry(16990, 15990, 10, 10);
    editArea->show();

    readyButton = button(canvas(), {632, 90, 118, 38}, QStringLiteral("Ready.bmp"),
                         QStringLiteral("Ready_active.bmp"), "ReadyButton");
    connect(readyButton, &ActivePicture::released, this, [this](Qt::MouseButton mouse) {
        // With no persons there is nothing to scale or lay out, so the view stays closed.
        if (mouse == Qt::LeftButton && tree_.personCount() > 0) Ready();
    });
    caption({602, 150, 50, 20}, QStringLiteral("nara.bmp"), "NameCaption");
    nameEdit = edit({647, 150, 145, 22}, "NameEdit");
    caption({557, 170, 100, 20}, QStringLiteral("birth.bmp"), "BirthCaption");
    birthEdit = edit({647, 175, 145, 22}, "BirthEdit");
    caption({547, 200, 127, 20}, QStringLiteral("death.bmp"), "DeathCaption");
    deathEdit = edit({692, 200, 100, 22}, "DeathEdit");
    caption({551, 225, 100, 20}, QStringLiteral("han bolonob.bmp"), "RelationCaption");
    relationBox = make<QComboBox>();
    relationBox->setObjectName(QStringLiteral("RelationBox"));
    relationBox->setGeometry(647, 225, 145, 22);
    relationBox->setFont(courseFont(13));
    relationBox->show();
    caption({599, 247, 100, 20}, QStringLiteral("zurag.bmp"), "PictureCaption");
    pictureCheck = make<QCheckBox>();
    pictureCheck->setObjectName(QStringLiteral("PictureCheck"));
    pictureCheck->setGeometry(647, 247, 15, 17);
    pictureCheck->setAutoFillBackground(true);
    QPalette checkColours = pictureCheck->palette();
    checkColours.setColor(QPalette::Window, QColor(166, 202, 240));
    pictureCheck->setPalette(checkColours);
    pictureCheck->show();
    addButton = button(canvas(), {632, 265, 122, 41}, QStringLiteral("namaha.bmp"),
                       QStringLiteral("namaha active.bmp"), "AddButton");
    connect(addButton, &ActivePicture::released, this, [this](Qt::MouseButton mouse) {
        if (mouse == Qt::LeftButton) AddPerson();
    });
    openButton = button(canvas(), {740, 350, 32, 42}, QStringLiteral("2.bmp"), {}, "OpenButton");
    openButton->setScaledContents(true);
    openButton->setToolTip(QStringLiteral("НЭЭХЭ"));
    connect(openButton, &ActivePicture::released, this, [this](Qt::MouseButton mouse) {
        if (mouse == Qt::LeftButton) Open();
    });
    saveButton = button(canvas(), {740, 415, 32, 42}, QStringLiteral("1.bmp"), {}, "SaveButton");
    saveButton->setScaledContents(true);
    saveButton->setToolTip(QStringLiteral("ХАДАГАЛХА"));
    connect(saveButton, &ActivePicture::released, this, [this](Qt::MouseButton mouse) {
        if (mouse == Qt::LeftButton) Save();
    });
}

// Everything here hangs under viewFrame, so showing, raising or hiding that one widget switches
// the whole view. The coordinates repeat those of the edit side closely, so that the change of
// mode does not look like a change of screen.
void FamilyTreeScreen::createViewControls() {
    viewFrame = make<QWidget>();
    viewFrame->setObjectName(QStringLiteral("ViewFrame"));
    viewFrame->setGeometry(0, 0, 800, 600);
    auto* viewBackground = new Picture(viewFrame);
    viewBackground->setObjectName(QStringLiteral("ViewBackground"));
    viewBackground->setGeometry(0, 0, 800, 600);
    viewBackground->setScaledContents(true);
    viewBackground->load(episodePicture(QStringLiteral("fon.bmp")));
    auto* viewCircle = new Picture(viewFrame);
    viewCircle->setObjectName(QStringLiteral("ViewCircle"));
    viewCircle->setGeometry(535, 70, 264, 278);
    viewCircle->setScaledContents(true);
    viewCircle->load(episodePicture(QStringLiteral("circle.bmp")));

    viewArea = new QScrollArea(viewFrame);
    viewArea->setObjectName(QStringLiteral("ViewArea"));
    viewArea->setGeometry(0, 0, 538, 600);
    viewArea->setFrameShape(QFrame::NoFrame);
    viewSpace = new QWidget;
    viewSpace->setObjectName(QStringLiteral("ViewSpace"));
    viewSpace->resize(17000, 16000);
    viewArea->setWidget(viewSpace);
    // The wheel is watched on the viewport, where it arrives before the area scrolls by it.
    viewArea->viewport()->installEventFilter(this);
    fillScrollCorner(viewArea);
    viewCanvas = new StretchedPicture(viewSpace);
    viewCanvas->setObjectName(QStringLiteral("ViewCanvas"));
    // Starts 1000 to the left and is 18000 wide, so its right edge meets that of the space at
    // 17000.
    viewCanvas->setGeometry(-1000, 0, 18000, 16000);
    viewCanvas->load(episodePicture(QStringLiteral("frame_fon.bmp")));

    cardPicture = new PersonPicture(viewFrame);
    cardPicture->setObjectName(QStringLiteral("CardPicture"));
    cardPicture->setGeometry(630, 140, 100, 100);
    cardPicture->hide();
    auto label = [this](int top, const char* name) {
        auto* l = new QLabel(viewFrame);
        l->setObjectName(QString::fromLatin1(name));
        l->move(630, top);
        l->setFont(courseFont(15, true));
        l->setAttribute(Qt::WA_TranslucentBackground);
        return l;
    };
    cardName = label(245, "CardName");
    cardBirth = label(270, "CardBirth");
    cardDeath = label(295, "CardDeath");

    auto* zoomCaption = new Picture(viewFrame);
    zoomCaption->setObjectName(QStringLiteral("ZoomCaption"));
    zoomCaption->setGeometry(645, 340, 79, 19);
    zoomCaption->setScaledContents(true);
    zoomCaption->load(episodePicture(QStringLiteral("01.bmp")));
    zoomBox = new QComboBox(viewFrame);
    zoomBox->setObjectName(QStringLiteral("ZoomBox"));
    zoomBox->setGeometry(650, 370, 90, 22);
    backButton = button(viewFrame, {650, 90, 118, 39}, QStringLiteral("Back.bmp"),
                        QStringLiteral("Back_active.bmp"), "BackButton");
    connect(backButton, &ActivePicture::released, this, [this](Qt::MouseButton mouse) {
        if (mouse == Qt::LeftButton) Back();
    });
    viewFrame->hide();
}

// Fills the people_ slot with the person's own position, counted from 1. The person must already
// be in tree_, because the name and the portrait are read from there. The term labels are left
// without a place; the caller moves them.
void FamilyTreeScreen::createPersonWidgets(int person, const QRect& picture) {
    PersonWidgets& widgets = people_[static_cast<std::size_t>(person)];
    widgets.picture = new PersonPicture(editSpace);
    widgets.picture->setObjectName(QStringLiteral("Person%1").arg(person));
    widgets.picture->setGeometry(picture);
    widgets.picture->installEventFilter(this);
    widgets.picture->show();
    // Needs widgets.picture to exist. The result is not used: a person whose picture cannot be
    // read still gets a widget that can be selected and moved.
    showPortrait(person);
    widgets.name = new ActivePicture(editSpace);
    widgets.name->setObjectName(QStringLiteral("PersonName%1").arg(person));
    widgets.name->setText(tree_.details(person).nameText());
    widgets.name->setFont(courseFont(13));
    setFontSize(widgets.name, kNameFont);
    widgets.name->setCursor(Qt::PointingHandCursor);
    widgets.name->setAttribute(Qt::WA_TranslucentBackground);
    widgets.name->move(picture.left(), picture.top() + 100);
    widgets.name->adjustSize();
    // Picture and name each need the filter, since a click on one means something else than a
    // click on the other.
    widgets.name->installEventFilter(this);
    widgets.name->show();
    for (int k = 0; k < 3; ++k) {
        auto* term = new QLabel(editSpace);
        term->setObjectName(QStringLiteral("PersonTerm%1_%2").arg(k + 1).arg(person));
        term->setAttribute(Qt::WA_TranslucentBackground);
        term->setFont(courseFont(13));
        setFontSize(term, kTermFont);
        term->show();
        widgets.terms[static_cast<std::size_t>(k)] = term;
    }
}

// The stored path may not be valid on this computer, so it is first turned into a local file. When
// that cannot be read, the portrait shown before stays and false is returned.
bool FamilyTreeScreen::showPortrait(int person) {
    PersonWidgets& widgets = people_[static_cast<std::size_t>(person)];
    const QString stored = tree_.details(person).photoPathText();
    const QString file = localPictureFile(stored, familyFolder(), ContentPaths::current());
    const QPixmap pixmap = portraitOf(file);
    if (pixmap.isNull()) return false;
    widgets.picture->setPortrait(pixmap, stored);
    return true;
}

// Goes through every slot, whatever the person count, and empties it, so that personAt cannot
// compare with a deleted widget.
void FamilyTreeScreen::deletePersonWidgets() {
    for (PersonWidgets& widgets : people_) {
        delete widgets.picture;
        delete widgets.name;
        for (QLabel* term : widgets.terms)
            delete term;
        widgets = PersonWidgets{};
    }
}

void FamilyTreeScreen::paintNames() {
    for (int i = 1; i <= tree_.personCount(); ++i) {
        QLabel* name = people_[static_cast<std::size_t>(i)].name;
        if (name) {
            paintName(name, i == selected);
        }
    }
}

// Makes a person both the one new relatives are added to and the one the next drag moves. A number
// outside the tree is ignored and leaves the selection as it was.
void FamilyTreeScreen::SelectPerson(int person) {
    if (person < 1 || person > tree_.personCount()) return;
    dropArmed_ = true;
    dragIndex = person;
    selected = person;
    paintNames();
    FillRelationChoices(person);
}

void FamilyTreeScreen::FillRelationChoices(int person) {
    relationBox->clear();
    relationBox->addItems(tree_.FillRelationChoices(person));
    // Filling an empty box selects its first entry. Resetting to -1 makes the pupil choose, and
    // AddPerson reads -1 as no relation.
    relationBox->setCurrentIndex(-1);
}

QString FamilyTreeScreen::askPictureFile() {
    QString file =
        QFileDialog::getOpenFileName(form_, QStringLiteral("Зураг"), QDir::homePath(),
                                     pictureFilter(), nullptr, QFileDialog::DontUseNativeDialog);
    return file;
}

// Reads the fields into a NewPerson, has the tree check and add it, then makes the widgets. Any
// refusal returns before the fields are cleared, so the pupil can correct what was typed.
void FamilyTreeScreen::AddPerson() {
    QCoreApplication::processEvents();
    NewPerson input;
    input.name = nameEdit->text();
    input.birthText = birthEdit->text();
    input.deathText = deathEdit->text();
    if (relationBox->currentIndex() >= 0) {
        input.relation = relationFromWord(relationBox->currentText());
    }
    input.pictureWanted = pictureCheck->isChecked();
    // Returns true when the add must stop. Refusals without a message stop it silently.
    auto refused = [&input](AddRefusal refusal) {
        if (refusal == AddRefusal::None) return false;
        if (const QString message = refusalMessage(refusal, input, familyFolder());
            !message.isEmpty()) {
            ShowMsgWnd(message, QStringLiteral("Анхаралтай!"), 1);
        }
        return true;
    };
    // Checked before the dialog, so the pupil is not asked for a picture for an entry that would
    // be refused anyway.
    if (refused(tree_.checkBeforePicture(input, selected))) return;
    if (input.pictureWanted) {
        input.picture = askPictureFile();
        // A cancelled dialog leaves the path empty; that case goes on to the tree, which refuses
        // it as NoPictureChosen.
        if (!input.picture.isEmpty() && refused(checkPictureFile(input.picture))) return;
    }
    if (refused(tree_.AddPerson(input, selected, familyFolder()))) return;
    const int n = tree_.personCount();
    const QPoint scroll(editArea->horizontalScrollBar()->value(),
                        editArea->verticalScrollBar()->value());
    // The scroll offset puts the newcomer into the visible corner: scrolled by (300, 200), the
    // picture lands at (310, 210) of the space.
    createPersonWidgets(n, QRect(QPoint(10, 10) + scroll, QSize(100, 100)));
    for (int k = 0; k < 3; ++k) {
        // The lines start 113 below the top of the picture, 10 + 113 = 123, and follow 12 apart:
        // 123, 135 and 147 when nothing is scrolled.
        people_[static_cast<std::size_t>(n)].terms[static_cast<std::size_t>(k)]->move(
            10 + scroll.x(), 123 + 12 * k + scroll.y());
    }
    pictureCheck->setChecked(false);
    nameEdit->clear();
    birthEdit->clear();
    deathEdit->clear();
    // The same person stays selected but may have fewer choices now: after a wife was added, a
    // wife is no longer offered.
    FillRelationChoices(selected);
}

// Moves the selected person, wherever the drag began. The drop point becomes the centre of a 100 x
// 100 picture: dropped at (200, 150) with the space scrolled by (1000, 0), it goes to (1150, 100)
// and the name to (1150, 200). The term labels are empty in this mode and stay behind; Layout
// places them from the picture.
void FamilyTreeScreen::MovePerson(QPoint dropInViewport) {
    if (!dropArmed_ || dragIndex < 1 || dragIndex > tree_.personCount()) return;
    const QPoint scroll(editArea->horizontalScrollBar()->value(),
                        editArea->verticalScrollBar()->value());
    PersonWidgets& widgets = people_[static_cast<std::size_t>(dragIndex)];
    const QPoint topLeft = dropInViewport + scroll - QPoint(50, 50);
    widgets.picture->move(topLeft);
    widgets.name->move(topLeft.x(), topLeft.y() + 100);
}

// The checks run from the file to the path, and each later one only when those before it passed,
// so the path is offered to the record last. The letter is tested separately because a false from
// setPhotoPath does not say what was wrong.
void FamilyTreeScreen::ChoosePicture(int person) {
    NewPerson chosen;
    chosen.picture = askPictureFile();
    if (chosen.picture.isEmpty()) return;
    AddRefusal refusal = checkPictureFile(chosen.picture);
    if (refusal == AddRefusal::None && !letterOutsideCodePage(chosen.picture).isEmpty()) {
        refusal = AddRefusal::PicturePathNotInCodePage;
    }
    if (refusal == AddRefusal::None && !tree_.details(person).setPhotoPath(chosen.picture)) {
        refusal = AddRefusal::PicturePathTooLong;
    }
    if (refusal != AddRefusal::None) {
        ShowMsgWnd(refusalMessage(refusal, chosen, familyFolder()), QStringLiteral("Анхаралтай!"),
                   1);
        return;
    }
    showPortrait(person);
}

// Turns the edited tree into the view. The terms are worked out anew on each call, so persons
// added since the last time are included. The places must be recorded before the widgets change
// parent, because setParent moves a widget to (0, 0) and hides it.
void FamilyTreeScreen::Ready() {
    readyButton->load(episodePicture(QStringLiteral("Ready.bmp")));
    QCoreApplication::processEvents();
    KinshipNaming(tree_.kinshipFamily()).fill(terms_);

    const int count = tree_.personCount();
    std::vector<QRect> pictures;
    for (int i = 1; i <= count; ++i) {
        pictures.push_back(people_[static_cast<std::size_t>(i)].picture->geometry());
    }
    // One scale for the whole tree, found from all pictures together; Back needs the same value to
    // undo it.
    scale_ = viewScale(pictures);
    for (int i = 1; i <= count; ++i) {
        PersonWidgets& widgets = people_[static_cast<std::size_t>(i)];
        // Keeps the place at zoom 1. Layout starts from it each time, so rounding does not add up
        // over many zoom steps.
        geometry[static_cast<std::size_t>(i)] = toViewUnits(widgets.picture->geometry(), scale_);
        nameFontSize = scaledNameFont(kNameFont, scale_);
        for (QLabel* term : widgets.terms)
            setFontSize(term, scaledTermFont(kTermFont, scale_));
        widgets.picture->setParent(viewSpace);
        widgets.name->setParent(viewSpace);
        for (QLabel* term : widgets.terms)
            term->setParent(viewSpace);
    }
    zoom = 1.0;
    Layout();
    for (int i = 1; i <= count; ++i) {
        PersonWidgets& widgets = people_[static_cast<std::size_t>(i)];
        // Shown only after Layout, so that nobody flashes up in the corner where the change of
        // parent put the widgets.
        widgets.picture->show();
        widgets.name->show();
        for (QLabel* term : widgets.terms)
            term->show();
    }
    // The bar would be covered by the view frame, so it moves into it. The stage and home buttons
    // are switched off until Back has returned the widgets.
    stageBar_->moveTo(viewFrame);
    for (StageBar::Button b :
         {StageBar::Stage1, StageBar::Stage2, StageBar::Stage3, StageBar::Stage4, StageBar::Home}) {
        stageBar_->setUsable(b, false);
    }
    dropArmed_ = false;
    {
        const QSignalBlocker blocker(zoomBox);
        zoomBox->clear();
        zoomBox->addItems(zoomChoices());
        // Starts without a choice, as the zoom has just been set to 1.
        zoomBox->setCurrentIndex(-1);
    }
    // Ready runs on each visit to the view. Without the unique connection the second visit would
    // make one choice call ZoomChanged twice.
    connect(zoomBox, &QComboBox::activated, this, &FamilyTreeScreen::ZoomChanged,
            Qt::UniqueConnection);
    // The red mark belongs to editing. dragIndex is kept, so that Back can paint the name red
    // again.
    if (dragIndex >= 1 && dragIndex <= count) {
        paintName(people_[static_cast<std::size_t>(dragIndex)].name, false);
    }
    viewMode_ = true;
    viewFrame->show();
    viewFrame->raise();
}

// Places every person for the present zoom and then sizes the space around them. Needs the places
// Ready stored in geometry and the widgets already under viewSpace.
void FamilyTreeScreen::Layout() {
    int right = 17000;
    int bottom = 16000;
    for (int i = 1; i <= tree_.personCount(); ++i) {
        PersonWidgets& widgets = people_[static_cast<std::size_t>(i)];
        const PersonPlace place =
            placeAtZoom(geometry[static_cast<std::size_t>(i)], zoom, nameFontSize);
        widgets.picture->setGeometry(place.picture);
        setFontSize(widgets.name, place.fontSize);
        widgets.name->move(place.name);
        widgets.name->adjustSize();
        for (int k = 0; k < 3; ++k) {
            QLabel* term = widgets.terms[static_cast<std::size_t>(k)];
            setFontSize(term, place.fontSize);
            term->move(place.picture.left(), place.termTops[static_cast<std::size_t>(k)]);
            term->adjustSize();
        }
        // The space keeps at least its starting size and grows past it when needed: a picture
        // ending at 18000 gives a width of 18200, which leaves room for names and terms.
        right = std::max(right, nearest(place.picture.right() + 200.0));
        bottom = std::max(bottom, nearest(place.termTops[2] + 100.0));
    }
    viewSpace->resize(right, bottom);
}

void FamilyTreeScreen::ZoomChanged(int index) {
    // The height must be read before Layout, while the first person's picture still has the old
    // zoom; with no persons 0 is passed.
    const int firstHeight = tree_.personCount() > 0 ? people_[1].picture->height() : 0;
    zoom = zoomAfterChoice(index, zoom, firstHeight);
    Layout();
}

// All labels are cleared first, because a person may have fewer lines now than for the person
// clicked before. Each person has three labels, so termLines must not give more than three lines.
void FamilyTreeScreen::ShowTerms(int person) {
    for (int b = 1; b <= tree_.personCount(); ++b) {
        for (QLabel* term : people_[static_cast<std::size_t>(b)].terms)
            term->clear();
    }
    for (int b = 1; b <= tree_.personCount(); ++b) {
        const QStringList lines = termLines(termText(terms_.at(person, b)));
        for (qsizetype k = 0; k < lines.size(); ++k) {
            QLabel* term = people_[static_cast<std::size_t>(b)].terms[static_cast<std::size_t>(k)];
            term->setText(lines[k]);
            term->adjustSize();
        }
    }
}

// Unlike showPortrait, this passes on an empty pixmap too, so a person without a readable picture
// does not appear with the previous person's face. A year of death of 0 stands for none and is
// shown as "-".
void FamilyTreeScreen::ShowCard(int person) {
    const QString stored = tree_.details(person).photoPathText();
    cardPicture->setPortrait(
        portraitOf(localPictureFile(stored, familyFolder(), ContentPaths::current())), stored);
    cardName->setText(people_[static_cast<std::size_t>(person)].name->text());
    cardBirth->setText(QStringLiteral("Түрэһэн он: %1").arg(tree_.person(person).birthYear));
    const int death = tree_.deathYear(person);
    cardDeath->setText(QStringLiteral("Наһа бараһан он: ") +
                       (death == 0 ? QStringLiteral("-") : QString::number(death)));
    for (QLabel* label : {cardName, cardBirth, cardDeath})
        label->adjustSize();
    cardPicture->show();
    cardPicture->raise();
}

// Undoes Ready: parents, places, fonts, the stage bar and the red name.
void FamilyTreeScreen::Back() {
    backButton->load(episodePicture(QStringLiteral("Back.bmp")));
    QCoreApplication::processEvents();
    for (int i = 1; i <= tree_.personCount(); ++i) {
        PersonWidgets& widgets = people_[static_cast<std::size_t>(i)];
        // Computed from the stored place, not from the widget, so the zoom chosen in the view has
        // no effect on the edit space.
        const QRect picture = toEditUnits(geometry[static_cast<std::size_t>(i)], scale_);
        widgets.picture->setParent(editSpace);
        widgets.picture->setGeometry(picture);
        widgets.name->setParent(editSpace);
        setFontSize(widgets.name, kNameFont);
        widgets.name->move(picture.left(), picture.top() + 100);
        widgets.name->adjustSize();
        for (int k = 0; k < 3; ++k) {
            QLabel* term = widgets.terms[static_cast<std::size_t>(k)];
            term->setParent(editSpace);
            term->clear();
            // The same spacing as for a new person: a picture at top 50 gets its lines at 163, 175
            // and 187.
            term->move(picture.left(), picture.top() + 113 + 12 * k);
        }
        widgets.picture->show();
        widgets.name->show();
        for (QLabel* term : widgets.terms)
            term->show();
    }
    if (dragIndex >= 1 && dragIndex <= tree_.personCount()) {
        paintName(people_[static_cast<std::size_t>(dragIndex)].name, true);
    }
    stageBar_->moveTo(canvas());
    for (StageBar::Button b :
         {StageBar::Stage1, StageBar::Stage2, StageBar::Stage3, StageBar::Stage4, StageBar::Home}) {
        stageBar_->setUsable(b, true);
    }
    cardName->clear();
    cardBirth->clear();
    cardDeath->clear();
    // Dragging works again only if somebody was selected before the view was opened.
    dropArmed_ = dragIndex != 0;
    viewMode_ = false;
    viewFrame->hide();
}

void FamilyTreeScreen::Save() {
    if (tree_.personCount() == 0) return;
    const QString folder = localFolder(savesFolder(familyFolder()));
    recoverFolder(folder, localCatalogue(familyFolder(), ContentPaths::current()));
    const QString base = QFileDialog::getSaveFileName(
        form_, QStringLiteral("ХАДАГАЛХА"), folder, QString(), nullptr,
        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    if (base.isEmpty()) return;
    saveTo(base);
}

// Collects the records in position order and writes them as one tree. Places are read from the
// widgets, which alone know about drags, so this belongs to the edit mode: in the view the same
// widgets carry zoomed places.
bool FamilyTreeScreen::saveTo(const QString& base) {
    TreeFileContents contents;
    for (int m = 1; m <= tree_.personCount(); ++m) {
        contents.persons.push_back(tree_.person(m));
        PersonDetails details = tree_.details(m);
        const QRect picture = people_[static_cast<std::size_t>(m)].picture->geometry();
        details.top = picture.top();
        details.left = picture.left();
        details.width = picture.width();
        details.height = picture.height();
        // The tree keeps years of death in an array of its own, so the detail record has to be
        // given the current one.
        details.deathYear = tree_.deathYear(m);
        contents.details.push_back(details);
    }
    QString error;
    if (!saveTree(base, familyFolder(), ContentPaths::current(), contents, &error)) {
        ShowMsgWnd(error, QStringLiteral("Угай бэшэг хадагалагдаагүй"), 1);
        return false;
    }
    for (int m = 1; m <= tree_.personCount(); ++m) {
        // Taken over only after the save succeeded, so a failed save leaves the records in memory
        // as they were. Person m is entry m - 1 of the contents.
        tree_.details(m) = contents.details[static_cast<std::size_t>(m - 1)];
    }
    return true;
}

void FamilyTreeScreen::Open() {
    const QString saves = savesFolder(familyFolder());
    QString folder = localFolder(saves);
    recoverFolder(folder, localCatalogue(familyFolder(), ContentPaths::current()));
    const QList<QUrl> folders = treeFolders(saves, folder);
    // Until a pupil saves a tree of his own, the dialog shows the course's.
    if (QDir(folder).entryList({QStringLiteral("*.chr")}, QDir::Files).isEmpty())
        folder = folders.first().toLocalFile();
    QFileDialog dialog(form_, QStringLiteral("НЭЭХЭ"), folder,
                       QStringLiteral("Угай бэшэг (*.chr)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setSidebarUrls(folders);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    openFrom(dialog.selectedFiles().first());
}

// The file is read completely before anything is torn down; on an error the tree on screen stays
// and false is returned.
bool FamilyTreeScreen::openFrom(const QString& treeFile) {
    QString error;
    const auto contents = openTree(treeFile, familyFolder(), ContentPaths::current(), &error);
    if (!contents) {
        ShowMsgWnd(error, QStringLiteral("Угай бэшэг нээгдээгүй"), 1);
        return false;
    }
    deletePersonWidgets();
    // Must come before replacePersons, while the person count is still that of the old tree and
    // covers the entries to be emptied.
    terms_.clear(tree_.personCount());
    tree_.replacePersons(contents->persons, contents->details);
    geometry.fill(QRect());
    for (int n = 1; n <= tree_.personCount(); ++n) {
        const PersonDetails& details = tree_.details(n);
        const QRect picture(details.left, details.top, details.width, details.height);
        geometry[static_cast<std::size_t>(n)] = picture;
        createPersonWidgets(n, picture);
        for (int k = 0; k < 3; ++k) {
            people_[static_cast<std::size_t>(n)].terms[static_cast<std::size_t>(k)]->move(
                10, details.top + 113 + 12 * k);
        }
    }
    return true;
}

void FamilyTreeScreen::goHome() {
    // Answer 2 keeps the pupil here; any other answer leaves for the family menu.
    if (ShowMsgWnd(leaveTreeQuestion(), QString(), 3) == 2) return;
    switchScreen(new FamilyMenu(form_));
}

// Returns 0 when the widget is no person's picture or name, as with the empty space, and then
// leaves onName untouched. Term labels are not looked for.
int FamilyTreeScreen::personAt(QObject* widget, bool* onName) const {
    for (int i = 1; i <= tree_.personCount(); ++i) {
        const PersonWidgets& widgets = people_[static_cast<std::size_t>(i)];
        if (widget == widgets.picture) {
            *onName = false;
            return i;
        }
        if (widget == widgets.name) {
            *onName = true;
            return i;
        }
    }
    return 0;
}

// Watches without consuming: every path returns false, so the widgets still handle their own
// events. In edit mode a right press on a picture selects, a left press on a name chooses a
// picture, and a left drag moves the selected person. In the view a name opens the card and a
// picture shows the terms.
bool FamilyTreeScreen::eventFilter(QObject* watched, QEvent* event) {
    // The edit space has its filter installed before viewArea is made, hence the test of the
    // pointer.
    if (viewArea && watched == viewArea->viewport() && event->type() == QEvent::Wheel) {
        const int turned = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // The tree is laid out again only when the turn really changed the zoom.
        if (const double zoomed = wheelZoom_.turned(zoom, turned); zoomed != zoom) {
            zoom = zoomed;
            Layout();
        }
        return false;  // the area scrolls as well
    }
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!press && !release) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    bool onName = false;
    const int person = personAt(watched, &onName);
    if (press) {
        // Name presses end here, so a name neither selects a person nor starts a drag.
        if (person != 0 && onName) {
            if (mouse->button() == Qt::LeftButton) {
                if (viewMode_) {
                    ShowCard(person);
                } else {
                    ChoosePicture(person);
                }
            }
            return false;
        }
        if (viewMode_) return false;
        if (mouse->button() == Qt::RightButton && person != 0) SelectPerson(person);
        if (mouse->button() == Qt::LeftButton && (person != 0 || watched == editSpace)) {
            pressing_ = true;
            // Global coordinates, because press positions are relative to whichever widget was
            // hit, while the drop is needed relative to the viewport.
            pressAt_ = mouse->globalPosition().toPoint();
        }
        return false;
    }
    if (mouse->button() != Qt::LeftButton) return false;
    if (viewMode_) {
        if (person != 0 && !onName) ShowTerms(person);
        return false;
    }
    if (pressing_) {
        pressing_ = false;
        const QPoint at = mouse->globalPosition().toPoint();
        // Keeps a slightly shaky click from moving anybody. With a start distance of 10, a shift
        // of 6 across and 5 down counts as 11 and is a drag; 4 and 5 is not.
        if ((at - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
            const QPoint inViewport = editArea->viewport()->mapFromGlobal(at);
            // A drop outside the visible part, for example over the entry fields, is ignored, and
            // the person stays in place.
            if (editArea->viewport()->rect().contains(inViewport)) MovePerson(inViewport);
        }
    }
    return false;
}

}  // namespace tavolin::family
