#pragma once

#include <QObject>

namespace tavolin {

// A screen of the course: builds its controls on the main window's canvas
// and frees them when it is deleted. One screen is alive at a time.
class ScreenObject : public QObject {
    Q_OBJECT

  public:
    ScreenObject() = default;
    ~ScreenObject() override;
};

// Makes `next` the live screen and deletes the one on show once the current
// event has been handled, so a screen may call this from its own handlers.
void switchScreen(ScreenObject* next);
ScreenObject* currentScreen();

}  // namespace tavolin
