#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A sound clip described by a short JSON recipe: its length, the peak level it is normalised to,
// and layers of noise, tones, a formant voice and simple music (chords, bass, arpeggio, melody,
// drums) that are mixed into one mono track.
struct SoundRecipe {
    std::string name;  // the file name without its extension
    std::string kind;  // the game's volume group ("voice", "hit", "engine", "music"...)
    double length = 1; // seconds
    double peak = -3;  // dBFS after normalisation
    bool loop = false; // the end runs seamlessly into the start
    uint64_t seed = 1;
    nlohmann::json layers; // array

    static constexpr int kSampleRate = 22050;

    // Parses a recipe; throws RecipeError with the field at fault.
    static SoundRecipe parse(const nlohmann::json& j, const std::string& name);
    static SoundRecipe load(const std::string& path);
};

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Renders a recipe into samples in [-1, 1] at SoundRecipe::kSampleRate, normalised to its peak.
std::vector<float> renderRecipe(const SoundRecipe& recipe);

// Writes mono OGG Vorbis (through a temporary file renamed into place); false with `error` set.
bool writeOgg(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string* error);

// Reads a sound file into float samples (the first channel).
bool readSound(const std::string& path, std::vector<float>& samples, std::string* error);

// Peak and RMS levels of samples in dBFS (−inf for silence).
double peakDb(const std::vector<float>& samples);
double rmsDb(const std::vector<float>& samples);
