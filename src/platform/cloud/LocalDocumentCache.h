#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace wd {

// The device's copy of what the server last answered: documents by path (including "does not
// exist") and the answers of queries. Reads from the cache source are served from here. A SQLite
// file in the data folder; used from the main thread only.
class LocalDocumentCache {
public:
    struct Entry {
        bool exists = false;
        nlohmann::json fields;
    };

    // Nothing and a message when the file cannot be opened.
    static std::unique_ptr<LocalDocumentCache> open(const std::string& path, std::string* error = nullptr);
    ~LocalDocumentCache();

    void putDocument(const std::string& path, bool exists, const nlohmann::json& fields);
    std::optional<Entry> document(const std::string& path);
    void forget(const std::string& path);
    // A query's answer as the list of document paths it returned (the documents are cached too).
    void putQuery(const std::string& key, const std::vector<std::string>& paths);
    std::optional<std::vector<std::string>> query(const std::string& key);

private:
    explicit LocalDocumentCache(sqlite3* db) : db_(db) {}
    bool exec(const char* sql, const std::vector<std::string>& params, std::vector<std::vector<std::string>>* rows);
    sqlite3* db_;
};

} // namespace wd
