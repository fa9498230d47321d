#pragma once
#include "server/cloud/Sql.h"

namespace wd::cloud {

// The database schema as a list of numbered steps. `migrate` applies the steps a database has not
// seen yet, inside the caller's transaction, and records the version reached.
class Schema {
public:
    static constexpr int kVersion = 7;
    // `upTo`: the version to stop at (a test's way to make a database of an older server).
    static void migrate(SqlConnection& c, int upTo = kVersion);
    static int version(SqlConnection& c);
};

} // namespace wd::cloud
