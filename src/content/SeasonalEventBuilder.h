#pragma once
#include "core/InstantiateObject.h"
#include "progression/SeasonalEvent.h"

#include <string>

namespace content {

struct Catalogue;

// Reads one seasonal event file. Its prizes must name event items of `catalogue` (items the shop
// does not sell). Throws ContentError naming the file and the member.
SeasonalEvent loadSeasonalEvent(const std::string& path, const Catalogue& catalogue);

} // namespace content
