#pragma once

namespace tavolin {

// Tells the section chooser which screens open the parts of the course this
// program has (see registerPart).
void registerCourseParts();

}  // namespace tavolin
