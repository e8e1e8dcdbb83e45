#pragma once

#include <QString>

#include "greetings/games/gameframe.h"

namespace tavolin::testutil {

// A section frame that only remembers what the game asked of it.
class FakeFrame : public GameFrame {
  public:
    void setHomeHint(const QString& hint) override { homeHint = hint; }
    void bringButtonsToFront() override { ++broughtToFront; }
    void setPrevEnabled(bool enabled) override { prevEnabled = enabled; }
    void setNextEnabled(bool enabled) override { nextEnabled = enabled; }

    QString homeHint;
    int broughtToFront = 0;
    bool prevEnabled = true;
    bool nextEnabled = true;
};

}  // namespace tavolin::testutil
