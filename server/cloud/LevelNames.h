#pragma once
#include <optional>
#include <string>
#include <vector>

namespace wd::cloud {

// The names of the game's built-in levels, the only boards besides online levels that take
// scores. Read as data from the game's catalogue ("levels": level files, each with "levelName"),
// so the server needs none of the game's code.
struct LevelNames {
    // $WRECKDOLL_ASSETS/data/catalogue.json, else the catalogue of the source tree built from.
    static std::string defaultCatalogue();
    // Nothing, with `error`, when the catalogue or a level file it lists cannot be read.
    static std::optional<std::vector<std::string>> read(const std::string& cataloguePath, std::string* error);
};

} // namespace wd::cloud
