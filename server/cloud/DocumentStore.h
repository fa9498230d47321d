#pragma once
#include "server/cloud/Sql.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace wd::cloud {

struct StoredDocument {
    std::string collection;
    std::string id;
    nlohmann::json fields = nlohmann::json::object();
    std::string owner;   // the user id that created it, where the rules need one
    int64_t scoreAt = 0; // when `Score` last changed (microseconds): earlier ranks first on ties
};

// Rows of the documents table. A document's JSON stays whole in `data`; the values of the fields a
// query may order by ("Time", "Rate", "Popular", "Score") are copied into indexed columns on write.
class DocumentStore {
public:
    static bool isOrderField(const std::string& field);
    // The ordering value of a field: a number, or a timestamp as seconds; nothing otherwise.
    static std::optional<double> orderValue(const nlohmann::json& value);

    static std::optional<StoredDocument> get(SqlConnection& c, const std::string& collection, const std::string& id);
    static void put(SqlConnection& c, const StoredDocument& doc, int64_t nowMicros);
    static bool remove(SqlConnection& c, const std::string& collection, const std::string& id);
    // Documents of `collection` that have `field`, highest first (ties: earlier `scoreAt`, then id).
    // `listedOnly`: without the levels that reports hid until the operator looks.
    static std::vector<StoredDocument> query(SqlConnection& c, const std::string& collection, const std::string& field,
                                             int64_t limit, bool listedOnly = false);
    // Every document in the collections below `prefix` ("a/b/" finds "a/b/c/*"), by collection,
    // then by Score as `query` orders it.
    static std::vector<StoredDocument> scanByScore(SqlConnection& c, const std::string& prefix);
};

// Server-side clock helpers.
int64_t nowMicros();
// Monday 00:00 UTC strictly after `unixSeconds`.
int64_t nextMondayUtc(int64_t unixSeconds);

} // namespace wd::cloud
