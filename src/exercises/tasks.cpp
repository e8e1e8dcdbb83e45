/*
 * Chooses the task class for an exercise by its exType and creates it for the given host. The
 * caller owns the returned task and still has to call Build with a record, since creating it puts
 * nothing on screen.
 */
#include "exercises/tasks.h"

#include "exercises/choice/choicetask.h"
#include "exercises/classified/classifiedtask.h"
#include "exercises/features/featurestask.h"
#include "exercises/gaptext/gaptexttask.h"
#include "exercises/matching/matchingtask.h"
#include "exercises/pairs/pairstask.h"
#include "exercises/punctuation/punctuationtask.h"
#include "exercises/selection/selectiontask.h"
#include "exercises/table/tabletask.h"
#include "exercises/ticklist/ticklisttask.h"

namespace tavolin {

// The tasks work through the host when they build, grade and release, so it has to outlive them.
std::unique_ptr<BaseTask> makeTask(int exType, TaskHost& host) {
    switch (exType) {
        case 2:
            return std::make_unique<GapTextTask>(host);
        case 3:
            return std::make_unique<TableTask>(host);
        case 4:
            return std::make_unique<MatchingTask>(host);
        case 5:
            return std::make_unique<ChoiceTask>(host);
        case 6:
            return std::make_unique<SelectionTask>(host);
        case 8:
            return std::make_unique<ClassifiedTask>(host);
        case 12:
            return std::make_unique<PairsTask>(host);
        case 9:
            return std::make_unique<TickListTask>(host);
        case 15:
            return std::make_unique<PunctuationTask>(host);
        case 16:
            return std::make_unique<FeaturesTask>(host);
        default:
            // Numbers without a case, such as 7, give a null pointer, which the caller must test
            // for before using the task.
            return nullptr;
    }
}

}  // namespace tavolin
