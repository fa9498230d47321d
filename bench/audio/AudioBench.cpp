// 32 sounds playing at once whose pitch changes every frame (slow motion bending them), against
// the same frame with none, through OpenAL Soft. Without sound hardware the bench asks OpenAL
// Soft for its null output, which runs the whole mixer without a device.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace wd;

namespace {

struct AudioScene {
    Engine engine;
    AudioSystem* audio;
    std::vector<AudioSource*> sources;
    std::shared_ptr<AudioClip> clip = AudioClip::tone(110, 2.0f);
    double frame = 0;

    AudioScene() {
        if (!std::getenv("ALSOFT_DRIVERS")) setenv("ALSOFT_DRIVERS", "null", 0);
        audio = &engine.emplaceSystem<AudioSystem>();
        for (int i = 0; i < 32; ++i) {
            auto* s = GameObject::create("Voice")->addComponent<AudioSource>();
            s->clip = clip;
            s->loop = true;
            sources.push_back(s);
        }
        engine.runFrame(1.0 / 60.0);
    }
    void playAll(bool on) {
        for (AudioSource* s : sources) {
            if (on && !s->isPlaying()) s->play();
            if (!on) s->stop();
        }
    }
};

AudioScene& scene() {
    static auto* s = new AudioScene();
    return *s;
}

void BM_FrameWithoutSounds(benchmark::State& state) {
    AudioScene& s = scene();
    s.playAll(false);
    for (auto _ : state) s.engine.runFrame(1.0 / 60.0);
    state.SetLabel(s.audio->silent() ? "silent backend" : "OpenAL " + s.audio->deviceName());
}

void BM_Frame32SoundsChangingPitch(benchmark::State& state) {
    AudioScene& s = scene();
    s.playAll(true);
    for (auto _ : state) {
        s.frame += 1;
        const float pitch = 0.75f + 0.25f * std::sin(float(s.frame) * 0.1f);
        for (AudioSource* source : s.sources) source->pitch = pitch;
        s.engine.runFrame(1.0 / 60.0);
    }
    state.SetLabel(s.audio->silent() ? "silent backend" : "OpenAL " + s.audio->deviceName());
}

} // namespace

BENCHMARK(BM_FrameWithoutSounds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame32SoundsChangingPitch)->Unit(benchmark::kMicrosecond);
