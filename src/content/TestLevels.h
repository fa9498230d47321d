#pragma once
#include "core/LevelTemplate.h"

#include <memory>
#include <string>
#include <vector>

namespace content {

// The hazard test levels (assets/data/test-levels/NAME.json): one per family of hazards, for
// seeing each one work. They are not in the catalogue, so the player's level list never shows
// them; wreckdoll-sim ("testLevel") and `wreckdoll --test-level NAME` open them by name.
std::vector<std::string> testLevelNames(const std::string& assets);
// Throws ContentError for a name that is not one of them, listing the names there are.
std::shared_ptr<LevelTemplate> loadTestLevel(const std::string& assets, const std::string& name);

} // namespace content
