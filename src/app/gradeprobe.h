#pragma once

#include <QString>

namespace tavolin {

class Stage;

// The script line "grade TOPIC ITEM GRADE" of the register benchmark: stores
// an exercise grade of sub-part 1 for the signed-in pupil exactly as a
// checked exercise does (the same merge, the same waiting changes), and
// prints how long the store took ("grade: stored in N us" or "grade: not
// stored after N us"), so that many programs can store grades at once at a
// rate a pupil's clicks could not reach.
bool storeProbeGrade(Stage* stage, const QString& arguments, QString* error);

}  // namespace tavolin
