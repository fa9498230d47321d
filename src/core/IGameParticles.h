#pragma once
#include "platform/core/Math.h"

#include <string>

class DollPart;

// The particle pool of a run: blood, dust, gears, the revival lightning.
class IGameParticles {
public:
    virtual ~IGameParticles() = default;
    virtual void RemoveAllParticles() = 0;
    virtual void showParticle(const std::string& effect, const wd::Vec3& position, float seconds) = 0;
    // Blood spurting from the stump of a torn part, at the part it hung from.
    virtual void showTearParticle(const std::string& effect, DollPart* tornPart, DollPart* connected) = 0;
    virtual void showDustParticle(const wd::Vec3& position) = 0;
    virtual void showLightning(const wd::Vec3& position) = 0;
};
