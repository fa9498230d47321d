#pragma once
#include "content/Catalogue.h"
#include "sim/RunDescription.h"

#include <nlohmann/json.hpp>

namespace sim {

// Plays one run without a window and returns its results: the score by kind, the statistics,
// the end reason and the timeline of events. The same description gives the same result every
// time. The player's profile lives in a throwaway store for the length of the run.
nlohmann::json playRun(const RunDescription& description, const content::Catalogue& catalogue);

} // namespace sim
