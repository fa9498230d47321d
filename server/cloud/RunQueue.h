#pragma once
#include "server/cloud/Caller.h"
#include "server/cloud/Database.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wd::cloud {

class DocumentService;

// A run sent with its description, waiting for a verifier or decided by one.
struct QueuedRun {
    std::string id, userId, level;
    int64_t season = 0;
    double score = 0;
    nlohmann::json description;
    int64_t attempts = 0;
};

// Scores that count only once a verifier played them again: a device sends its run's description
// with the score (`submit`), the run waits as "pending"; verifiers lease one at a time (`claim`,
// the lease runs out when a verifier dies mid-run, and another takes the run over) and decide it
// (`accept` puts the score on the boards, `refuse` keeps the reason for the operator). A run is
// decided once. The server plays nothing itself: the verifier is its own program.
class RunQueue {
public:
    static constexpr size_t kMaxDescriptionBytes = 32 * 1024;

    RunQueue(Database& db, DocumentService& documents, const std::vector<std::string>& levels)
        : db_(db), documents_(documents), levels_(levels.begin(), levels.end()) {}

    // POST /v1/runs {"level", "score", "description"}: answers {"id", "state": "pending"}.
    nlohmann::json submit(const Caller& caller, const nlohmann::json& body);
    // GET /v1/runs/{id}: its state ("pending", "accepted", "refused"), the score and, once decided,
    // the reason or the place on its board. Anyone may read an accepted run with its description
    // (it is watched as a ghost); a pending or refused one only its own player.
    nlohmann::json status(const Caller& caller, const std::string& id);

    // Leases the oldest pending run whose lease is free for `leaseSeconds`; nothing when none waits.
    std::optional<QueuedRun> claim(const std::string& worker, int64_t leaseSeconds);
    // Puts the run's score on its boards (top score and total score, each counted once) and marks
    // it accepted. False when the worker no longer holds the lease (another took it over).
    bool accept(const QueuedRun& run, const std::string& worker);
    // Marks the run refused with `reason`. False when the worker no longer holds the lease.
    bool refuse(const QueuedRun& run, const std::string& worker, const std::string& reason);

private:
    bool decide(const QueuedRun& run, const std::string& worker, const std::string& state, const std::string& reason);

    Database& db_;
    DocumentService& documents_;
    std::set<std::string> levels_;
};

} // namespace wd::cloud
