#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/SharedString.h"
#include "platform/nrbf/NrbfMapping.h"

// The summary of one finished run: what was played and what it scored. Stored as the last run's
// summary and as a replay's additional data (".add" file).
struct DismountData {
    wd::nrbf::DateTime Time;              // local time at the end of the run
    std::optional<std::string> LevelName; // the level's levelName; none for custom levels
    // The texts are null only as a file has them.
    wd::SharedString DollName;
    wd::SharedString VehicleName; // "" without a vehicle
    wd::SharedString PosePrefix;
    int32_t PoseIndex = 0;
    wd::SharedString KitName;                               // "" without a kit
    std::vector<wd::SharedString> PropNames;                // per prop placer, "" for an empty one
    std::vector<int32_t> SpawnedIds;                        // always empty
    bool PropNamesIsNull = false, SpawnedIdsIsNull = false; // a file's null arrays, kept while empty
    float Score = 0;

    DismountData() = default;
    DismountData(wd::nrbf::DateTime time, std::optional<std::string> levelName, std::string dollName, std::string vehicleName,
                 std::string posePrefix, int32_t poseIndex, std::string kitName, std::vector<wd::SharedString> propNames,
                 std::vector<int32_t> spawnedIds, float score)
        : Time(time), LevelName(std::move(levelName)), DollName(std::move(dollName)), VehicleName(std::move(vehicleName)),
          PosePrefix(std::move(posePrefix)), PoseIndex(poseIndex), KitName(std::move(kitName)), PropNames(std::move(propNames)),
          SpawnedIds(std::move(spawnedIds)), Score(score) {}
    bool operator==(const DismountData&) const = default;
};
