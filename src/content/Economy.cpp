/*
 * Checks the price table and hands its numbers out to the entries they belong to. load validates
 * everything into rows by kind and name, priced merges one row into an entry and marks it used,
 * and checkEveryRowUsed reports rows never asked for. That last call belongs after all entries
 * have been priced, or it rejects rows still waiting their turn.
 */
#include "content/Economy.h"

#include "content/JsonFile.h"

namespace content {

// Serves both ways: load accepts only these numbers in a row, and priced forbids the same ones in
// an entry's own file.
const std::map<std::string, std::set<std::string>>& Economy::columns() {
    static const std::map<std::string, std::set<std::string>> c = {
        {"levels", {"price", "meanScore"}},
        {"vehicles", {"price", "playTime", "bonusCoinEarn"}},
        {"dolls", {"price", "playTime", "bonusCoinEarn"}},
        {"kits", {"price", "playTime", "bonusCoinEarn"}},
        {"props", {"price"}},
    };
    return c;
}

namespace {
const char* nameKey(const std::string& kind) { return kind == "levels" ? "levelName" : "itemName"; }
} // namespace

Economy Economy::load(const std::string& path) {
    const nlohmann::json j = readJsonFile(path);
    JsonDocumentScope scope(path, j);
    Economy e;
    e.path_ = path;
    for (const auto& [kind, allowed] : columns()) {
        for (const auto& row : entries(j, kind.c_str())) {
            const std::string name = text(row, "name", path);
            nlohmann::json numbers = nlohmann::json::object();
            for (const auto& [key, value] : row.items()) {
                if (key == "name") continue;
                if (!allowed.contains(key))
                    throw memberError(row, key.c_str(), path, "is not a number the " + kind + " keep here");
                // Called for its type check and the sign test; the JSON value itself is stored, so
                // an integer stays an integer.
                const float n = number(row, key.c_str(), path);
                if (n < 0) throw memberError(row, key.c_str(), path, "must not be negative");
                numbers[key] = value;
            }
            // Names must be unique within a kind, but two kinds may share one.
            if (!e.rows_[kind].emplace(name, std::move(numbers)).second)
                throw memberError(row, "name", path, "names a row given already");
        }
    }
    for (const auto& [key, value] : j.items())
        if (key != "comment" && !columns().contains(key)) throw memberError(j, key.c_str(), path, "is not a kind of the table");
    return e;
}

nlohmann::json Economy::priced(const std::string& kind, nlohmann::json entry, const std::string& what) {
    const std::string name = text(entry, nameKey(kind), what);
    // A kind without rows yields an empty map here, so the lookup ends in the error below.
    const auto& rows = rows_[kind];
    const auto row = rows.find(name);
    if (row == rows.end()) throw ContentError(what + ": " + name + " has no row in the " + kind + " of " + path_);
    for (const std::string& key : columns().at(kind))
        if (entry.contains(key))
            throw memberError(entry, key.c_str(), what, "is kept in " + path_ + ", so the prices stay in one place");
    // A number the row omits stays absent, leaving the default to whoever reads the entry.
    for (const auto& [key, value] : row->second.items()) entry[key] = value;
    used_.insert({kind, name});
    return entry;
}

void Economy::checkEveryRowUsed() const {
    for (const auto& [kind, rows] : rows_)
        for (const auto& [name, numbers] : rows)
            if (!used_.contains({kind, name})) throw ContentError(path_ + ": the " + kind + " have no " + name);
}

} // namespace content
