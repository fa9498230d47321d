#pragma once
#include "platform/core/Component.h"

#include <map>
#include <string>

namespace wd {
class PoseAnimator;
}

// The pose animator of a doll: a pose is the state named prefix + index ("Car2").
class DollAnima : public wd::Component {
public:
    wd::PoseAnimator* anima = nullptr;
    std::map<std::string, int> poseDictionary;

    DollAnima();
    // Pose prefixes and how many poses each has.
    static const std::map<std::string, int>& poseTable();
    void awake() override;

    void playPose(const std::string& prefix, int index);
    bool checkHasPose(const std::string& prefix, int index) const;
    int getMaxPose(const std::string& prefix) const;
    void disable();
};
