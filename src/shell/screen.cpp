#include "shell/screen.h"

#include <QPointer>

namespace tavolin {
namespace {
QPointer<ScreenObject> gCurrent;
}

ScreenObject::~ScreenObject() = default;

void switchScreen(ScreenObject* next) {
    if (gCurrent && gCurrent != next)
        gCurrent->deleteLater();
    gCurrent = next;
}

ScreenObject* currentScreen() {
    return gCurrent;
}

}  // namespace tavolin
