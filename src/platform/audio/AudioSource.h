#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace wd {

// Plays a clip on its object: loop, volume, pitch (also the playback speed), play / stop /
// is-playing, and one-shots that overlap the main clip. Sound follows real time, not the game's
// time scale; slow motion changes pitch only where the game asks for it.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool playOnAwake = false;
    bool mute = false;

    void play();
    void stop();
    bool isPlaying() const;
    // Plays `clip` once beside whatever plays now, at volume × volumeScale.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Seconds into the main clip.
    float time() const;

    void awake() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        unsigned source = 0; // OpenAL source, 0 on the silent backend
        double position = 0; // seconds played (silent backend)
        float volumeScale = 1;
        bool loop = false;
        bool playing = false;
    };
    void start(Voice& voice);
    void halt(Voice& voice);
    void push(Voice& voice) const;
    bool voicePlaying(const Voice& voice) const;

    Voice main_;
    std::vector<Voice> oneShots_;
};

} // namespace wd
