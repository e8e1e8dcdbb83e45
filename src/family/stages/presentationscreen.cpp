/*
 * Plays a spoken presentation about one person on the family picture. A click on a name starts the
 * runner and the sound; each timer tick then advances the runner, and showState brings the widgets
 * in line with the runner's state. Persons are redrawn on every pass, while term tags and brackets
 * are kept by number and made or deleted only as their numbers come and go. While the runner is
 * running the names ignore the mouse and the bar is off; its onStopped callback turns the bar on
 * again and ends the sound.
 */
#include "family/stages/presentationscreen.h"

#include <QLabel>
#include <QPainter>

#include "family/builtin/builtinfamily.h"
#include "family/familysection.h"
#include "family/stagebar.h"
#include "platform/fonts.h"
#include "platform/sounddevice.h"
#include "shell/mainwindow.h"

namespace tavolin::family {

namespace {
constexpr int kTagFont = 11;
}

// The points are relative to this widget, so the caller must also give it the matching rectangle.
// It takes no mouse events and paints no background, so the names and pictures under it stay
// visible and clickable.
BracketLine::BracketLine(QWidget* parent, std::vector<QPoint> points)
    : QWidget(parent), points_(std::move(points)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void BracketLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    // Joins neighbouring points, so four points give three lines and fewer than two draw nothing.
    for (std::size_t i = 1; i < points_.size(); ++i)
        painter.drawLine(points_[i - 1], points_[i]);
}

TimerClock::TimerClock(std::function<void()> tick) {
    // The connection ends together with timer_, so tick is not called once the clock is gone.
    QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
}

void TimerClock::start(int milliseconds) {
    // QTimer repeats until stopped, and a start while it is running begins again with the new
    // interval.
    timer_.start(milliseconds);
}

void TimerClock::stop() {
    timer_.stop();
}

// clock_ is declared before runner_, so the runner receives a clock that is already built. The
// lambda names runner_ earlier, but it runs only when the timer fires.
PresentationScreen::PresentationScreen(MainWindow* form)
    : ScreenObject(form),
      clock_([this] {
          runner_.tick();
          showState();
      }),
      runner_(clock_) {
    background = make<BackgroundPicture>();
    background->setObjectName(QStringLiteral("FamilyBackground"));
    background->setGeometry(0, 0, 800, 600);
    background->setScaledContents(true);
    loadFamilyPicture(background, QStringLiteral("\\design\\Episode I\\fon.bmp"));
    background->show();
    connect(background, &BackgroundPicture::doubleClicked, this,
            &PresentationScreen::CancelPresentation);

    stageBar_ =
        std::make_unique<StageBar>(form_, nullptr, canvas(), 1, [this](QWidget* w) { own(w); });

    portrait = make<Picture>();
    portrait->setObjectName(QStringLiteral("Portrait"));
    portrait->setGeometry(550, 88, 240, 240);
    portrait->setScaledContents(true);

    family_ = std::make_unique<FamilyPictureView>(canvas(), [this](QWidget* w) { own(w); });
    // Each handler tests running() itself, because the names stay connected during a presentation.
    for (int p : clickableNames()) {
        FamilyLabel* name = family_->name(p);
        name->setCursor(Qt::PointingHandCursor);
        connect(name, &FamilyLabel::entered, this, [this, name] {
            if (!runner_.running()) name->setBackground(QColor(0, 255, 255));
        });
        connect(name, &FamilyLabel::left, this, [this, name] {
            if (!runner_.running()) name->setBackground(std::nullopt);
        });
        connect(name, &FamilyLabel::pressed, this, [this, name](Qt::MouseButton button) {
            if (!runner_.running() && button == Qt::LeftButton) name->setBackground(kPressColour);
        });
        connect(name, &FamilyLabel::released, this, [this, p](Qt::MouseButton button) {
            if (!runner_.running() && button == Qt::LeftButton) StartPresentation(p);
        });
    }
    runner_.onStopped = [this] { StopPresentation(); };
}

PresentationScreen::~PresentationScreen() {
    // Cleared so that nothing done while the members are torn down can call back into
    // StopPresentation, which uses the bar and the player.
    runner_.onStopped = nullptr;
    if (player_) player_->close();
}

void PresentationScreen::setBarUsable(bool usable) {
    for (int b = 0; b < StageBar::kButtons; ++b)
        stageBar_->setUsable(static_cast<StageBar::Button>(b), usable);
    // the own stage's button shows its usable look after a presentation, and
    // still does nothing
    loadFamilyPicture(stageBar_->button(StageBar::Stage1),
                      usable ? QStringLiteral("\\design\\Episode I\\1 shata_active.bmp")
                             : QStringLiteral("\\design\\Episode I\\1 shata_not active.bmp"));
}

void PresentationScreen::StartPresentation(int person) {
    // A refused start leaves bar, sound and picture as they were; current() is read only after a
    // successful one.
    if (!runner_.start(person)) return;
    setBarUsable(false);
    player_ = std::make_unique<SoundDevice>();
    // If the sound cannot be opened the presentation still runs, only silently.
    if (player_->open(familyPath(runner_.current()->sound))) player_->play();
    showState();
}

void PresentationScreen::StopPresentation() {
    setBarUsable(true);
    if (player_) {
        player_->stop();
        player_->close();
        player_.reset();
    }
}

void PresentationScreen::CancelPresentation() {
    runner_.cancel();
    showState();
}

// Can be called at any time, since it works from the runner's whole state and not from what
// changed.
void PresentationScreen::showState() {
    const PresentationState& state = runner_.state();
    for (int p = 1; p <= kBuiltinPersons; ++p) {
        family_->setColoured(p, state.coloured(p), state.movedTo(p));
        family_->setUnderlined(p, state.underlined(p));
        // While running, every name loses its background, including the red left by the click that
        // started it. At rest only underlined names are cleared, so the hover colour of another
        // name stays.
        if (state.underlined(p) || runner_.running()) family_->name(p)->setBackground(std::nullopt);
    }
    if (state.portrait > 0)
        loadFamilyPicture(portrait, builtinPerson(state.portrait).portraitFile());
    portrait->setVisible(state.portraitShown);

    // erase returns the next entry, so the iterator moves on by itself only when the tag is kept.
    for (auto it = termTags_.begin(); it != termTags_.end();) {
        if (!state.tags.contains(it->first)) {
            delete it->second;
            it = termTags_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [number, tag] : state.tags) {
        // A new number creates an empty pointer here, which the test below turns into a new label.
        // The pointer also becomes null if the label is destroyed elsewhere.
        QPointer<QLabel>& label = termTags_[number];
        if (!label) {
            label = make<QLabel>();
            label->setObjectName(QStringLiteral("TermTag%1").arg(number));
            label->setFont(courseFont(kTagFont));
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        // Text and place are set on each pass, so a tag may change or move while keeping its
        // number.
        label->setText(tag.text);
        label->adjustSize();
        label->move(tag.at);
        label->show();
        label->raise();
    }
    for (auto it = brackets_.begin(); it != brackets_.end();) {
        if (!state.brackets.contains(it->first)) {
            delete it->second;
            it = brackets_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [number, bracket] : state.brackets) {
        // Unlike a tag, a bracket keeps the points and rectangle it was made with for as long as
        // its number stays in the state.
        if (brackets_[number]) continue;
        auto* line = new BracketLine(canvas(), bracket.points);
        own(line);
        line->setObjectName(QStringLiteral("Bracket%1").arg(number));
        line->setGeometry(bracket.rect);
        line->show();
        brackets_[number] = line;
    }
}

}  // namespace tavolin::family
