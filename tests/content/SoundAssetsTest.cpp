// Every clip in assets/sounds decodes as the game reads it and is what its recipe asks: mono,
// 22.05 kHz, the recipe's length and peak level, and the level its recipe renders to now (so a
// recipe edited without rendering again is caught).
#include "SoundRecipe.h"
#include "content/Catalogue.h"
#include "content/ContentPaths.h"
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// Dividing by 32768 maps the 16-bit samples to the range from -1 up to just under 1: -32768
// becomes -1 and 16384 becomes 0.5. Both level measurements below work on this scale, the same one
// that rendered recipes are compared on.
std::vector<float> floats(const wd::AudioClip& clip) {
    std::vector<float> out;
    for (int16_t s : clip.samples()) out.push_back(float(s) / 32768.0f);
    return out;
}

// The names come from the recipes, not from the clips, so an .ogg file without a recipe goes
// unnoticed here, while a recipe without its clip fails when the clip is loaded.
std::set<std::string> recipeNames() {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(content::assetsDir() + "/sounds"))
        if (e.path().extension() == ".json") names.insert(e.path().stem().string());
    return names;
}

} // namespace

TEST(SoundAssets, EachClipDecodesWithItsRecipesLengthAndLevels) {
    const std::string folder = content::assetsDir() + "/sounds";
    const std::set<std::string> names = recipeNames();
    // Without a lower limit, an empty folder would let the loop below pass without checking a
    // single clip.
    ASSERT_GE(names.size(), 20u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const SoundRecipe recipe = SoundRecipe::load(folder + "/" + name + ".json");
        std::string error;
        auto clip = wd::AudioClip::load(folder + "/" + name + ".ogg", &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->sampleRate(), SoundRecipe::kSampleRate);
        EXPECT_NEAR(clip->length(), recipe.length, 0.01);
        EXPECT_LE(fs::file_size(folder + "/" + name + ".ogg"), 64u * 1024u) << "clips stay small";
        const std::vector<float> decoded = floats(*clip);
        EXPECT_NEAR(peakDb(decoded), recipe.peak, 1.0) << "the peak the recipe asks";
        // The recipe is rendered afresh and compared by its overall level, not sample by sample,
        // because lossy coding changes the individual samples even when the file is up to date.
        const std::vector<float> rendered = renderRecipe(recipe);
        // The tool evens out what lossy coding does to the peak (a few dB at most for noise).
        EXPECT_NEAR(rmsDb(decoded), rmsDb(rendered), 3.0) << "the file is what the recipe renders";
        // The limit moves with the recipe: one that asks for a peak of -3 dB needs an RMS level
        // above -33 dB.
        EXPECT_GT(rmsDb(decoded), recipe.peak - 30) << "not silence";
    }
}

// Only recipe names are searched. The test above loads a clip for each recipe, so the two together
// show that a sound named here can be played. The names are listed by hand, so a new sound in the
// game has to be added to the list; background music is taken from the catalogue.
TEST(SoundAssets, EverySoundTheGameNamesHasAClip) {
    std::set<std::string> used = {
        // the doll, the revival, coins
        "scream", "ouch", "hit", "bonebreak", "thunder", "coin", "coin_land",
        // vehicles and kits
        "engine_car", "engine_rocket", "engine_ufo", "vehicle_hit", "vehicle_crash", "cannon", "engine_bike", "engine_bicycle",
        "engine_bulldozer", "engine_cart", "engine_bed", "engine_chair", "engine_skate", "firework", "boing",
        // hazards
        "explosion", "arrow_shot", "arrow_hit", "saw", "bounce", "whoosh", "steam", "speedup", "punch", "piston", "brick",
        // menu music
        "music_menu"};
    // The loop holds a reference to a member of a temporary catalogue, which keeps the whole
    // catalogue alive until the loop ends. Before C++23 that would not be so if the list came from
    // a function call on the temporary.
    for (const auto& music : content::loadCatalogue(content::assetsDir()).backgroundMusicSamples) used.insert(music.clip);
    const std::set<std::string> names = recipeNames();
    for (const std::string& name : used) EXPECT_TRUE(names.count(name)) << name;
}

TEST(SoundAssets, RecipesWithFaultsAreRefusedByName) {
    const std::pair<const char*, const char*> bad[] = {
        {R"({"length": 0, "layers": [{"type": "tone"}]})", "length"},
        {R"({"length": 1, "peak": 3, "layers": [{"type": "tone"}]})", "peak"},
        {R"({"length": 1, "layers": []})", "layers"},
        {R"({"length": 1, "layers": [{"type": "kazoo"}]})", "kazoo"},
        {R"({"length": 1, "layers": [{"type": "voice", "vowels": "x"}]})", "vowel"},
        {R"({"length": 1, "layers": [{"type": "music", "chords": ["H"]}]})", "note"},
    };
    for (auto [text, word] : bad) {
        SCOPED_TRACE(text);
        try {
            // Parsing and rendering are tried together, so a fault may be reported at either
            // stage, as long as it is a RecipeError whose message contains the word.
            renderRecipe(SoundRecipe::parse(nlohmann::json::parse(text), "bad"));
            ADD_FAILURE() << "accepted";
        } catch (const RecipeError& e) {
            EXPECT_NE(std::string(e.what()).find(word), std::string::npos) << e.what();
        }
    }
}
