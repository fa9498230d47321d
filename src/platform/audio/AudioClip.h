#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wd {

// A sound in memory as 16-bit samples (interleaved when stereo). Read from WAV or OGG files with
// libsndfile, or made from samples (tests, generated sounds).
class AudioClip {
public:
    static std::shared_ptr<AudioClip> load(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<AudioClip> fromBytes(std::string_view bytes, const std::string& name, std::string* error = nullptr);
    static std::shared_ptr<AudioClip> fromSamples(std::vector<int16_t> samples, int channels, int sampleRate, std::string name);
    // A sine tone (a stand-in sound that needs no file).
    static std::shared_ptr<AudioClip> tone(float frequency, float seconds, int sampleRate = 22050, float amplitude = 0.3f);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    size_t frames() const { return channels_ > 0 ? samples_.size() / size_t(channels_) : 0; }
    float length() const { return sampleRate_ > 0 ? float(frames()) / float(sampleRate_) : 0.0f; }
    const std::vector<int16_t>& samples() const { return samples_; }

    // The OpenAL buffer with these samples (made on first use; 0 without a device).
    unsigned alBuffer() const;

private:
    AudioClip(std::vector<int16_t> samples, int channels, int sampleRate, std::string name)
        : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate), name_(std::move(name)) {}
    std::vector<int16_t> samples_;
    int channels_;
    int sampleRate_;
    std::string name_;
    mutable unsigned buffer_ = 0;
    mutable uint64_t bufferDevice_ = 0;
};

} // namespace wd
