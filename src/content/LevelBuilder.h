#pragma once
#include "core/LevelTemplate.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace content {

// A built-in level template from its data file. Throws ContentError for unusable data.
std::shared_ptr<LevelTemplate> makeLevelTemplate(const nlohmann::json& level, const std::string& what);
std::shared_ptr<LevelTemplate> loadLevelTemplate(const std::string& path);

} // namespace content
