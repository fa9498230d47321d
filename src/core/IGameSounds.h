#pragma once
#include "platform/core/Math.h"

#include <memory>
#include <string>

namespace wd {
class AudioClip;
class AudioSource;
} // namespace wd

// The sounds of a run, by clip name ("scream", "bonebreak", "explosion", "engine_car"...): the
// clips rendered from the recipes in assets/sounds. The provider honours the sound setting, gives
// each kind its volume and lets the pitch follow slow motion. An unknown clip name is logged once
// and plays nothing.
class IGameSounds {
public:
    virtual ~IGameSounds() = default;
    // A one-shot at `position`; `pitch` multiplies the slow-motion pitch.
    virtual void PlaySound(const std::string& clip, const wd::Vec3& position, float volume = 1, float pitch = 1) = 0;
    // The clip itself, for sources that loop (engines); null when there is none or sound is off.
    virtual std::shared_ptr<wd::AudioClip> GetClip(const std::string& clip) = 0;
    // Whether sound is on (the player's setting).
    virtual bool SoundOn() const = 0;
    // The volume of the clip's kind (voices, hits, engines, music...), for sources of their own.
    virtual float Volume(const std::string& /*clip*/) const { return 1; }
    // Background music, looping until another starts or StopMusic.
    virtual void PlayMusic(const std::string& /*clip*/) {}
    virtual void StopMusic() {}
};

// Plays `clip` on a source of the caller's own (a body part's hit sound, the doll's scream):
// the clip and its kind's volume come from the scene's sounds; nothing plays while sound is off
// or without a provider. With `restart` false a clip that still plays is left alone.
void playOwnSource(wd::AudioSource* source, const std::string& clip, bool restart);
