#pragma once
#include "platform/core/EngineSystem.h"

#include <cstdint>
#include <string>

namespace wd {

// Sound output. Opens the default OpenAL Soft device; when none opens (no sound hardware, CI) it
// says so once in the log and runs silent: sources still play, loop, report is-playing and end
// on time, so game logic and tests behave the same everywhere. WRECKDOLL_AUDIO=silent forces the
// silent backend.
class AudioSystem : public EngineSystem {
public:
    enum class Backend { OpenAL, Silent };

    explicit AudioSystem(bool forceSilent = false);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    Backend backend() const { return backend_; }
    bool silent() const { return backend_ == Backend::Silent; }
    const std::string& deviceName() const { return deviceName_; }

    // Scales every source (the game's sound setting).
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    // Changes with every device opened, so buffers made for an older device are remade.
    uint64_t deviceSerial() const { return serial_; }

    static AudioSystem* current();

private:
    Backend backend_ = Backend::Silent;
    std::string deviceName_;
    float masterVolume_ = 1.0f;
    void* device_ = nullptr;
    void* context_ = nullptr;
    uint64_t serial_ = 0;
};

} // namespace wd
