#pragma once
#include "platform/core/Math.h"

#include <memory>
#include <string>

namespace wd {
class AudioClip;
}

// The sounds of a run, by clip name ("scream", "bonebreak", "explosion", "engine_car"...): the
// clips rendered from the recipes in assets/sounds. The provider honours the sound setting, gives
// each kind its volume and lets the pitch follow slow motion.
class IGameSounds {
public:
    virtual ~IGameSounds() = default;
    // A one-shot at `position`; `pitch` multiplies the slow-motion pitch.
    virtual void PlaySound(const std::string& clip, const wd::Vec3& position, float volume = 1, float pitch = 1) = 0;
    // The clip itself, for sources that loop (engines); null when there is none or sound is off.
    virtual std::shared_ptr<wd::AudioClip> GetClip(const std::string& clip) = 0;
    // Whether sound is on (the player's setting).
    virtual bool SoundOn() const = 0;
};
