/*
 * Builds the shared values on the first call and returns that same instance on later ones.
 */
#include "shell/globals.h"

namespace tavolin {

Globals& globals() {
    static Globals instance;
    return instance;
}

}  // namespace tavolin
