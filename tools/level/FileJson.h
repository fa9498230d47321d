#pragma once
#include <nlohmann/json.hpp>

#include "common/DismountData.h"
#include "editor/EditorMap.h"
#include "replay/Replay.h"

// JSON views of the three file records, for reading and writing files by hand. Member names are
// the records' own; the preview picture is base64; times are {"ticks", "kind"}.
namespace FileJson {

nlohmann::ordered_json toJson(const EditorMap& map);
nlohmann::ordered_json toJson(const Replay& replay);
nlohmann::ordered_json toJson(const DismountData& data);

// Throw nlohmann::ordered_json::exception or std::runtime_error on a missing or wrong member.
EditorMap levelFromJson(const nlohmann::ordered_json& j);
Replay replayFromJson(const nlohmann::ordered_json& j);
DismountData summaryFromJson(const nlohmann::ordered_json& j);

} // namespace FileJson
