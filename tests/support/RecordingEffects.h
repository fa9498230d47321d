#pragma once
// Providers of the sound and particle hooks for tests: they keep what the game asked for, in
// order, so a test can tell which effects and clips a hazard produced.
#include "common/Hook.h"
#include "core/IGameParticles.h"
#include "core/IGameSounds.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace wdtest {

struct RecordingSounds : IGameSounds {
    std::vector<std::string> played;
    bool soundOn = true;
    RecordingSounds() { Hook<IGameSounds>::set(this); }
    ~RecordingSounds() override { Hook<IGameSounds>::clear(this); }
    void PlaySound(const std::string& clip, const wd::Vec3&, float, float) override { played.push_back(clip); }
    // Code under test gets a null clip for each name, and the request itself is not recorded.
    std::shared_ptr<wd::AudioClip> GetClip(const std::string&) override { return nullptr; }
    bool SoundOn() const override { return soundOn; }
    int count(const std::string& clip) const { return int(std::count(played.begin(), played.end(), clip)); }
};

struct RecordingParticles : IGameParticles {
    std::vector<std::string> shown;
    // Filled by showParticle alone, so its indices match those of shown only while no tear, dust
    // or lightning has been recorded. After "dust" and then one particle, shown[1] belongs to
    // where[0].
    std::vector<wd::Vec3> where;
    RecordingParticles() { Hook<IGameParticles>::set(this); }
    ~RecordingParticles() override { Hook<IGameParticles>::clear(this); }
    void RemoveAllParticles() override {}
    void showParticle(const std::string& effect, const wd::Vec3& position, float) override {
        shown.push_back(effect);
        where.push_back(position);
    }
    void showTearParticle(const std::string& effect, DollPart*, DollPart*) override { shown.push_back(effect); }
    void showDustParticle(const wd::Vec3&) override { shown.push_back("dust"); }
    void showLightning(const wd::Vec3&) override { shown.push_back("lightning"); }
    int count(const std::string& effect) const { return int(std::count(shown.begin(), shown.end(), effect)); }
};

} // namespace wdtest
