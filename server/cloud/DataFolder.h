#pragma once
#include <string>

namespace wd::cloud {

// The server's data folder: created if missing and kept private to the server's user (0700), with
// the SQLite database file in it created or set to 0600 before SQLite opens it (its journal files
// take the same mode).
struct DataFolder {
    static bool prepare(const std::string& folder, const std::string& sqliteFile, std::string* error);
};

} // namespace wd::cloud
