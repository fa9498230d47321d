/*
 * Moves finished runs from the device's queue to the cloud boards, reads boards and places back,
 * and settles the ended season's prizes. onAwake starts two routines: sendQueued hands queued runs
 * to send, while startUp waits for the server's season number and then takes over the previous
 * season's ranks. The season travels through the store: fetchSeason and send write SeasonKey, and
 * CurrentSeason reads it for the board and history reads. A run's state changes pass through
 * update to its watchers. Member tasks hold a Ref to the manager and test it after each wait,
 * before touching members.
 */
#include "leaderboard/LeaderBoardManager.h"

#include "common/Hook.h"
#include "leaderboard/PlayerNames.h"
#include "leaderboard/PositionEstimate.h"
#include "leaderboard/RankPersistentData.h"
#include "leaderboard/SeasonCalendar.h"
#include "online/FireStoreManager.h"
#include "platform/base/Log.h"
#include "platform/cloud/Cloud.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/store/PreferenceStore.h"
#include "progression/PlayerPersistentData.h"

#include <random>

namespace {

using nlohmann::json;

const LeaderBoardScoreType kBoards[] = {LeaderBoardScoreType::TopScore, LeaderBoardScoreType::TotalScore};

// Gives 24 hex digits from one generator, seeded on first use. Runs and prize claims both take
// their ids here; an id is made once, stored, and sent again unchanged, which is how a repeat is
// told from something new.
std::string randomId() {
    static std::mt19937_64 ids{std::random_device{}()};
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 24; ++i) id += digits[ids() % 16];
    return id;
}

std::string seasonName(int season) { return "season" + std::to_string(season); }

// Season 3 and TopScore give "leadearboard/data/season3/top_score/" and then the level name. send
// adds the user id below that for the player's own entry.
std::string boardPath(int season, LeaderBoardScoreType type, const std::string& level) {
    return std::string(LeaderBoardManager::LEADERBOARD_COLLECTION) + "/" + LeaderBoardManager::LEADERBOARD_DATA_DOCUMENT + "/" +
           seasonName(season) + "/" + scoreTypeDocument(type) + "/" + level;
}

std::string rankPath(int season, const std::string& user) {
    return std::string(LeaderBoardManager::LEADERBOARD_COLLECTION) + "/" + LeaderBoardManager::RANK_DOCUMENT + "/" +
           seasonName(season) + "/" + user;
}

std::string throttleKey(LeaderBoardScoreType type, const std::string& level) {
    return std::string("LeaderboardLevel_") + scoreTypeName(type) + "_" + level;
}

// A refusal that no retry will change: the run goes to no board.
bool refusedForGood(const std::string& message) { return message == "Season closed" || message.rfind("No such level", 0) == 0; }

// The parse is told not to throw, so unreadable text comes back as a non-array and is replaced by
// an empty list. A 21st note pushes out the oldest.
void addDroppedNote(const std::string& note) {
    json notes = json::parse(wd::Prefs::getString(LeaderBoardManager::DroppedNotesKey, "[]"), nullptr, false);
    if (!notes.is_array()) notes = json::array();
    notes.push_back(note);
    while (notes.size() > 20) notes.erase(notes.begin());
    wd::Prefs::setString(LeaderBoardManager::DroppedNotesKey, notes.dump());
}

// The player's place as the server counts it ("/v1/standing/...").
wd::Task<json> readStanding(std::string board, std::string user, int neighbours) {
    wd::CloudConnection& connection = wd::Cloud::connection();
    // Cloud off, a failed answer and an unreadable body each end in a TaskError, so a caller that
    // gets a value can index it as a JSON object.
    if (!connection.enabled()) throw wd::TaskError("The cloud is off");
    wd::HttpRequest request =
        connection.request("GET", "/v1/standing/" + wd::CloudConnection::encodePath(board) +
                                      "?user=" + wd::CloudConnection::encodePath(user) + "&around=" + std::to_string(neighbours));
    wd::HttpResponse answer = co_await wd::HttpClient::forEngine().send(request);
    if (!answer.ok()) throw wd::TaskError(wd::CloudConnection::failureText(answer));
    json body = json::parse(answer.body, nullptr, false);
    if (!body.is_object()) throw wd::TaskError("The cloud's answer was unreadable");
    co_return body;
}

LBScoreData entryOf(const json& doc) {
    LBScoreData d = LBScoreData::FromFields(doc.value("id", ""), doc.value("fields", json::object()));
    // The contains test comes first because doc is const, and indexing a const JSON object by an
    // absent key is undefined. Without an integer here the position stays 0.
    if (doc.contains("position") && doc["position"].is_number_integer()) d.position = doc["position"].get<int64_t>();
    return d;
}

} // namespace

// Calling it again keeps the live manager with its routines and watchers, and replaces just the
// level list.
LeaderBoardManager* LeaderBoardManager::ensure(std::vector<std::string> levels) {
    LeaderBoardManager* live = Instance();
    if (!live) live = wd::GameObject::create("LeaderBoardManager")->addComponent<LeaderBoardManager>();
    live->levels_ = std::move(levels);
    return live;
}

void LeaderBoardManager::onAwake() {
    Hook<ILeaderBoardManager>::set(this);
    startRoutine(startUp());
    startRoutine(sendQueued());
}

void LeaderBoardManager::onDestroy() {
    Hook<ILeaderBoardManager>::clear(this);
    GameSingleton<LeaderBoardManager>::onDestroy();
}

// An id of nothing but spaces and tabs counts as no profile, so callers test just for empty. Other
// ids come back as stored, untrimmed.
std::string LeaderBoardManager::UserId() {
    std::string id = wd::Prefs::getString(UserIdKey, "");
    return id.find_first_not_of(" \t") == std::string::npos ? std::string() : id;
}

int LeaderBoardManager::CurrentSeason() { return wd::Prefs::getInt(SeasonKey, 1); }

bool LeaderBoardManager::CheckSeasonLock() { return SeasonCalendar::isLocked(SeasonCalendar::now()); }

// ---- Submission ----

ScoreSubmission LeaderBoardManager::SubmitScore(const std::string& levelName, int64_t score) {
    ScoreQueue::Run run{randomId(), levelName, score, SeasonCalendar::now()};
    ScoreSubmission s{run.runId, levelName, score, ScoreSubmission::State::Queued};
    // The run is stored before anything is sent. The notes are tried in order: a storage failure
    // is told before a missing profile, and that before a cloud that is off.
    if (!ScoreQueue::add(run)) {
        wd::Log::error("The score of a run on " + levelName + " could not be kept for the leaderboards");
        s.note = "The score could not be stored on this device";
    } else if (UserId().empty()) {
        s.note = "Waiting for your online profile";
    } else if (!wd::Cloud::enabled()) {
        s.note = "Offline: the score goes up when the cloud answers";
    }
    submissions_[s.runId] = s;
    // Sending is left to sendQueued, which looks at this flag every quarter second. The caller
    // follows the run by the id in the result.
    flushSoon_ = true;
    return s;
}

void LeaderBoardManager::WatchSubmission(const std::string& runId, std::function<void(const ScoreSubmission&)> changed) {
    const auto now = Submission(runId);
    const bool settled = now && (now->state == ScoreSubmission::State::Placed || now->state == ScoreSubmission::State::Dropped);
    // A settled run changes no more, so its listener is called once and not kept. For an unknown
    // id the listener is kept without a first call.
    if (!settled) watchers_[runId].push_back(changed);
    if (now) changed(*now);
}

std::optional<ScoreSubmission> LeaderBoardManager::Submission(const std::string& runId) const {
    auto it = submissions_.find(runId);
    if (it != submissions_.end()) return it->second;
    // Runs queued by an earlier start have no entry in submissions_ until send updates them, so
    // the stored queue is asked.
    if (auto queued = ScoreQueue::find(runId)) return ScoreSubmission{runId, queued->levelName, queued->score};
    return std::nullopt;
}

void LeaderBoardManager::update(ScoreSubmission s) {
    submissions_[s.runId] = s;
    auto it = watchers_.find(s.runId);
    if (it == watchers_.end()) return;
    // The listeners are copied because a callback may call WatchSubmission for the same run, which
    // would change the vector being walked.
    auto listeners = it->second;
    if (s.state == ScoreSubmission::State::Placed || s.state == ScoreSubmission::State::Dropped) watchers_.erase(it);
    for (auto& listener : listeners) listener(s);
}

// Ends a run for good. It leaves the queue first, so no later pass sends it, and the reason goes
// both to the stored notes and to the watchers.
void LeaderBoardManager::drop(const ScoreQueue::Run& run, const std::string& why) {
    ScoreQueue::remove(run.runId);
    const std::string note = "Your run on " + run.levelName + " (" + std::to_string(run.score) + ") was not counted: " + why;
    wd::Log::warning(note);
    addDroppedNote(note);
    update({run.runId, run.levelName, run.score, ScoreSubmission::State::Dropped, "", note});
}

void LeaderBoardManager::FlushQueue() { flushSoon_ = true; }

wd::Routine LeaderBoardManager::sendQueued() {
    // Every few seconds while runs wait, at once after a new run; one run at a time, oldest first.
    double waited = 0;
    while (true) {
        co_await wd::realSeconds(0.25);
        waited += 0.25;
        // Without the flag, the twentieth step of 0.25 reaches 5 and starts a pass. The flag is
        // cleared before the pass, so a run submitted during it raises the flag again and soon
        // gets a pass of its own.
        if (!flushSoon_ && waited < 5) continue;
        flushSoon_ = false;
        waited = 0;
        if (!wd::Cloud::enabled() || UserId().empty()) continue;
        for (const ScoreQueue::Run& run : ScoreQueue::all()) {
            auto sending = send(run);
            // A dropped run counts as a success here, because send returns normally after drop. A
            // thrown error is what ends the pass.
            co_await sending.whenDone();
            if (!sending.isSucceeded()) break; // the cloud did not answer: the rest wait too
        }
    }
}

wd::Task<> LeaderBoardManager::send(ScoreQueue::Run run) {
    wd::Ref<LeaderBoardManager> self(this);
    // Shows the run as Queued again and throws, so nothing after a call to waiting is reached. The
    // run is still in the stored queue at that point and goes out again in a later pass.
    auto waiting = [&](const std::string& why) {
        wd::Log::warning("Leaderboard submission of " + run.levelName + " waits: " + why);
        if (self)
            self->update({run.runId, run.levelName, run.score, ScoreSubmission::State::Queued, "", "Waiting for the cloud"});
        throw wd::TaskError(why);
    };
    update({run.runId, run.levelName, run.score, ScoreSubmission::State::Sending});
    const std::string user = UserId();

    // The season is the server's: the one it holds current now, if the run was played in it.
    auto config = wd::Cloud::database().get(std::string(LEADERBOARD_COLLECTION) + "/" + CONFIG_DOCUMENT);
    co_await config.whenDone();
    if (!self) co_return;
    // A cached config may name a season that has since ended, and the run would go to the wrong
    // boards, so a fresh server answer is required.
    if (!config.isSucceeded() || config.result().fromCache()) waiting(config.isSucceeded() ? "offline" : config.errorMessage());
    const int season = int(config.result().getInt64("season", 1));
    wd::Prefs::setInt(SeasonKey, season);
    if (config.result().has("endsAt")) {
        const int64_t ends = config.result().getInt64("endsAt");
        wd::Prefs::setString(SeasonEndsKey, std::to_string(ends));
        // The season is taken to begin kWeek before endsAt. A run played exactly then still
        // counts; an earlier one is dropped instead of being scored in this season. Without endsAt
        // there is no such test.
        if (run.playedAt < ends - SeasonCalendar::kWeek) {
            drop(run, "its season closed before it reached the boards");
            co_return;
        }
    }

    // With 500 stored, a run of 300 leaves 500 and a run of 800 makes it 800.
    auto top = wd::Cloud::database().transform(boardPath(season, LeaderBoardScoreType::TopScore, run.levelName) + "/" + user,
                                               {wd::FieldTransform::maximum("Score", run.score)}, true);
    co_await top.whenDone();
    if (!self) co_return;
    if (!top.isSucceeded()) {
        // A run refused for good must leave the queue: if it stayed, its failure would end each
        // pass and hold back the runs behind it.
        if (refusedForGood(top.errorMessage())) {
            drop(run,
                 top.errorMessage() == "Season closed" ? "its season closed before it reached the boards" : top.errorMessage());
            co_return;
        }
        wd::Log::error("Update Top Score Failed: " + top.errorMessage());
        waiting(top.errorMessage());
    }
    wd::Log::info("Update Top Score Complete");
    auto total = wd::Cloud::database().transform(boardPath(season, LeaderBoardScoreType::TotalScore, run.levelName) + "/" + user,
                                                 {wd::FieldTransform::incrementOnce("Score", run.score, run.runId)}, true);
    co_await total.whenDone();
    if (!self) co_return;
    if (!total.isSucceeded()) {
        // The top score is in; sending both again is harmless: the maximum keeps, the run id counts once.
        if (refusedForGood(total.errorMessage())) {
            drop(run, total.errorMessage());
            co_return;
        }
        wd::Log::error("Update Total Score Failed: " + total.errorMessage());
        waiting(total.errorMessage());
    }
    wd::Log::info("Update Total Score Complete");
    // The run leaves the queue once both boards have it, before the position is read. If that read
    // fails, just the position text is missing and the run is still Placed.
    ScoreQueue::remove(run.runId);

    ScoreSubmission placed{run.runId, run.levelName, run.score, ScoreSubmission::State::Placed};
    auto standing = readStanding(boardPath(season, LeaderBoardScoreType::TopScore, run.levelName), user, 0);
    co_await standing.whenDone();
    if (!self) co_return;
    if (standing.isSucceeded() && standing.result()["position"].is_number_integer())
        placed.position = PositionText(standing.result()["position"].get<int64_t>(), standing.result().value("beyondCap", false));
    else if (!standing.isSucceeded())
        wd::Log::warning("The position on " + run.levelName + " could not be read: " + standing.errorMessage());
    update(placed);
}

// ---- Reading boards ----

wd::Task<std::vector<LBScoreData>> LeaderBoardManager::GetList(std::string levelName, LeaderBoardScoreType type, int amount) {
    auto read =
        FireStoreManager::Query(throttleKey(type, levelName), boardPath(CurrentSeason(), type, levelName), "Score", amount);
    auto answer = co_await read;
    wd::Log::info(std::string("Get leaderboard done, source: ") + wd::readSourceName(answer.source));
    std::vector<LBScoreData> list;
    for (size_t i = 0; i < answer.documents.size(); ++i) {
        LBScoreData d = LBScoreData::FromSnapshot(answer.documents[i]);
        // The place is the index plus one, so it relies on the query returning the highest score
        // first.
        d.position = int64_t(i) + 1;
        list.push_back(d);
    }
    co_return list;
}

wd::Task<LeaderBoardManager::Standing> LeaderBoardManager::GetStanding(std::string levelName, LeaderBoardScoreType type,
                                                                       int neighbours) {
    Standing s;
    const std::string user = UserId();
    if (user.empty()) co_return s;
    json body = co_await readStanding(boardPath(CurrentSeason(), type, levelName), user, neighbours);
    // body is not const, so an absent key reads as null and the test just fails. The standing then
    // goes back with mine unset.
    if (!body["entry"].is_object()) co_return s;
    s.mine = entryOf(body["entry"]);
    if (body["position"].is_number_integer()) {
        s.mine->position = body["position"].get<int64_t>();
        // A position of 12 gives "12", but with beyondCap set the text is "10k+" whatever the
        // number.
        s.position = PositionText(s.mine->position, body.value("beyondCap", false));
    }
    for (const json& d : body.value("above", json::array())) s.above.push_back(entryOf(d));
    for (const json& d : body.value("below", json::array())) s.below.push_back(entryOf(d));
    co_return s;
}

void LeaderBoardManager::GetListTopScore(const std::string& levelName, int count,
                                         std::function<void(bool ok, std::vector<LeaderBoardEntry> entries)> done) {
    // The lambda captures nothing and takes what it needs by value. Parameters live in the
    // coroutine's frame, while captures would sit in the lambda object, which is gone after this
    // statement although the task may still be waiting.
    [](std::string level, int amount, std::function<void(bool, std::vector<LeaderBoardEntry>)> finish) -> wd::Task<> {
        auto read = GetList(level, LeaderBoardScoreType::TopScore, amount);
        co_await read.whenDone();
        if (!read.isSucceeded()) {
            finish(false, {});
            co_return;
        }
        std::vector<LeaderBoardEntry> entries;
        for (const LBScoreData& d : read.result()) {
            auto profile = PlayerNames::Get(d.UserDataDocumentId);
            // Profiles are awaited one after another, which keeps the board's order. A failed one
            // gives a fallback name and the list is still delivered.
            co_await profile.whenDone();
            PlayerNames::Profile p = profile.isSucceeded() ? profile.result() : PlayerNames::fallback(d.UserDataDocumentId);
            entries.push_back({p.name, p.flag, d.Score});
        }
        finish(true, entries);
    }(levelName, count, std::move(done));
}

// ---- Season start ----

wd::Routine LeaderBoardManager::startUp() {
    // The ranks to take over depend on the current season, so they wait until fetchSeason has an
    // answer from the server.
    while (!isGetCurrentSeason) {
        auto fetch = fetchSeason();
        co_await fetch.whenDone();
        if (isGetCurrentSeason) break;
        co_await wd::realSeconds(10);
    }
    // processRankRecord throws without a profile or a server answer and leaves isGetRankData
    // false, so it is tried again a second later.
    while (!isGetRankData) {
        auto attempt = processRankRecord();
        co_await attempt.whenDone();
        if (!attempt.isSucceeded()) wd::Log::warning("Rank data: " + attempt.errorMessage());
        co_await wd::realSeconds(1);
    }
}

wd::Task<bool> LeaderBoardManager::fetchSeason() {
    wd::Log::info("Get current season!");
    wd::Ref<LeaderBoardManager> self(this);
    auto read = wd::Cloud::database().get(std::string(LEADERBOARD_COLLECTION) + "/" + CONFIG_DOCUMENT);
    co_await read.whenDone();
    if (!self) co_return false;
    if (!read.isSucceeded() || read.result().fromCache() || !read.result().exists()) {
        wd::Log::warning("Get current season failed: " +
                         (read.isSucceeded() ? std::string("no answer from the server") : read.errorMessage()));
        co_return false;
    }
    const int season = int(read.result().getInt64("season", 1));
    wd::Prefs::setInt(SeasonKey, season);
    if (read.result().has("endsAt")) wd::Prefs::setString(SeasonEndsKey, std::to_string(read.result().getInt64("endsAt")));
    isGetCurrentSeason = true;
    wd::Log::info("season: " + std::to_string(season));
    co_return true;
}

wd::Task<bool> LeaderBoardManager::processRankRecord() {
    wd::Ref<LeaderBoardManager> self(this);
    const std::string user = UserId();
    if (user.empty()) throw wd::TaskError("no online profile yet");
    // In season 8 the ranks of season 7 are taken over. In season 1 this is 0: no season has
    // ended, and stored ranks are cleared.
    const int ended = CurrentSeason() - 1;
    // A claim cut short belongs to the season taken over before; it is settled before a newer
    // season's ranks take the keys.
    if (RankPersistentData::TakenOverSeason() != ended) resumeClaims();
    if (ended < 1) {
        RankPersistentData::ClearAll(levels_);
    } else {
        auto read = wd::Cloud::database().get(rankPath(ended, user));
        co_await read.whenDone();
        if (!self) co_return false;
        // A cached answer is refused because a record missing from it would pass for no ranks, and
        // ClearAll would wipe the stored ones.
        if (!read.isSucceeded() || read.result().fromCache()) throw wd::TaskError("Check your network connection!");
        wd::Log::info("Get rank data done");
        wd::Log::info(std::string("rank data null:  ") + (read.result().exists() ? "False" : "True"));
        if (!read.result().exists()) {
            RankPersistentData::ClearAll(levels_);
        } else {
            LBRanKData record = LBRanKData::FromFields(read.result().fields());
            // Taking a record over is idempotent, so it is taken over at every start: a record marked
            // converted by an earlier start whose local writes were lost still gives its ranks, and
            // prizes collected anywhere stay collected.
            if (!RankPersistentData::TakeOver(ended, record, levels_)) throw wd::TaskError("the ranks could not be stored");
            wd::Log::info("Get Rank Data Success");
            if (!record.Converted) {
                // The ranks are already stored here, so a failed mark is logged and the start goes
                // on.
                auto mark = wd::Cloud::database().update(rankPath(ended, user), json{{"Converted", true}});
                co_await mark.whenDone();
                if (!self) co_return false;
                if (mark.isSucceeded()) wd::Log::info("Converted Rank Data Success");
                else wd::Log::warning("Converted Rank Data Failed: " + mark.errorMessage());
            }
            resumeClaims();
        }
    }
    RankPersistentData::onChange();
    // Set last, after the steps that can throw, since startUp stops trying once it is true.
    isGetRankData = true;
    co_return true;
}

// ---- Prizes ----

int32_t LeaderBoardManager::GetPrizeFromTop(int32_t top) {
    // The first test that fits wins: 19 gives 15000, 20 gives 10000, 99 gives 5000 and 100 gives
    // nothing.
    if (top == 1) return 100000;
    if (top == 2) return 60000;
    if (top == 3) return 40000;
    if (top < 10) return 25000; // 4 to 9, and any position below 1
    if (top < 20) return 15000;
    if (top < 50) return 10000;
    if (top < 100) return 5000;
    return 0;
}

bool LeaderBoardManager::IsCollecting(const std::string& level, LeaderBoardScoreType type) const {
    return collecting_.count(RankPersistentData::ClaimKey(level, type)) > 0;
}

// CollectPrize finds each stored claim again and reuses its id. It passes over one already on its
// way, so processRankRecord may call this twice in one start.
void LeaderBoardManager::resumeClaims() {
    for (const std::string& level : levels_)
        for (LeaderBoardScoreType type : kBoards)
            if (auto claim = RankPersistentData::GetPendingClaim(level, type))
                CollectPrize(level, type, claim->isDouble, [level](CollectResult r) {
                    if (r.paid) wd::Log::info("A prize claimed before the game closed was paid: " + level);
                });
}

void LeaderBoardManager::CollectPrize(const std::string& level, LeaderBoardScoreType type, bool isDouble,
                                      std::function<void(CollectResult)> done) {
    const std::string key = RankPersistentData::ClaimKey(level, type);
    const auto rank = RankPersistentData::GetRankLevelData(level, type);
    const int season = RankPersistentData::TakenOverSeason();
    // A second request for the same prize ends here without a call to its done; the first
    // request's callback gets the result.
    if (collecting_.count(key)) return; // the claim on its way answers
    if (!rank || season < 1 || RankPersistentData::IsCollectedPrizeLevel(level, type)) {
        done({false, 0, "This prize was already collected"});
        return;
    }
    const std::string user = UserId();
    if (user.empty()) {
        done({false, 0, "Check your network connection!"});
        return;
    }
    // The claim is stored before it is sent, so a game closed while it travels sends the same one
    // again and the server's answer tells whether it was this claim that took the prize.
    auto claim = RankPersistentData::GetPendingClaim(level, type);
    // A stored claim wins over the isDouble passed now: it goes out with the id and doubling it
    // was made with.
    if (!claim) {
        claim = RankPersistentData::PendingClaim{randomId(), isDouble};
        if (!RankPersistentData::SetPendingClaim(level, type, *claim)) {
            done({false, 0, "The prize could not be stored on this device"});
            return;
        }
    }
    collecting_.insert(key);
    json collect = {
        {"op", "collect"}, {"board", scoreTypeName(type)}, {"level", level}, {"claim", claim->id}, {"double", claim->isDouble}};
    wd::Ref<LeaderBoardManager> self(this);
    auto sent = wd::Cloud::database().transform(rankPath(season, user), {wd::FieldTransform{collect}});
    // The callback copies what it needs, as the locals are gone when the answer comes. The manager
    // may be gone too; it is needed just to clear the collecting_ key.
    sent.then([self, key, level, type, season, claim = *claim, prize = GetPrizeFromTop(rank->Top),
               done](wd::Task<wd::DocumentSnapshot>& t) {
        if (LeaderBoardManager* manager = self.get()) manager->collecting_.erase(key);
        // The pending claim stays stored after a failure, so the next try sends the same id and
        // still matches if the server had already recorded it.
        if (!t.isSucceeded()) {
            wd::Log::warning("Collect prize failed: " + t.errorMessage());
            done({false, 0, "The prize was not collected: " + t.errorMessage() + "\nPlease try again."});
            return;
        }
        const LBRanKData record = LBRanKData::FromFields(t.result().fields());
        const LBCollectedPrize* taken = record.collected(type, level);
        // A newer season taken over meanwhile holds the keys now: its own prize stays as it is.
        auto settle = [&] {
            if (RankPersistentData::TakenOverSeason() != season) return true;
            wd::Prefs::deleteKey(RankPersistentData::ClaimKey(level, type));
            RankPersistentData::SetCollectedPrizeRankLevel(level, type, true);
            return true;
        };
        // No entry, or one with another claim's id, means this claim did not take the prize:
        // nothing is paid, but settle still runs.
        if (!taken || taken->Claim != claim.id) {
            wd::Prefs::transaction(settle);
            RankPersistentData::onChange();
            done({false, 0, "This prize was already collected"});
            return;
        }
        // The doubling comes from the server's record, not from this call. Second place doubled
        // gives 60000 * 2 = 120000.
        const int64_t coins = int64_t(prize) * (taken->Double ? 2 : 1);
        PlayerPersistentData* wallet = PlayerPersistentData::gInstance();
        // settle is handed to credit instead of being run afterwards: as a separate step, a game
        // closed in between could leave the coins paid and the claim still pending.
        if (!wallet || !wallet->credit(coins, std::string("rank prize ") + scoreTypeName(type) + " " + level, settle)) {
            done({false, 0, "The prize could not be stored on this device\nPlease try again."});
            return;
        }
        RankPersistentData::onChange();
        done({true, coins, ""});
    });
}

// ---- History ----

wd::Task<std::vector<LeaderBoardManager::SeasonHistory>> LeaderBoardManager::GetHistory(int seasons) {
    std::vector<SeasonHistory> history;
    const std::string user = UserId();
    if (user.empty()) co_return history;
    // Seasons without a record are passed over, but the search is bounded. In season 10 with 3
    // wanted it starts at 9 and stops after 4, at most six reads.
    for (int season = CurrentSeason() - 1;
         season >= 1 && int(history.size()) < seasons && season > CurrentSeason() - 1 - 2 * seasons; --season) {
        auto read = FireStoreManager::GetDocument("LeaderboardRank_" + std::to_string(season), rankPath(season, user));
        auto answer = co_await read;
        if (answer.snapshot.exists()) history.push_back({season, LBRanKData::FromFields(answer.snapshot.fields())});
    }
    co_return history;
}

std::vector<std::string> LeaderBoardManager::TakeDroppedNotes() {
    std::vector<std::string> notes;
    json stored = json::parse(wd::Prefs::getString(DroppedNotesKey, "[]"), nullptr, false);
    if (stored.is_array())
        for (const json& n : stored)
            if (n.is_string()) notes.push_back(n);
    // The key is deleted even when its text held no readable notes, so nothing is handed out
    // twice.
    if (wd::Prefs::hasKey(DroppedNotesKey)) wd::Prefs::deleteKey(DroppedNotesKey);
    return notes;
}
