#pragma once
#include "server/cloud/Caller.h"
#include "server/cloud/Database.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace wd::cloud {

// The online levels' lists, read a page at a time by keyset: each page ends with a cursor (the last
// entry's ordering key and id) and the next page starts after it, so a deep page costs what the
// first does. Reported levels that were hidden stay out of every list but the owner's own.
class LevelLists {
public:
    static constexpr int64_t kDefaultPage = 7;
    static constexpr int64_t kMaxPage = 50;
    static constexpr int64_t kMaxLookup = 50;
    static constexpr size_t kMaxSearchBytes = 160;
    static constexpr size_t kMaxSearchWords = 5;

    explicit LevelLists(Database& db) : db_(db) {}

    // `list`: new, best, popular, mine (needs the caller) or search (with `query`). `after`: the
    // cursor the previous page answered. Answers {"documents", "next"}.
    nlohmann::json page(const Caller& caller, const std::string& list, const std::string& query,
                        const std::optional<std::string>& after, int64_t limit);
    // The levels named by `ids`, in that order; those gone answer {"id", "exists": false}.
    nlohmann::json lookup(const nlohmann::json& ids);

    // A level's document as the lists show it: id, path, fields, votes and the Bayesian rating.
    static nlohmann::json entry(const std::string& id, const std::string& data, int64_t voteSum, int64_t voteCount);

private:
    Database& db_;
};

} // namespace wd::cloud
