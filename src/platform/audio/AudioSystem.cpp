/*
 * Opens the default sound device with one context and makes itself reachable through current().
 * The backend stays Silent until device and context both work, so every early return in the
 * constructor leaves a usable silent system. Clips and sources ask current() each time and compare
 * serials, which lets them outlast a change of system.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/SoundLibraryLog.h"

#include "platform/base/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace wd {

namespace {
AudioSystem* gCurrent = nullptr;
// Shared by all systems in the process, so the warning comes once even if several fail to open a
// device.
bool gWarnedSilent = false;
// Counts opened devices across all systems. The first gets 1; a silent system keeps 0.
uint64_t gSerial = 0;
} // namespace

AudioSystem* AudioSystem::current() { return gCurrent; }

AudioSystem::AudioSystem(bool forceSilent) {
    // Set before the silent returns, so a silent system is found too. The newest system takes
    // over.
    gCurrent = this;
    const char* env = std::getenv("WRECKDOLL_AUDIO");
    if (forceSilent || (env && std::strcmp(env, "silent") == 0)) return;
    SoundLibraryLog::route();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        const std::string details =
            *SoundLibraryLog::openAlLogFile() ? std::string(" (details in ") + SoundLibraryLog::openAlLogFile() + ")" : "";
        if (!gWarnedSilent) Log::warning("Audio: no sound device could be opened; the game runs without sound" + details);
        gWarnedSilent = true;
        return;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (!gWarnedSilent) Log::warning("Audio: the sound device could not be started; the game runs without sound");
        gWarnedSilent = true;
        return;
    }
    device_ = device;
    context_ = context;
    backend_ = Backend::OpenAL;
    serial_ = ++gSerial;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "";
    Log::info("Audio: OpenAL device " + deviceName_);
}

AudioSystem::~AudioSystem() {
    // A newer system may already have taken over, and its pointer must survive this one's end.
    if (gCurrent == this) gCurrent = nullptr;
    if (context_) {
        // The order matters: a context must not be current when destroyed, and must be gone before
        // its device closes.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void AudioSystem::setMasterVolume(float volume) {
    // Kept on the silent backend too, so masterVolume() answers the clamped setting either way.
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (backend_ == Backend::OpenAL) alListenerf(AL_GAIN, masterVolume_);
}

} // namespace wd
