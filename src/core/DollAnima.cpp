/*
 * Plays a doll's numbered poses by building the animator's state name, and answers from a table of
 * counts which indexes exist. Each instance copies the shared table at construction, while the
 * animator is looked up in awake. Until then playPose and disable do nothing, and playPose does
 * not consult the table itself.
 */
#include "core/DollAnima.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/render/PoseAnimator.h"

const std::map<std::string, int>& DollAnima::poseTable() {
    static const std::map<std::string, int> table{
        {"NoVehicle", 3}, {"Ball", 2},  {"Bed", 1},      {"Bicycle", 1},          {"Broom", 1},        {"Bulldozer", 3},
        {"Car", 3},       {"Chair", 2}, {"CoalCart", 1}, {"FireworksMissile", 2}, {"Howitzers", 1},    {"Moped", 3},
        {"OneWheel", 1},  {"Plane", 3}, {"Scooter", 2},  {"ShopCart", 1},         {"Skate", 3},        {"SportBike", 1},
        {"SportCar", 1},  {"Truck", 1}, {"Vespa", 3},    {"WheelChair", 1},       {"HalloweenCar", 2}, {"DevilBatCar", 3}};
    return table;
}

DollAnima::DollAnima() : poseDictionary(poseTable()) {}

void DollAnima::awake() {
    // An animator assigned before awake is kept.
    if (!anima) anima = getComponent<wd::PoseAnimator>();
}

void DollAnima::playPose(const std::string& prefix, int index) {
    if (anima) anima->play(prefix + std::to_string(index));
}

bool DollAnima::checkHasPose(const std::string& prefix, int index) const {
    auto it = poseDictionary.find(prefix);
    if (it == poseDictionary.end()) {
        wd::Log::debug("no pose name!");
        return false;
    }
    // The count is an exclusive bound: "Car" has 3, so 0 to 2 pass and 3 fails.
    return index >= 0 && index < it->second;
}

int DollAnima::getMaxPose(const std::string& prefix) const {
    auto it = poseDictionary.find(prefix);
    // Returns the count, not the last index; -1 marks an unknown prefix.
    return it == poseDictionary.end() ? -1 : it->second;
}

void DollAnima::disable() {
    if (anima) anima->setEnabled(false);
}
