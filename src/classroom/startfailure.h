#pragma once

#include <QString>

#include "classroom/classroomsettings.h"

namespace tavolin::classroom {

// Why the pupil's end of the link could not start.
enum class StartFailure {
    PortsBusy,    // another program holds the pupil's ports: mostly another
                  // copy of the course on this computer
    Unavailable,  // anything else (no network, no permission, ...)
};

// Asked right after a failed start: whether the pupil's ports are held by
// another program now. It opens and closes its own sockets on those ports.
StartFailure diagnoseStartFailure(const ClassroomSettings& settings);

// What the pupil is told, once, when the course goes on without the link.
QString startFailureMessage(StartFailure failure);
// Its caption in the message window.
QString networkMessageCaption();

}  // namespace tavolin::classroom
