/*
 * Connects the vocabulary games to the section frame in both directions. A menu item calls
 * openGame(), which makes the frame, sets the game mode and gives the frame a GameInFrame as its
 * activity. Button presses travel from the frame through GameInFrame to the game, while the game's
 * wishes for the buttons go back through FrameButtons.
 */
#include "greetings/games/vocabularygames.h"

#include <memory>

#include "greetings/bodygame/bodygamescreen.h"
#include "greetings/clothesgame/clothesgamescreen.h"
#include "greetings/colouring/colouringscreen.h"
#include "greetings/frame/sectionframe.h"
#include "greetings/gamemode.h"
#include "greetings/games/gameframe.h"
#include "greetings/menu/gamesitems.h"

namespace tavolin::greetings {
namespace {

const QString kHomeHint = QStringLiteral("Тус нааданһаа гараха");

// The section frame as the games see it.
class FrameButtons : public GameFrame {
  public:
    explicit FrameButtons(SectionFrame* frame) : frame_(frame) {}
    void setHomeHint(const QString& hint) override { frame_->SetHomeHint(hint); }
    void bringButtonsToFront() override { frame_->BringButtonsToFront(); }
    void setPrevEnabled(bool enabled) override {
        SectionFrame::setButtonEnabled(frame_->prevImage, enabled);
    }
    void setNextEnabled(bool enabled) override {
        SectionFrame::setButtonEnabled(frame_->nextImage, enabled);
    }

  private:
    // Not owned: the frame holds the activity in which this object lives.
    SectionFrame* frame_;
};

// A game inside the frame: the frame owns it and forwards its buttons.
template <typename Game>
class GameInFrame : public FrameActivity {
  public:
    GameInFrame(MainWindow* form, SectionFrame* frame)
        : buttons_(frame), game_(std::make_unique<Game>(form, &buttons_)) {}

    void check() override {
        // The call is compiled only for a game that has a Check() callable from here; for others
        // the button does nothing. prev() and next() work the same way.
        if constexpr (requires(Game & g) { g.Check(); }) game_->Check();
    }
    void prev() override {
        if constexpr (requires(Game & g) { g.Prev(); }) game_->Prev();
    }
    void next() override {
        if constexpr (requires(Game & g) { g.Next(); }) game_->Next();
    }
    bool leave() override {
        // A game with GoHome() answers for itself whether the frame may be left; one without it is
        // told to leave and the answer is always true.
        if constexpr (requires(Game & g) { g.GoHome(); }) {
            return game_->GoHome();
        } else {
            game_->leave();
            return true;
        }
    }

  private:
    // Declared before game_, because the game's constructor receives its address, and destroyed
    // after it, so the pointer stays valid for the game's whole life.
    FrameButtons buttons_;
    std::unique_ptr<Game> game_;
};

// A plain frame of the games panel with its previous and next buttons
// disabled and the games' home hint.
SectionFrame* gameFrame(MainWindow* form, int item, const QString& caption) {
    auto* frame = new SectionFrame(form, QLatin1Char('n'), item);
    frame->setCaption(caption);
    frame->DisableNavigation();
    frame->SetHomeHint(kHomeHint);
    return frame;
}

template <typename Game>
ScreenObject* openGame(MainWindow* form, int item, const QString& caption, int mode) {
    SectionFrame* frame = gameFrame(form, item, caption);
    // The mode is set before the game is constructed, so the constructor already runs under it.
    setGameMode(mode);
    frame->setActivity(std::make_unique<GameInFrame<Game>>(form, frame));
    // The game's widgets are created after the frame's buttons and may lie over them, so the
    // buttons are raised last.
    frame->BringButtonsToFront();
    return frame;
}

}  // namespace

void registerVocabularyGames() {
    registerGamesItem(2, [](MainWindow* form, const QString& caption) {
        return openGame<BodyGameScreen>(form, 2, caption, GameMode::kBodyFirst);
    });
    registerGamesItem(3, [](MainWindow* form, const QString& caption) {
        return openGame<ClothesGameScreen>(form, 3, caption, GameMode::kClothes);
    });
    registerGamesItem(5, [](MainWindow* form, const QString& caption) {
        return openGame<ColouringScreen>(form, 5, caption, GameMode::kColouring);
    });
}

}  // namespace tavolin::greetings
