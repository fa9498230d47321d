#pragma once
#include "core/LevelTemplate.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace content {

class Economy;

// A built-in level template from its data file. Throws ContentError for unusable data.
std::shared_ptr<LevelTemplate> makeLevelTemplate(const nlohmann::json& level, const std::string& what);
// With `economy`, the file's prices and pay come from its row there.
std::shared_ptr<LevelTemplate> loadLevelTemplate(const std::string& path, Economy* economy = nullptr);

} // namespace content
