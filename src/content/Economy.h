#pragma once
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>

namespace content {

// The built-in economy in one table (assets/data/economy.json), so the game's pacing is tuned in
// one place: each level's price and mean score, and each item's price, the runs that unlock it by
// play and its coin bonus. Level and item files carry none of these; the catalogue merges an
// entry's row into its file as it reads it, so everything built from the file sees the table.
class Economy {
public:
    // The kinds of the table and the numbers a row of each may hold.
    static const std::map<std::string, std::set<std::string>>& columns();

    // Reads and checks the table; ContentError names the file and the row.
    static Economy load(const std::string& path);

    // `entry` (a level's or an item's file, or one prop of the prop list, read as JSON) with the
    // numbers of its row in `kind` added; ContentError when it has no row or sets a number itself.
    nlohmann::json priced(const std::string& kind, nlohmann::json entry, const std::string& what);

    // ContentError for a row that named nothing the catalogue read.
    void checkEveryRowUsed() const;

private:
    std::string path_;
    std::map<std::string, std::map<std::string, nlohmann::json>> rows_; // kind -> name -> numbers
    std::set<std::pair<std::string, std::string>> used_;
};

} // namespace content
