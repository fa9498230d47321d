#pragma once
#include "common/Singleton.h"
#include "core/IGameSounds.h"
#include "replay/IReplayCallTarget.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace wd {
class AudioSource;
}

// The sounds of a scene: clips loaded on first use from "<folder>/<name>.ogg" with the volume of
// their kind (read from the recipe beside each clip), one-shots on a pool of sources whose pitch
// follows slow motion, and the background music. Honours the player's sound setting. The
// IGameSounds provider of the gameplay scene.
class GameSounds : public MonoSingleton<GameSounds>, public IGameSounds, public IReplayCallTarget {
public:
    // A recorded sound played again by a replay ("PlaySound" with clip, volume and pitch).
    bool PlayReplayCall(std::string_view methodName, const ReplayParameter& parameter) override;
    static constexpr int kVoices = 32;
    static GameSounds* create(const std::string& folder);
    static GameSounds* instance() { return Instance(); }

    std::string folder;
    // The volume of each kind of sound.
    std::map<std::string, float> kindVolume = {{"voice", 0.9f},     {"hit", 0.55f},   {"bone", 0.8f},   {"engine", 0.45f},
                                               {"explosion", 1.0f}, {"whoosh", 0.6f}, {"hazard", 0.5f}, {"coin", 0.6f},
                                               {"music", 0.35f},    {"effect", 0.7f}};

    void PlaySound(const std::string& clip, const wd::Vec3& position, float volume = 1, float pitch = 1) override;
    std::shared_ptr<wd::AudioClip> GetClip(const std::string& clip) override;
    bool SoundOn() const override;
    float Volume(const std::string& clip) const override;
    void PlayMusic(const std::string& clip) override;
    void StopMusic() override;

    // The pitch slow motion gives the one-shots now.
    float slowPitch() const { return slowPitch_; }
    // How many one-shots play now.
    int playing() const;
    const std::string& music() const { return musicClip_; }

    void start() override;
    void onDestroy() override;
    void update() override;

protected:
    void onAwake() override;

private:
    struct Voice {
        wd::AudioSource* source = nullptr;
        float pitch = 1; // the caller's, before slow motion
        uint64_t started = 0;
    };
    const std::string& kindOf(const std::string& clip) const;
    std::shared_ptr<wd::AudioClip> load(const std::string& clip);

    std::vector<Voice> voices_;
    wd::AudioSource* music_ = nullptr;
    std::string musicClip_;
    std::map<std::string, std::shared_ptr<wd::AudioClip>> clips_;
    mutable std::map<std::string, std::string> kinds_;
    std::set<std::string> missing_;
    float slowPitch_ = 1;
    uint64_t plays_ = 0;
    uint64_t timeListener_ = 0;
    bool soundWas_ = true;
};
