/*
 * Stores the waiting runs as one JSON array under a single preference key, in the order they were
 * added. Each operation parses the whole list afresh, and add and remove write the whole list
 * back, so there is no copy in memory to keep in step. The run id is the identity used for
 * finding, removing and refusing duplicates.
 */
#include "leaderboard/ScoreQueue.h"

#include "platform/base/Log.h"
#include "platform/store/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using nlohmann::json;

std::vector<ScoreQueue::Run> parse(const std::string& text) {
    std::vector<ScoreQueue::Run> runs;
    if (text.empty()) return runs;
    // With exceptions turned off, broken text yields a discarded value, which is not an array and
    // so takes the branch below.
    json list = json::parse(text, nullptr, false);
    if (!list.is_array()) {
        wd::Log::warning("The queue of scores waiting for the leaderboards was unreadable and is dropped");
        return runs;
    }
    for (const json& r : list) {
        // A missing field reads as null and fails its type check, so one bad entry is skipped and
        // the rest survive. The unguarded conversions below rely on these checks.
        if (!r.is_object() || !r.value("runId", json()).is_string() || !r.value("level", json()).is_string() ||
            !r.value("score", json()).is_number_integer() || !r.value("playedAt", json()).is_number_integer())
            continue;
        runs.push_back({r["runId"], r["level"], r["score"].get<int64_t>(), r["playedAt"].get<int64_t>()});
    }
    return runs;
}

bool store(const std::vector<ScoreQueue::Run>& runs) {
    json list = json::array();
    for (const auto& r : runs)
        list.push_back(json{{"runId", r.runId}, {"level", r.levelName}, {"score", r.score}, {"playedAt", r.playedAt}});
    return wd::Prefs::transaction([&] {
        // An empty queue is stored as no key at all, and nothing is deleted when the key is
        // already absent.
        if (runs.empty()) return wd::Prefs::hasKey(ScoreQueue::kKey) ? (wd::Prefs::deleteKey(ScoreQueue::kKey), true) : true;
        wd::Prefs::setString(ScoreQueue::kKey, list.dump());
        return true;
    });
}

} // namespace

std::vector<ScoreQueue::Run> ScoreQueue::all() { return parse(wd::Prefs::getString(kKey, "")); }

std::optional<ScoreQueue::Run> ScoreQueue::find(const std::string& runId) {
    for (const Run& r : all())
        if (r.runId == runId) return r;
    return std::nullopt;
}

bool ScoreQueue::add(const Run& run) {
    std::vector<Run> runs = all();
    // Adding the same run again reports success and keeps the first entry, so callers may repeat
    // an add.
    if (std::any_of(runs.begin(), runs.end(), [&](const Run& r) { return r.runId == run.runId; })) return true;
    runs.push_back(run);
    if (runs.size() > kMaxRuns) {
        wd::Log::warning("Too many scores waiting for the leaderboards: the oldest is dropped");
        // The front is the run added earliest, whatever its playedAt: the 501st run pushes out the
        // first.
        runs.erase(runs.begin());
    }
    return store(runs);
}

void ScoreQueue::remove(const std::string& runId) {
    std::vector<Run> runs = all();
    auto gone = std::remove_if(runs.begin(), runs.end(), [&](const Run& r) { return r.runId == runId; });
    if (gone == runs.end()) return;
    runs.erase(gone, runs.end());
    store(runs);
}
