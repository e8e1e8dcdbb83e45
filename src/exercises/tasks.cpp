#include "exercises/tasks.h"

#include "exercises/task12.h"
#include "exercises/task13.h"
#include "exercises/task24.h"
#include "exercises/task29.h"

namespace tavolin {

std::unique_ptr<BaseTask> makeTask(int exType, TaskHost& host) {
    switch (exType) {
        case 2:
            return std::make_unique<TTask12>(host);
        case 3:
            return std::make_unique<TTask13>(host);
        case 6:
            return std::make_unique<TTask24>(host);
        case 15:
            return std::make_unique<TTask29>(host);
        default:
            return nullptr;
    }
}

}  // namespace tavolin
