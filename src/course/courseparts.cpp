#include "course/courseparts.h"

#include "course/basetopic.h"
#include "shell/startpage2.h"

namespace tavolin {

void registerCourseParts() {
    // Parts are added here as their screens are built; a part without a
    // screen tells the pupil it is coming soon.
    registerPart(1, [](TForm1* form, int subPart) { return new BaseTopic(form, subPart); });
}

}  // namespace tavolin
