#pragma once

#include <QString>

namespace tavolin {

// What a game asks of the section frame it runs in: the hint of the home
// button, the previous and next buttons, and its buttons kept above the
// game's drawing. A game without a frame (a test of one screen) gets none.
class GameFrame {
  public:
    virtual ~GameFrame() = default;

    virtual void setHomeHint(const QString& hint) = 0;
    virtual void bringButtonsToFront() = 0;
    // A disabled button shows its disabled look and ignores the mouse.
    virtual void setPrevEnabled(bool enabled) = 0;
    virtual void setNextEnabled(bool enabled) = 0;
};

}  // namespace tavolin
