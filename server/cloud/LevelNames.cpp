/*
 * Turns a catalogue file into a list of level names by opening the level files it lists, in
 * catalogue order. The result is all or nothing: the first unreadable entry ends the read with a
 * message.
 */
#include "server/cloud/LevelNames.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace wd::cloud {

namespace {
std::optional<nlohmann::json> readJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    // With exceptions off, bad JSON comes back as a discarded value; insisting on an object lets
    // callers index by key without a type error.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}
} // namespace

std::string LevelNames::defaultCatalogue() {
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("WRECKDOLL_ASSETS"); env && *env) return std::string(env) + "/data/catalogue.json";
    return std::string(WD_SERVER_ASSETS_DIR) + "/data/catalogue.json";
}

std::optional<std::vector<std::string>> LevelNames::read(const std::string& cataloguePath, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<std::string>> {
        if (error) *error = why;
        return std::nullopt;
    };
    auto catalogue = readJson(cataloguePath);
    // Indexing a missing key adds a null, which is not an array, so absent and wrongly typed fail
    // alike; an empty array passes and gives no names.
    if (!catalogue || !(*catalogue)["levels"].is_array())
        return fail("cannot read the level catalogue " + cataloguePath + " (set it with --levels FILE)");
    std::filesystem::path folder = std::filesystem::path(cataloguePath).parent_path();
    std::vector<std::string> names;
    for (const auto& entry : (*catalogue)["levels"]) {
        if (!entry.is_string()) return fail("the level catalogue " + cataloguePath + " lists a level that is not a file name");
        auto level = readJson(folder / entry.get<std::string>());
        if (!level || !(*level)["levelName"].is_string())
            return fail("cannot read the level name of " + (folder / entry.get<std::string>()).string());
        names.push_back((*level)["levelName"].get<std::string>());
    }
    return names;
}

} // namespace wd::cloud
