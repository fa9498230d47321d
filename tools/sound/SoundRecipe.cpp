/*
 * Turns JSON recipes into SoundRecipe values, measures sample levels, and moves samples to and
 * from sound files through libsndfile. Parsing checks the top-level fields only: layers stay raw
 * JSON, and their contents are checked when renderRecipe() walks them. Loading and parsing throw
 * on a bad recipe, while the sound-file functions return false and fill in a message if given
 * somewhere to put it.
 */
#include "SoundRecipe.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

SoundRecipe SoundRecipe::parse(const nlohmann::json& j, const std::string& name) {
    if (!j.is_object()) throw RecipeError(name + ": a recipe is a JSON object");
    SoundRecipe r;
    r.name = name;
    // A missing key gives the fallback, but a key of another type is refused rather than quietly
    // replaced.
    auto number = [&](const char* key, double fallback) {
        if (!j.contains(key)) return fallback;
        if (!j[key].is_number()) throw RecipeError(name + ": \"" + key + "\" must be a number");
        return j[key].get<double>();
    };
    r.kind = j.value("kind", std::string("effect"));
    r.length = number("length", 1);
    r.peak = number("peak", -3);
    r.loop = j.value("loop", false);
    // The seed passes through a double, so whole numbers are exact up to 2^53.
    r.seed = uint64_t(number("seed", 1));
    if (r.length <= 0 || r.length > 30) throw RecipeError(name + ": \"length\" must be within (0, 30] seconds");
    if (r.peak > 0 || r.peak < -40) throw RecipeError(name + ": \"peak\" must be within [-40, 0] dBFS");
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
        throw RecipeError(name + ": \"layers\" must be a non-empty array");
    r.layers = j["layers"];
    return r;
}

SoundRecipe SoundRecipe::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw RecipeError(path + ": cannot be read");
    nlohmann::json j;
    try {
        in >> j;
    } catch (const nlohmann::json::exception& e) {
        throw RecipeError(path + ": " + e.what());
    }
    return parse(j, std::filesystem::path(path).stem().string());
}

// Measured against a full scale of 1.0: a largest magnitude of 0.5 gives about -6 dB.
double peakDb(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak > 0 ? 20 * std::log10(double(peak)) : -std::numeric_limits<double>::infinity();
}

double rmsDb(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += double(s) * double(s);
    if (samples.empty() || sum <= 0) return -std::numeric_limits<double>::infinity();
    return 10 * std::log10(sum / double(samples.size()));
}

bool writeOgg(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string* error) {
    const std::string temporary = path + ".tmp";
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(temporary.c_str(), SFM_WRITE, &info);
    if (!file) {
        if (error) *error = temporary + ": " + sf_strerror(nullptr);
        return false;
    }
    double quality = 0.35; // small files; these are short effects and simple music
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    const sf_count_t written = sf_writef_float(file, samples.data(), sf_count_t(samples.size()));
    sf_close(file);
    // On a short write the temporary is removed and the file already at path, if there is one,
    // stays as it was.
    if (written != sf_count_t(samples.size())) {
        if (error) *error = temporary + ": short write";
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        if (error) *error = path + ": " + ec.message();
        return false;
    }
    return true;
}

bool readSound(const std::string& path, std::vector<float>& samples, std::string* error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        if (error) *error = path + ": " + sf_strerror(nullptr);
        return false;
    }
    std::vector<float> all(size_t(info.frames) * size_t(std::max(1, info.channels)));
    const sf_count_t got = sf_readf_float(file, all.data(), info.frames);
    sf_close(file);
    samples.clear();
    // Frames are interleaved, so stepping by the channel count picks the first channel: entries 0,
    // 2, 4 of a stereo file. Only the frames really read are copied, which may be fewer than the
    // header promised.
    for (sf_count_t i = 0; i < got; ++i) samples.push_back(all[size_t(i) * size_t(info.channels)]);
    return true;
}
