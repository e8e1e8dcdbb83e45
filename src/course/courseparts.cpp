#include "course/courseparts.h"

#include "course/coursewindow.h"
#include "shell/sectionchooser.h"

namespace tavolin {

void registerCourseParts() {
    // Parts are added here as their screens are built; a part without a
    // screen tells the pupil it is coming soon.
    registerPart(1, [](MainWindow* form, int subPart) { return new CourseWindow(form, subPart); });
}

}  // namespace tavolin
