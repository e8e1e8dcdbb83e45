#pragma once

namespace tavolin {

// Tells the section chooser that parts 2 (the literature reader) and 3 (the
// teacher materials) open the readers' screens.
void registerReaderParts();

}  // namespace tavolin
