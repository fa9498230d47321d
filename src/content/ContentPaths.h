#pragma once
#include <string>

namespace content {

// The folder of the game's assets: $WRECKDOLL_ASSETS when set, else the source tree's assets/.
std::string assetsDir();

} // namespace content
