#pragma once

#include <QPixmap>
#include <QPointer>
#include <array>
#include <memory>

#include "family/familytree.h"
#include "family/kinshipnaming.h"
#include "family/viewmath.h"
#include "platform/picturebutton.h"
#include "shell/screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace tavolin::family {

class StageBar;

// A person's picture on the tree: shown whole inside its box, whatever the
// box's size, so that zooming keeps its proportions. It is drawn at the size
// shown, only where it shows; no copy of it is made at that size.
class PersonPicture : public ActivePicture {
    Q_OBJECT

  public:
    explicit PersonPicture(QWidget* parent);
    void setPortrait(const QPixmap& pixmap, const QString& file);

    // Where the picture stands inside the box, whole and centred.
    QRectF shownRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap original_;
};

// A picture stretched over a large area, drawn only where it shows.
class StretchedPicture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString pictureFile READ pictureFile)

  public:
    explicit StretchedPicture(QWidget* parent);
    void load(const QString& coursePath);
    QString pictureFile() const { return file_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap pixmap_;
    QString file_;
};

// Stage 5 of the family section ("УГ ГАРБАЛ МИНУУ..."): the pupil builds the
// tree of his or her family, presses "ready" to see the finished tree with
// every kinship term, zooms it, opens person cards, and saves and opens
// trees. The model, the naming and the files are screen-free; this class
// shows them.
class FamilyTreeScreen : public ScreenObject {
    Q_OBJECT

  public:
    explicit FamilyTreeScreen(MainWindow* form);
    ~FamilyTreeScreen() override;

    const FamilyTree& tree() const { return tree_; }
    const TermTable& terms() const { return terms_; }
    int selectedPerson() const { return selected; }
    bool inViewMode() const { return viewMode_; }
    double zoomFactor() const { return zoom; }

    // The operations the controls run (also for tests).
    void SelectPerson(int person);
    void FillRelationChoices(int person);
    void AddPerson();
    void MovePerson(QPoint dropInViewport);
    void ChoosePicture(int person);
    void Ready();
    void ShowTerms(int person);
    void ShowCard(int person);
    void Back();
    void Save();
    void Open();
    void ZoomChanged(int index);
    // Save and open without their dialogs.
    bool saveTo(const QString& base);
    bool openFrom(const QString& treeFile);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct PersonWidgets {
        PersonPicture* picture = nullptr;
        ActivePicture* name = nullptr;
        std::array<QLabel*, 3> terms{};
    };

    void createEditControls();
    void createViewControls();
    QLineEdit* edit(const QRect& rect, const char* objectName);
    Picture* caption(const QRect& rect, const QString& file, const char* objectName);
    PictureButton* button(QWidget* parent, const QRect& rect, const QString& normal,
                          const QString& held, const char* objectName);
    void createPersonWidgets(int person, const QRect& picture);
    void deletePersonWidgets();
    bool showPortrait(int person);
    void paintNames();
    void Layout();
    void goHome();
    int personAt(QObject* widget, bool* onName) const;
    QString askPictureFile();

    FamilyTree tree_;
    TermTable terms_;
    std::array<PersonWidgets, kMaxPersons + 1> people_{};
    std::array<QRect, kMaxPersons + 1> geometry{};

    Picture* background = nullptr;
    Picture* editCircle = nullptr;
    std::unique_ptr<StageBar> stageBar_;
    QScrollArea* editArea = nullptr;
    QWidget* editSpace = nullptr;
    Picture* extentMarker = nullptr;
    PictureButton* readyButton = nullptr;
    PictureButton* addButton = nullptr;
    PictureButton* openButton = nullptr;
    PictureButton* saveButton = nullptr;
    QLineEdit* nameEdit = nullptr;
    QLineEdit* birthEdit = nullptr;
    QLineEdit* deathEdit = nullptr;
    QComboBox* relationBox = nullptr;
    QCheckBox* pictureCheck = nullptr;

    QWidget* viewFrame = nullptr;
    QScrollArea* viewArea = nullptr;
    QWidget* viewSpace = nullptr;
    StretchedPicture* viewCanvas = nullptr;
    QComboBox* zoomBox = nullptr;
    PictureButton* backButton = nullptr;
    PersonPicture* cardPicture = nullptr;
    QLabel* cardName = nullptr;
    QLabel* cardBirth = nullptr;
    QLabel* cardDeath = nullptr;

    int selected = 0;
    int dragIndex = 0;
    bool dropArmed_ = false;
    bool viewMode_ = false;
    double zoom = 1.0;
    WheelZoom wheelZoom_;
    int nameFontSize = 16;
    ViewScale scale_;
    // A left press in the edit area that may become a drag.
    QPoint pressAt_;
    bool pressing_ = false;
    bool dragging_ = false;
};

}  // namespace tavolin::family
