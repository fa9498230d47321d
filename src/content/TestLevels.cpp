/*
 * Finds the JSON levels in the test level folder and loads one by its file name without the
 * extension. Loading goes through the listing first, so a name is turned into a path only after it
 * has matched a file found there.
 */
#include "content/TestLevels.h"

#include "content/JsonFile.h"
#include "content/LevelBuilder.h"

#include <algorithm>
#include <filesystem>

namespace content {
namespace {
std::filesystem::path folder(const std::string& assets) { return std::filesystem::path(assets) / "data" / "test-levels"; }
} // namespace

std::vector<std::string> testLevelNames(const std::string& assets) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that can't be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder(assets), ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting keeps the list and the error text below stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<LevelTemplate> loadTestLevel(const std::string& assets, const std::string& name) {
    // Only a name from the folder's own list: never a path of the caller's choosing.
    const std::vector<std::string> names = testLevelNames(assets);
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        std::string known;
        for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
        throw ContentError("no test level named \"" + name + "\" (there are: " + known + ")");
    }
    return loadLevelTemplate((folder(assets) / (name + ".json")).string());
}

} // namespace content
