/*
 * Fills a whole record in one constructor; strings and vectors come in by value and are moved into
 * the fields, so temporaries aren't copied, and levelName may be absent.
 */
#include "core/DismountData.h"

DismountData::DismountData(wd::nrbf::DateTime time, std::optional<std::string> levelName, std::string dollName,
                           std::string vehicleName, std::string posePrefix, int32_t poseIndex, std::string kitName,
                           std::vector<std::string> propNames, std::vector<int32_t> spawnedIds, float score)
    : Time(time), LevelName(std::move(levelName)), DollName(std::move(dollName)), VehicleName(std::move(vehicleName)),
      PosePrefix(std::move(posePrefix)), PoseIndex(poseIndex), KitName(std::move(kitName)), PropNames(std::move(propNames)),
      SpawnedIds(std::move(spawnedIds)), Score(score) {}
