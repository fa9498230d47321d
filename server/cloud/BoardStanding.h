#pragma once
#include "server/cloud/DocumentStore.h"

#include <optional>
#include <vector>

namespace wd::cloud {

// One player's place on a board: their entry, their position (1 = first, counted up to a cap so a
// read stays cheap on a board of millions) and the entries just above and below them, in board
// order (higher score first; on a tie the entry that reached its score first).
struct BoardStanding {
    static constexpr int64_t kPositionCap = 10000;
    static constexpr int64_t kMaxNeighbours = 20;

    std::optional<StoredDocument> entry;
    int64_t position = 0;   // 0 without an entry
    bool beyondCap = false; // more than kPositionCap entries rank above it: position is the cap
    std::vector<StoredDocument> above, below;

    static BoardStanding of(SqlConnection& c, const std::string& board, const std::string& userId, int64_t neighbours);
};

} // namespace wd::cloud
