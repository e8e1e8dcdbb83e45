#pragma once

#include <QFont>

namespace tavolin {

// The course's font: the Buryat letters are real Unicode letters, so any
// font with Cyrillic shows them; Arial-like metrics keep the layouts.
QFont courseFont(int pixelSize, bool bold = false);

}  // namespace tavolin
