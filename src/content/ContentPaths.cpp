/*
 * Looks up the asset folder afresh on each call; an empty variable counts as unset.
 */
#include "content/ContentPaths.h"

#include <cstdlib>

namespace content {

std::string assetsDir() {
    if (const char* env = std::getenv("WRECKDOLL_ASSETS"); env && *env) return env;
    return WD_ASSETS_DIR;
}

} // namespace content
