/*
 * Decodes sounds with libsndfile and hands their samples to OpenAL. The two loaders, from a path
 * and from memory, each open a handle and meet in readAll, which checks the format, reads the
 * frames and closes the handle. Clips are constructed in fromSamples alone. The OpenAL buffer is
 * made on demand and stored with the serial of its device, so a buffer from an earlier device is
 * neither played nor deleted.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioSystem.h"

#include <AL/al.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>

namespace wd {

namespace {

// The limit counts frames, 28,800,000 of them, so the time it allows depends on the sample rate:
// ten minutes at 48000 Hz, five at 96000 Hz.
constexpr sf_count_t kMaxFrames = sf_count_t(48000) * 60 * 10; // ten minutes

// Does not own the bytes: they must stay alive until the SNDFILE reading through this is closed.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t pos = 0;
};

sf_count_t vLength(void* user) { return sf_count_t(static_cast<MemoryFile*>(user)->bytes.size()); }
// Going to the very end is allowed, going past it is not. In 100 bytes, SEEK_END with -10 moves to
// 90, while +1 answers -1 and leaves the position as it was.
sf_count_t vSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : sf_count_t(f->bytes.size());
    sf_count_t next = base + offset;
    if (next < 0 || next > sf_count_t(f->bytes.size())) return -1;
    f->pos = next;
    return f->pos;
}
sf_count_t vRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t left = sf_count_t(f->bytes.size()) - f->pos;
    // Near the end this gives a short read, and 0 at the end itself. vSeek keeps pos within the
    // bytes, so `left` is not negative.
    sf_count_t n = std::min(count, left);
    if (n > 0) std::memcpy(ptr, f->bytes.data() + f->pos, size_t(n));
    f->pos += n;
    return n;
}
sf_count_t vWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t vTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

// Takes over `file` and closes it on both ways out, so the caller must not use it afterwards.
std::shared_ptr<AudioClip> readAll(SNDFILE* file, const SF_INFO& info, const std::string& name, std::string* error,
                                   std::shared_ptr<AudioClip> (*make)(std::vector<int16_t>, int, int, std::string)) {
    if (info.channels < 1 || info.channels > 2 || info.samplerate < 1000 || info.samplerate > 192000 ||
        info.frames > kMaxFrames) {
        if (error) *error = name + ": unsupported sound (mono or stereo, up to ten minutes)";
        sf_close(file);
        return nullptr;
    }
    std::vector<int16_t> samples(size_t(info.frames) * size_t(info.channels));
    sf_count_t got = sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    // Keeps only what was decoded when a file holds less than its header promises: 600 stereo
    // frames read out of 1000 leave 1200 samples. If none could be read, the clip is empty rather
    // than an error.
    samples.resize(size_t(std::max<sf_count_t>(0, got)) * size_t(info.channels));
    return make(std::move(samples), info.channels, info.samplerate, name);
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::vector<int16_t> samples, int channels, int sampleRate, std::string name) {
    if (channels < 1 || channels > 2 || sampleRate <= 0) return nullptr;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(samples), channels, sampleRate, std::move(name)));
}

std::shared_ptr<AudioClip> AudioClip::tone(float frequency, float seconds, int sampleRate, float amplitude) {
    size_t n = size_t(std::max(0.0f, seconds) * float(sampleRate));
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / float(sampleRate);
        // The factor 50 makes each ramp 0.02 seconds long: at t = 0.01 the fade is 0.5. A tone
        // shorter than 0.04 seconds does not reach its full amplitude.
        float fade = std::min(1.0f, std::min(t, seconds - t) * 50.0f); // no clicks at the ends
        s[i] = int16_t(std::sin(2.0f * 3.14159265f * frequency * t) * amplitude * fade * 32767.0f);
    }
    return fromSamples(std::move(s), 1, sampleRate, "tone");
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& path, std::string* error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // There is no handle after a failed open, so null asks libsndfile for the error of that
        // open.
        if (error) *error = path + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    return readAll(file, info, path, error, &AudioClip::fromSamples);
}

std::shared_ptr<AudioClip> AudioClip::fromBytes(std::string_view bytes, const std::string& name, std::string* error) {
    SF_VIRTUAL_IO io{vLength, vSeek, vRead, vWrite, vTell};
    // The handle points at this local, which works because readAll decodes everything and closes
    // the handle before this method returns.
    MemoryFile memory{bytes};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) {
        if (error) *error = name + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    return readAll(file, info, name, error, &AudioClip::fromSamples);
}

AudioClip::~AudioClip() {
    AudioSystem* system = AudioSystem::current();
    // A buffer name means something only on the device that made it. After a device change the
    // same number could belong to another clip's buffer, so it is left alone.
    if (buffer_ && system && !system->silent() && system->deviceSerial() == bufferDevice_) alDeleteBuffers(1, &buffer_);
}

unsigned AudioClip::alBuffer() const {
    AudioSystem* system = AudioSystem::current();
    if (!system || system->silent()) return 0;
    if (buffer_ && bufferDevice_ == system->deviceSerial()) return buffer_;
    ALuint b = 0;
    alGenBuffers(1, &b);
    // Nothing is stored on failure, so the next call tries again.
    if (alGetError() != AL_NO_ERROR) return 0;
    // The size is in bytes over all channels: 1000 stereo frames are 2000 samples and 4000 bytes.
    alBufferData(b, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples_.data(),
                 ALsizei(samples_.size() * sizeof(int16_t)), sampleRate_);
    buffer_ = b;
    bufferDevice_ = system->deviceSerial();
    return buffer_;
}

} // namespace wd
