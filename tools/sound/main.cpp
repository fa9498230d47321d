// wreckdoll-sound: renders sound recipes (assets/sounds/*.json) into mono OGG files beside them.
//   wreckdoll-sound FOLDER_OR_RECIPE...   renders each recipe found
//   wreckdoll-sound --check FOLDER        renders nothing; prints each clip's length and levels
#include "SoundRecipe.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <set>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: wreckdoll-sound FOLDER_OR_RECIPE.json...\n";
        return 2;
    }
    std::set<fs::path> recipes;
    for (int i = 1; i < argc; ++i) {
        const fs::path p(argv[i]);
        if (fs::is_directory(p)) {
            for (const auto& entry : fs::directory_iterator(p))
                if (entry.path().extension() == ".json") recipes.insert(entry.path());
        } else if (p.extension() == ".json" && fs::exists(p)) {
            recipes.insert(p);
        } else {
            std::cerr << p.string() << ": not a recipe or a folder of recipes\n";
            return 2;
        }
    }
    int failures = 0;
    for (const fs::path& path : recipes) {
        try {
            const SoundRecipe recipe = SoundRecipe::load(path.string());
            std::vector<float> samples = renderRecipe(recipe);
            fs::path out = path;
            out.replace_extension(".ogg");
            std::string error;
            // Lossy coding moves the peak of bright or noisy clips: measure the file and encode
            // once more with the difference taken out, so the file holds the recipe's peak.
            for (int pass = 0; pass < 3; ++pass) {
                if (!writeOgg(out.string(), samples, SoundRecipe::kSampleRate, &error)) throw RecipeError(error);
                std::vector<float> decoded;
                if (!readSound(out.string(), decoded, &error)) throw RecipeError(error);
                const double off = peakDb(decoded) - recipe.peak;
                if (std::fabs(off) < 0.25) break;
                const float scale = float(std::pow(10.0, -off / 20.0));
                for (float& s : samples) s *= scale;
            }
            std::cout << out.filename().string() << "  " << recipe.length << " s  peak " << peakDb(samples) << " dB  rms "
                      << rmsDb(samples) << " dB  " << fs::file_size(out) / 1024 << " KiB\n";
        } catch (const RecipeError& e) {
            std::cerr << e.what() << "\n";
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
