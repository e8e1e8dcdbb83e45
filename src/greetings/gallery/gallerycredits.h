#pragma once

#include <QString>

namespace tavolin::greetings {

// The credit line under an art gallery's list: the collection its pictures
// come from; gallery 13 adds the museum; 14 and 16 have none (empty).
QString galleryCredit(int gallery);

// Picture index after stepping by `step` (+1 next, -1 previous) through
// `count` pictures, wrapping round at both ends; 0 when there are none.
int wrappedIndex(int index, int step, int count);

}  // namespace tavolin::greetings
