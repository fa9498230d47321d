#pragma once
#include "server/cloud/Sql.h"

namespace wd::cloud {

// The database schema as a list of numbered steps. `migrate` applies the steps a database has not
// seen yet, inside the caller's transaction, and records the version reached.
class Schema {
public:
    static constexpr int kVersion = 3;
    static void migrate(SqlConnection& c);
    static int version(SqlConnection& c);
};

} // namespace wd::cloud
