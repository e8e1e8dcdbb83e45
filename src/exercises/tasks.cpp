#include "exercises/tasks.h"

#include "exercises/task12.h"
#include "exercises/task13.h"
#include "exercises/task22.h"
#include "exercises/task23.h"
#include "exercises/task24.h"
#include "exercises/task26.h"
#include "exercises/task27.h"
#include "exercises/task29.h"
#include "exercises/task31.h"
#include "exercises/task41.h"

namespace tavolin {

std::unique_ptr<BaseTask> makeTask(int exType, TaskHost& host) {
    switch (exType) {
        case 2:
            return std::make_unique<TTask12>(host);
        case 3:
            return std::make_unique<TTask13>(host);
        case 4:
            return std::make_unique<TTask22>(host);
        case 5:
            return std::make_unique<TTask23>(host);
        case 6:
            return std::make_unique<TTask24>(host);
        case 8:
            return std::make_unique<TTask26>(host);
        case 12:
            return std::make_unique<TTask27>(host);
        case 9:
            return std::make_unique<ttask31>(host);
        case 15:
            return std::make_unique<TTask29>(host);
        case 16:
            return std::make_unique<TTask41>(host);
        default:
            return nullptr;
    }
}

}  // namespace tavolin
