/*
 * Checks loading of sound clips and playback through an audio source, on the silent backend and on
 * OpenAL Soft's null output. Clips come from small files written with libsndfile or from generated
 * tones. On the silent backend time passes only as the headless driver steps frames, so the ends
 * of clips can be worked out exactly from the frame count. The tests that open a device choose
 * OpenAL's driver through an environment variable, which must be set before the audio system is
 * made, and they skip when the machine does not give the backend they need.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>

using namespace wd;

namespace {

// Writes a mono 16-bit sound file of `seconds` in the given format with libsndfile.
bool writeSound(const std::string& path, int format, float seconds, int rate = 22050) {
    // For writing, libsndfile needs the rate, channels and format filled in; the other fields stay
    // zero.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    std::vector<short> s(size_t(seconds * float(rate)));
    // A sawtooth from 0 to 49 * 300 = 14700, well inside 16 bits. It repeats every 50 samples,
    // which is 441 Hz at the default rate.
    for (size_t i = 0; i < s.size(); ++i) s[i] = short((i % 50) * 300);
    // This call counts frames, not samples; with one channel the two are the same.
    sf_writef_short(f, s.data(), sf_count_t(s.size()));
    // Closing completes the file, so it must come before anyone loads it.
    sf_close(f);
    return true;
}

// Members are built in this order and destroyed in reverse: the engine comes first, then its audio
// system, and the source last. Each step of `frames` is 0.05 s.
struct SilentAudio {
    Engine engine;
    AudioSystem& audio = engine.emplaceSystem<AudioSystem>(true);
    HeadlessDriver frames{engine, 0.05};
    AudioSource* source = GameObject::create("Speaker")->addComponent<AudioSource>();
};

} // namespace

TEST(Audio, ClipsLoadFromWavAndOggAndBadFilesSayWhy) {
    wdtest::TempDir dir;
    ASSERT_TRUE(writeSound(dir.file("hit.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.5f));
    ASSERT_TRUE(writeSound(dir.file("hit.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.5f));
    std::string error;
    auto wav = AudioClip::load(dir.file("hit.wav"), &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->channels(), 1);
    EXPECT_EQ(wav->sampleRate(), 22050);
    EXPECT_NEAR(wav->length(), 0.5f, 1e-3);
    auto ogg = AudioClip::load(dir.file("hit.ogg"), &error);
    ASSERT_TRUE(ogg) << error;
    // Looser than for the WAV, since Vorbis is a lossy format.
    EXPECT_NEAR(ogg->length(), 0.5f, 0.01f);
    EXPECT_FALSE(AudioClip::load(dir.file("missing.wav"), &error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos);
    // Begins like a WAV file but holds no valid header, so the content must be refused, not just
    // the file name.
    EXPECT_FALSE(AudioClip::fromBytes("RIFF and then nonsense", "broken.wav", &error));
    EXPECT_FALSE(error.empty());
}

TEST(Audio, SilentBackendPlaysStopsLoopsAndEndsOnTime) {
    SilentAudio a;
    EXPECT_TRUE(a.audio.silent());
    a.source->clip = AudioClip::tone(440, 0.5f);
    EXPECT_FALSE(a.source->isPlaying());
    a.source->play();
    EXPECT_TRUE(a.source->isPlaying());
    a.frames.step(8); // 0.4 s
    EXPECT_TRUE(a.source->isPlaying());
    // Twelve steps in all make 0.6 s, past the clip's 0.5 s.
    a.frames.step(4);
    EXPECT_FALSE(a.source->isPlaying());
    // Twice the pitch plays twice as fast.
    a.source->pitch = 2;
    a.source->play();
    // At double pitch the 0.5 s clip lasts 0.25 s, and six steps are 0.3 s.
    a.frames.step(6);
    EXPECT_FALSE(a.source->isPlaying());
    // Looping keeps playing until stopped.
    a.source->pitch = 1;
    a.source->loop = true;
    a.source->play();
    // 40 steps are 2 s, four times the clip's length, so the position must have wrapped to stay
    // below 0.5 s.
    a.frames.step(40);
    EXPECT_TRUE(a.source->isPlaying());
    EXPECT_LT(a.source->time(), 0.5f);
    a.source->stop();
    EXPECT_FALSE(a.source->isPlaying());
    // A one-shot plays beside the main clip and does not count as it.
    a.source->playOneShot(AudioClip::tone(220, 0.2f), 0.5f);
    EXPECT_FALSE(a.source->isPlaying());
    // Disabling the object stops it.
    a.source->play();
    a.source->gameObject().setActive(false);
    EXPECT_FALSE(a.source->isPlaying());
}

TEST(Audio, NoDeviceMeansSilentAndSaysSoOnce) {
    // OpenAL Soft with no usable output driver: the game runs silent.
    ::setenv("ALSOFT_DRIVERS", "none-such-driver", 1);
    // Capturing starts before the first engine, whose warning is the one to be counted.
    LogCapture log;
    {
        // The scope ends the first engine before the second is made.
        Engine engine;
        auto& audio = engine.emplaceSystem<AudioSystem>();
        if (!audio.silent()) GTEST_SKIP() << "an audio device opened: " << audio.deviceName();
        AudioSource* s = GameObject::create("Speaker")->addComponent<AudioSource>();
        s->clip = AudioClip::tone(440, 0.1f);
        s->play();
        // Without a device a source still counts as playing, so game code that waits for a sound
        // behaves the same.
        EXPECT_TRUE(s->isPlaying());
    }
    {
        Engine engine;
        engine.emplaceSystem<AudioSystem>();
    }
    int warnings = 0;
    // Adds 1 for each line that holds the phrase.
    for (const std::string& line : log.lines()) warnings += line.find("no sound device") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "the first engine says it runs silent, the second says nothing more";
    ::unsetenv("ALSOFT_DRIVERS");
}

TEST(Audio, OpenALNullDevicePlaysRealSources) {
    // OpenAL Soft's null output mixes without sound hardware: the real backend, everywhere.
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    Engine engine;
    // The device is opened here, while the variable is set; after that the variable can go, so
    // later tests do not inherit it.
    auto& audio = engine.emplaceSystem<AudioSystem>();
    ::unsetenv("ALSOFT_DRIVERS");
    if (audio.silent()) GTEST_SKIP() << "OpenAL Soft's null backend is not available";
    HeadlessDriver frames(engine);
    AudioSource* s = GameObject::create("Speaker")->addComponent<AudioSource>();
    // Two seconds long, so it cannot run out during the single frame below and only stop() can end
    // it.
    s->clip = AudioClip::tone(440, 2.0f);
    s->volume = 0.5f;
    s->play();
    EXPECT_TRUE(s->isPlaying());
    frames.step();
    EXPECT_TRUE(s->isPlaying());
    s->stop();
    EXPECT_FALSE(s->isPlaying());
}
