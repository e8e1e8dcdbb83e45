#pragma once

#include <memory>

#include "exercises/basetask.h"

namespace tavolin {

// The exercise object of an exercise type (the record's exType), drawing
// through `host`; nullptr for a type that has no class.
std::unique_ptr<BaseTask> makeTask(int exType, TaskHost& host);

}  // namespace tavolin
