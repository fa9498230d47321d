/*
 * Plays one main voice and any number of one-shots, each through its own OpenAL source when a
 * device is there. Every voice also counts its position in update, and that clock decides when it
 * ends if it has no source. start and halt create and release the sources, push copies the public
 * settings to them, and update must run each frame to apply changes and clear away finished
 * voices.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

namespace wd {

namespace {
bool openal() {
    AudioSystem* s = AudioSystem::current();
    return s && !s->silent();
}
} // namespace

void AudioSource::awake() {
    if (playOnAwake && clip) play();
}

void AudioSource::push(Voice& v) const {
    if (!v.source || !openal()) return;
    alSourcef(v.source, AL_GAIN, mute ? 0.0f : std::max(0.0f, volume * v.volumeScale));
    // OpenAL needs a positive pitch, so zero and negative values play at 0.01.
    alSourcef(v.source, AL_PITCH, std::clamp(pitch, 0.01f, 4.0f));
    alSourcei(v.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::start(Voice& v) {
    halt(v);
    if (!v.clip) return;
    v.position = 0;
    // Marked as playing before any OpenAL call, so each early return below leaves a voice without
    // a source that still runs and ends by its position.
    v.playing = true;
    if (!openal()) return;
    ALuint buffer = v.clip->alBuffer();
    if (!buffer) return;
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return;
    v.source = s;
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE); // a side-view game: sounds are not placed in space
    alSourcei(s, AL_BUFFER, ALint(buffer));
    push(v);
    alSourcePlay(s);
}

void AudioSource::halt(Voice& v) {
    if (v.source && openal()) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    v.source = 0;
    v.playing = false;
    v.position = 0;
}

// With a source OpenAL's state decides; without one a two-second clip ends once its position
// reaches 2.0, and a looping one goes on until halted.
bool AudioSource::voicePlaying(const Voice& v) const {
    if (!v.playing || !v.clip) return false;
    if (v.source && openal()) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_PAUSED;
    }
    return v.loop || v.position < double(v.clip->length());
}

void AudioSource::play() {
    main_.clip = clip;
    main_.loop = loop;
    main_.volumeScale = 1;
    start(main_);
}

void AudioSource::stop() {
    halt(main_);
    for (Voice& v : oneShots_) halt(v);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const { return voicePlaying(main_); }

float AudioSource::time() const {
    if (!main_.playing || !main_.clip) return 0;
    if (main_.source && openal()) {
        ALfloat seconds = 0;
        alGetSourcef(main_.source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    double len = main_.clip->length();
    // At position 5 a looping two-second clip answers 1.0 and one that does not loop answers 2.0.
    // The len > 0 test keeps an empty clip out of fmod, where a zero divisor gives NaN.
    return float(main_.loop && len > 0 ? std::fmod(main_.position, len) : std::min(main_.position, len));
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    if (!shot) return;
    Voice v;
    v.clip = std::move(shot);
    v.volumeScale = volumeScale;
    start(v);
    oneShots_.push_back(std::move(v));
}

void AudioSource::update() {
    // Position is counted in clip seconds: 0.1 real seconds at pitch 0.5 add 0.05. A negative
    // pitch adds nothing.
    const double dt = double(Time::unscaledDeltaTime()) * double(std::max(0.0f, pitch));
    main_.loop = loop;
    if (main_.playing) {
        main_.position += dt;
        push(main_);
        if (!voicePlaying(main_)) halt(main_);
    }
    for (Voice& v : oneShots_) {
        v.position += dt;
        push(v);
        if (!voicePlaying(v)) halt(v);
    }
    // A Voice does not release its source when destroyed, so halt has to come before the erase. It
    // also clears `playing`, which is what selects the voices to drop.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return !v.playing; }),
                    oneShots_.end());
}

void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

} // namespace wd
