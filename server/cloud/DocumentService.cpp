/*
 * Carries out reads and writes of stored documents for a caller, with the rules that differ by
 * kind of path. A write first checks everything it can without the database: the path, the field
 * map, the caller and the shape of any transforms. It then opens a transaction, takes its locks,
 * reads the stored document, checks the request against it, and stores and answers the result.
 * Leaderboard writes take the season lock before the document's lock. A transaction body can run
 * more than once, so what it computes is set afresh inside it.
 */
#include "server/cloud/DocumentService.h"

#include "platform/base/Log.h"
#include "server/cloud/BoardStanding.h"
#include "server/cloud/DailyTally.h"
#include "server/cloud/DeviceRegistry.h"
#include "server/cloud/DocumentRules.h"
#include "server/cloud/LevelFolder.h"
#include "server/cloud/LevelIndex.h"
#include "server/cloud/PlayerName.h"
#include "server/cloud/QuotaError.h"
#include "server/cloud/SeasonState.h"
#include "server/cloud/Secrets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wd::cloud {

using nlohmann::json;

namespace {

constexpr size_t kMaxNameBytes = 256;

// Callers use this for the throw alone and drop the returned copy.
DocumentPath requireDocument(const DocumentPath& p) {
    if (!p.isDocument()) throw ApiError(400, "Not a document path");
    return p;
}

// An allow list: a field that is not named is refused rather than dropped, and the error names it.
void requireOnly(const json& fields, std::initializer_list<const char*> allowed) {
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
            throw ApiError(403, "Field not writable: " + it.key());
}

// `isName`: a single line shown to other players, so no control or bidirectional characters.
void requireString(const json& fields, const char* name, size_t maxBytes, bool required, bool isName = false) {
    // An absent optional field passes, but a field present as null does not, because it is not a
    // string.
    auto it = fields.find(name);
    if (it == fields.end()) {
        if (required) throw ApiError(400, std::string("Missing field ") + name);
        return;
    }
    if (!it->is_string()) throw ApiError(400, std::string("Field ") + name + " must be a string");
    if (it->get_ref<const std::string&>().size() > maxBytes) throw ApiError(413, std::string("Field ") + name + " too long");
    if (!isCleanText(it->get_ref<const std::string&>(), isName))
        throw ApiError(400, std::string("Field ") + name + (isName ? " must be plain single-line text" : " must be text"));
}

// The document id is the user id in profiles, leaderboard entries and rank records, so callers
// pass the last path segment here.
void requireOwnUser(const Caller& caller, const std::string& userId) {
    if (caller.requireUser() != userId) throw ApiError(403, "Not your document");
}

// Callers keep the JSON value they passed in and ignore the returned double, so a large integer
// score is checked here without being rounded. The bound of 1e18 is well inside the 64-bit range,
// which ends near 9.2e18.
double requireScore(const json& v) {
    if (!v.is_number()) throw ApiError(400, "Score must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || d < 0 || d > 1e18) throw ApiError(400, "Score out of range");
    return d;
}

// Scores are whole numbers in the game: kept as 64-bit integers whenever both sides are, so no
// score is rounded through a double; a score once stored as a fraction stays a double.
bool scoreBelow(const json& stored, const json& value) {
    // As doubles, 9007199254740992 and 9007199254740993 would compare equal, and the higher score
    // would be lost.
    if (stored.is_number_integer() && value.is_number_integer()) return stored.get<int64_t>() < value.get<int64_t>();
    return stored.get<double>() < value.get<double>();
}
json scoreSum(const json& stored, const json& value) {
    if (stored.is_number_integer() && value.is_number_integer()) {
        int64_t sum = 0;
        // A sum that does not fit 64 bits falls through to the double addition below, so it loses
        // precision instead of wrapping to a negative score.
        if (!__builtin_add_overflow(stored.get<int64_t>(), value.get<int64_t>(), &sum)) return sum;
    }
    return stored.get<double>() + value.get<double>();
}

// A rank prize taken: one entry per board and level in the record's `Collected`, written once,
// naming the claim that took it, so a retried claim learns it was its own.
void applyCollect(StoredDocument& record, const json& t) {
    const std::string board = t["board"], level = t["level"];
    // value() returns a copy, or the empty array when the record has no such ranks, and the const
    // reference keeps that temporary alive to the end of the function.
    const json& ranks = record.fields.value(board == "TopScore" ? "TopScoreRanks" : "TotalScoreRanks", json::array());
    if (std::none_of(ranks.begin(), ranks.end(),
                     [&](const json& r) { return r.is_object() && r.value("LevelName", "") == level; }))
        throw ApiError(404, "No rank on that board");
    // Indexing creates the member as null when it is absent, and the next line turns that into an
    // array.
    json& collected = record.fields["Collected"];
    if (!collected.is_array()) collected = json::array();
    // A prize already taken leaves the stored entry as it is, with the first claim's id and Double
    // value. The answer then shows the caller which claim won, and a second claim raises no error.
    for (const json& c : collected)
        if (c.value("Board", "") == board && c.value("LevelName", "") == level) return;
    collected.push_back(
        json{{"Board", board}, {"LevelName", level}, {"Claim", t["claim"]}, {"Double", t.value("double", false)}});
}

// Both bounds are inclusive, and `what` opens the error message. A number written as 1.0 is a
// float in JSON and is refused.
int64_t requireInt(const json& v, int64_t lo, int64_t hi, const char* what) {
    if (!v.is_number_integer()) throw ApiError(400, std::string(what) + " must be an integer");
    auto n = v.get<int64_t>();
    if (n < lo || n > hi) throw ApiError(400, std::string(what) + " out of range");
    return n;
}

// Used for the run id of a score increment and for the claim of a collected prize.
bool validRunId(const std::string& s) {
    if (s.size() < 8 || s.size() > 64) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

// A leaderboard entry may only be written while its season is the current one; the shared season
// lock keeps the season closer from ranking while the write is in flight.
void requireCurrentSeason(SqlConnection& c, const PathInfo& info) {
    Database::lockKey(c, SeasonState::kLockKey, true);
    // Read after the lock, so the season cannot be closed between this read and the write. With no
    // season stored yet, season 1 is the current one.
    auto current = SeasonState::current(c).value_or(1);
    // Later seasons are refused as well as earlier ones.
    if (info.season != current) throw ApiError(409, "Season closed");
}

void setScoreTime(StoredDocument& doc, const std::optional<StoredDocument>& before, int64_t now) {
    // A missing score is held as null, so that gaining or losing a score counts as a change.
    json oldScore = before && before->fields.contains("Score") ? before->fields["Score"] : json();
    json newScore = doc.fields.contains("Score") ? doc.fields["Score"] : json();
    // The null comparison comes first: once both sides agree and the new score is not null, the
    // old one is a number too and can be read as a double.
    bool changed =
        oldScore.is_null() != newScore.is_null() || (!newScore.is_null() && oldScore.get<double>() != newScore.get<double>());
    // An unchanged score keeps its old time. If 500 is stored and a maximum of 400 arrives, the
    // score stays 500 and so does scoreAt. A new document gets the current time even without a
    // score.
    doc.scoreAt = changed || !before ? now : before->scoreAt;
}

// The rating arithmetic the game uses, applied to the stored values under the document's lock:
// a first vote counts one more rating, a changed vote replaces the player's previous one.
void applyVote(SqlConnection& c, StoredDocument& level, const std::string& userId, int64_t rating) {
    // The votes table remembers each player's last rating for a level. A row found here means the
    // vote replaces an earlier one.
    auto rows = c.query("SELECT rating FROM votes WHERE level_id = ? AND user_id = ?", {level.id, userId});
    float n = float(level.fields.value("RateTime", int64_t(20)));
    float r = float(level.fields.value("Rate", 3.0));
    float vote = float(rating);
    if (rows.empty()) {
        // A level at Rate 3 and RateTime 20 that gets a first vote of 5 moves to (5 + 3 * 20) /
        // 21, about 3.095, and RateTime becomes 21.
        float average = std::clamp((vote + r * n) / (n + 1.0f), 0.0f, 5.0f);
        level.fields["Rate"] = double(average);
        level.fields["RateTime"] = level.fields.value("RateTime", int64_t(20)) + 1;
        c.queue("INSERT INTO votes (level_id, user_id, rating) VALUES (?, ?, ?)", {level.id, userId, rating});
        LevelIndex::voted(c, level.id, rating, 1);
    } else {
        int64_t before = std::stoll(*rows[0][0]);
        float old = float(before);
        // Takes the old vote out and puts the new one in, with the count unchanged. Changing that
        // 5 to a 2 gives (2 - 5 + 65) / 21, about 2.952, the same as if the first vote had been 2.
        float average = std::clamp((vote - old + r * n) / n, 0.0f, 5.0f);
        level.fields["Rate"] = double(average);
        c.queue("UPDATE votes SET rating = ? WHERE level_id = ? AND user_id = ?", {rating, level.id, userId});
        // Passes on the difference only, so a change from 2 to 5 counts as 3, with 0 where a first
        // vote passes 1.
        LevelIndex::voted(c, level.id, rating - before, 0);
    }
}

// The starting values are fixed so that an uploader cannot give a new level a head start. Rate 3
// with RateTime 20 weighs like twenty earlier votes of 3 in applyVote, which keeps the first real
// votes from swinging the average.
void checkLevelRecord(const json& f, const std::string& id) {
    requireOnly(f, {"LevelDataLocation", "LevelName", "Owner", "Rate", "RateTime", "Popular", "Time"});
    if (f.value("LevelDataLocation", std::string()) != "level_editor/" + id)
        throw ApiError(400, "LevelDataLocation must be level_editor/ + the document id");
    requireString(f, "LevelName", kMaxNameBytes, true, true);
    requireString(f, "Owner", kMaxNameBytes, true, true);
    if (!f.contains("Rate") || !f["Rate"].is_number() || f["Rate"].get<double>() != 3.0)
        throw ApiError(403, "A new level starts with Rate 3");
    if (!f.contains("RateTime") || !f["RateTime"].is_number_integer() || f["RateTime"].get<int64_t>() != 20)
        throw ApiError(403, "A new level starts with RateTime 20");
    if (!f.contains("Popular") || !f["Popular"].is_number_integer() || f["Popular"].get<int64_t>() != 0)
        throw ApiError(403, "A new level starts with Popular 0");
    if (!f.contains("Time") || !isTimestamp(f["Time"])) throw ApiError(400, "Time must be a timestamp");
}

// Answers the fields as they are stored: the name trimmed.
json checkProfile(const json& f) {
    // Both fields are optional, so an update can send just the one that changes.
    requireOnly(f, {"PlayerName", "CountryFlagId"});
    requireString(f, "PlayerName", kMaxNameBytes, false, true);
    requireString(f, "CountryFlagId", 32, false, true);
    json stored = f;
    if (f.contains("PlayerName")) stored["PlayerName"] = PlayerName::require(f["PlayerName"].get<std::string>());
    return stored;
}

// Score is optional here because an update may bring it through a transform. set() asks for it
// separately.
void checkEntry(const json& f, const std::string& userId) {
    requireOnly(f, {"UserDataDocumentId", "Score"});
    if (f.contains("UserDataDocumentId") && f["UserDataDocumentId"] != userId)
        throw ApiError(403, "UserDataDocumentId must be your own user id");
    if (f.contains("Score")) requireScore(f["Score"]);
}

} // namespace

// Needs the six-segment path of a leaderboard entry, where index 4 is the level. The level is
// either in the configured set or an uploaded one, and only a GUID is worth looking up among the
// uploads.
void DocumentService::requireKnownBoard(SqlConnection& c, const DocumentPath& p) const {
    const std::string& level = p[4];
    if (levels_.count(level)) return;
    if (isGuid(level) && DocumentStore::get(c, "level_editor", level)) return;
    throw ApiError(404, "No such level: " + level);
}

// Leaves out the owner and the score time, so neither reaches a client through an answer.
json DocumentService::toJson(const StoredDocument& d) {
    std::string path = d.collection + "/" + d.id;
    return json{{"id", d.id}, {"path", path}, {"fields", d.fields}};
}

json DocumentService::get(const Caller&, const DocumentPath& p) {
    requireDocument(p);
    // Feedback can hold an email address, so it is refused here by document and in query() by
    // collection.
    if (classify(p).kind == PathKind::Feedback) throw ApiError(403, "Feedback is write-only");
    std::optional<StoredDocument> doc;
    db_.withConnection([&](SqlConnection& c) { doc = DocumentStore::get(c, p.collection(), p.id()); });
    if (!doc) throw ApiError(404, "Document not found");
    return toJson(*doc);
}

json DocumentService::query(const Caller&, const DocumentPath& collection, const std::string& orderBy, int64_t limit) {
    if (!collection.isCollection()) throw ApiError(400, "Not a collection path");
    if (collection.size() == 1 && collection[0] == "feedback") throw ApiError(403, "Feedback is write-only");
    // Order fields come from a fixed set, so a caller cannot sort by an arbitrary name.
    if (!DocumentStore::isOrderField(orderBy)) throw ApiError(400, "Unsupported order field");
    if (limit < 1 || limit > kMaxQueryLimit) throw ApiError(400, "Limit out of range");
    json docs = json::array();
    db_.withConnection([&](SqlConnection& c) {
        for (auto& d : DocumentStore::query(c, collection.text(), orderBy, limit, true)) docs.push_back(toJson(d));
    });
    return json{{"documents", docs}};
}

json DocumentService::standing(const DocumentPath& board, const std::string& userId, int64_t neighbours) {
    auto entry = DocumentPath::parse(board.text() + "/" + userId);
    // Adding the user id and classifying the result checks the season, the board type and the id
    // together. An id such as "a/b" on a five-segment board makes seven segments and is refused.
    // The null test must stay ahead of the dereference.
    if (!board.isCollection() || !entry || classify(*entry).kind != PathKind::LeaderboardEntry)
        throw ApiError(400, "Not a leaderboard and a player");
    BoardStanding s;
    db_.withConnection([&](SqlConnection& c) { s = BoardStanding::of(c, board.text(), userId, neighbours); });
    // A player without an entry is a normal answer with null values, not a 404.
    if (!s.entry)
        return json{
            {"entry", nullptr}, {"position", nullptr}, {"beyondCap", false}, {"above", json::array()}, {"below", json::array()}};
    // Numbers the documents upwards from `first`, so the list must already be in board order.
    auto listed = [](const std::vector<StoredDocument>& docs, int64_t first) {
        json out = json::array();
        for (size_t i = 0; i < docs.size(); ++i) {
            json d = toJson(docs[i]);
            d["position"] = first + int64_t(i);
            out.push_back(std::move(d));
        }
        return out;
    };
    // With the player at position 10 and three entries above, `above` starts at 10 - 3 and gets 7,
    // 8 and 9, while `below` starts at 11.
    return json{{"entry", toJson(*s.entry)},
                {"position", s.position},
                {"beyondCap", s.beyondCap},
                {"above", listed(s.above, s.position - int64_t(s.above.size()))},
                {"below", listed(s.below, s.position + 1)}};
}

json DocumentService::add(const Caller& caller, const DocumentPath& collection, const json& given) {
    if (!collection.isCollection()) throw ApiError(400, "Not a collection path");
    // Comes before the checks by kind, which rely on the fields being an object.
    validateFields(given, kMaxDocumentBytes);
    std::string name = collection.text();
    json fields = given;
    // Only profiles and feedback can be added under an id made by the server. Levels and
    // leaderboard entries are written through set() or update(), where the caller names the
    // document.
    if (name == "user") {
        fields = checkProfile(given);
    } else if (name == "feedback") {
        requireOnly(fields, {"Email", "Notes", "Time"});
        requireString(fields, "Email", 320, true);
        requireString(fields, "Notes", 8 * 1024, true);
        if (fields.contains("Time") && !isTimestamp(fields["Time"])) throw ApiError(400, "Time must be a timestamp");
    } else {
        throw ApiError(403, "Documents cannot be added to this collection");
    }
    json answer;
    // A conflict runs this body again, so the time, the id, the token and the answer are all made
    // inside it, and the client receives the ones that were committed.
    db_.transaction([&](SqlConnection& c) {
        int64_t now = nowMicros();
        StoredDocument d{name, Secrets::newId(), fields, "", 0};
        if (name == "user") {
            d.owner = d.id;
            // The tally is part of this transaction, so the throw for a refused signup also rolls
            // back what was just added to it.
            if (DailyTally::add(c, signupKey(caller.address), DailyTally::day(now), 1) > signupsPerAddress_)
                throw QuotaError(429, "signupsPerAddressPerDay", signupsPerAddress_, DailyTally::secondsLeftInDay(now),
                                 "This address has signed up its " + std::to_string(signupsPerAddress_) +
                                     " new players for today");
        }
        DocumentStore::put(c, d, now);
        // The token is issued in the transaction that stores the profile, so neither is committed
        // without the other. It is added to the answer alone, not to the stored fields.
        answer = toJson(d);
        if (name == "user") answer["token"] = DeviceRegistry::issue(c, d.id, now);
    });
    return answer;
}

json DocumentService::set(const Caller& caller, const DocumentPath& p, const json& given) {
    requireDocument(p);
    validateFields(given, kMaxDocumentBytes);
    PathInfo info = classify(p);
    json answer;
    json fields = given;
    // These checks need no stored data, so a bad request fails before it takes a lock.
    switch (info.kind) {
    case PathKind::User:
        requireOwnUser(caller, p.id());
        fields = checkProfile(given);
        break;
    case PathKind::Level:
        caller.requireUser();
        // The lower-case rule gives each level one id and therefore one document path.
        if (!isGuid(p.id())) throw ApiError(400, "A level id is a lower-case GUID");
        checkLevelRecord(fields, p.id());
        break;
    case PathKind::LeaderboardEntry:
        requireOwnUser(caller, p.id());
        checkEntry(fields, p.id());
        if (!fields.contains("Score")) throw ApiError(400, "Missing field Score");
        if (verifiedScores_ && !caller.verifiedRun) throw ApiError(403, "Scores count only through a verified run");
        break;
    default: throw ApiError(403, "This document is written by the server only");
    }
    db_.transaction([&](SqlConnection& c) {
        int64_t now = nowMicros();
        // The season lock comes before the document's lock in every transaction that takes both.
        if (info.kind == PathKind::LeaderboardEntry) requireCurrentSeason(c, info);
        // Taken before the read, so that two writers of the same path cannot both act on the same
        // old state.
        Database::lockKey(c, p.text());
        auto before = DocumentStore::get(c, p.collection(), p.id());
        // The document is built from the given fields alone, so a stored field that the request
        // leaves out is gone afterwards. update() merges instead.
        StoredDocument d{p.collection(), p.id(), fields, "", 0};
        if (info.kind == PathKind::LeaderboardEntry) requireKnownBoard(c, p);
        // Setting a level can only create it: an id in use or listed in retired_ids answers 409.
        // The Time sent by the client is replaced by the server's, where a clock value of
        // 1700000000123456 microseconds becomes 1700000000 seconds and 123456000 nanos.
        if (info.kind == PathKind::Level) {
            if (before ||
                !c.query("SELECT id FROM retired_ids WHERE collection = ? AND id = ?", {p.collection(), p.id()}).empty())
                throw ApiError(409, "Level id already used");
            // The upload time orders the newest list and frees the uploader's held coins a day
            // later, so it is the server's clock, not the client's.
            d.fields["Time"] = makeTimestamp(now / 1000000, int32_t(now % 1000000) * 1000);
            // Dereferences the user id, which is why the switch above calls requireUser for
            // levels.
            LevelFolder::settle(c, p.id(), *caller.userId, now);
            d.owner = *caller.userId;
            LevelIndex::added(c, p.id(), d.owner, d.fields.value("LevelName", ""), now);
        } else if (info.kind == PathKind::User) {
            // Replaces the fields of an existing profile and keeps its owner. A profile made here
            // would have no device token, as add() is where one is issued.
            if (!before) throw ApiError(404, "Profiles are created by adding to user");
            d.owner = before->owner;
        } else {
            // The switch has refused the other kinds, so this is a leaderboard entry. Its id is
            // the player's, and UserDataDocumentId is filled in even when the request left it out.
            d.owner = p.id();
            d.fields["UserDataDocumentId"] = p.id();
        }
        // Needs the final fields and the state from before, so it comes after the branches and
        // ahead of the store.
        setScoreTime(d, before, now);
        DocumentStore::put(c, d, now);
        answer = toJson(d);
    });
    return answer;
}

json DocumentService::update(const Caller& caller, const DocumentPath& p, const json& given, const json& transforms,
                             bool createIfMissing) {
    requireDocument(p);
    validateFields(given, kMaxDocumentBytes);
    json fields = given;
    // Each transform can cost a database statement under the document's lock, so their number is
    // bounded.
    if (!transforms.is_array() || transforms.size() > 8) throw ApiError(400, "Transforms must be a short array");
    PathInfo info = classify(p);
    const std::string& user = caller.requireUser();

    switch (info.kind) {
    case PathKind::User:
        requireOwnUser(caller, p.id());
        fields = checkProfile(given);
        if (!transforms.empty()) throw ApiError(403, "No transforms on a profile");
        break;
    case PathKind::Level:
        // Ratings and play counts are worked out from stored values, so a client cannot write them
        // directly.
        if (!fields.empty()) throw ApiError(403, "Level fields change only through transforms");
        break;
    case PathKind::LeaderboardEntry:
        requireOwnUser(caller, p.id());
        checkEntry(fields, p.id());
        if (verifiedScores_ && !caller.verifiedRun && fields.contains("Score"))
            throw ApiError(403, "Scores count only through a verified run");
        break;
    case PathKind::RankRecord:
        requireOwnUser(caller, p.id());
        // Ranks and collected prizes are not writable as fields. A prize is taken through the
        // collect transform.
        requireOnly(fields, {"Converted"});
        if (fields.contains("Converted") && !fields["Converted"].is_boolean()) throw ApiError(400, "Converted must be a boolean");
        break;
    default: throw ApiError(403, "This document is written by the server only");
    }
    // A mistyped id of another kind therefore gets an error instead of creating an empty document.
    if (createIfMissing && info.kind != PathKind::LeaderboardEntry)
        throw ApiError(403, "Only leaderboard entries are created by an update");

    // Check the transforms' shapes before touching the database.
    int plays = 0, votes = 0;
    // What passes here is applied below without further shape checks, so an operation added there
    // needs its check in this loop.
    for (const auto& t : transforms) {
        if (!t.is_object()) throw ApiError(400, "A transform is an object");
        std::string op = t.value("op", "");
        std::string field = t.value("field", "");
        if (info.kind == PathKind::RankRecord) {
            if (op != "collect" || !t.contains("board") || !t["board"].is_string() ||
                (t["board"] != "TopScore" && t["board"] != "TotalScore") || !t.contains("level") || !t["level"].is_string() ||
                !t.contains("claim") || !t["claim"].is_string() || !validRunId(t["claim"].get<std::string>()) ||
                !t.value("double", json(false)).is_boolean())
                throw ApiError(400, "A rank record takes only the collect transform: board, level, claim, double");
            // A collect has no value, so it must skip the test that follows.
            continue;
        }
        if (!t.contains("value")) throw ApiError(400, "A transform needs a value");
        if (info.kind == PathKind::Level) {
            // One request is one play and at most one vote.
            if (op == "increment" && field == "Popular") {
                // The amount is fixed at 1, so a request cannot add several plays at once.
                requireInt(t["value"], 1, 1, "A play");
                if (++plays > 1) throw ApiError(400, "One play per request");
            } else if (op == "vote") {
                requireInt(t["value"], 1, 5, "Rating");
                if (++votes > 1) throw ApiError(400, "One vote per request");
            } else {
                throw ApiError(403, "Levels take only the Popular increment and the vote");
            }
        } else if (info.kind == PathKind::LeaderboardEntry && field == "Score") {
            // Covers scores sent through a transform. The switch above covers those sent as a
            // plain field.
            if (verifiedScores_ && !caller.verifiedRun) throw ApiError(403, "Scores count only through a verified run");
            requireScore(t["value"]);
            // Each board type takes one operation: a top score keeps the best result, and a total
            // adds up runs. The opposite pairing falls through to the 403 below.
            if (op == "maximum" && !info.totalScore) continue;
            if (op == "increment" && info.totalScore) {
                // An increment is not repeatable by nature, so it must carry an id by which a
                // retry can be recognised.
                if (!t.contains("runId") || !t["runId"].is_string() || !validRunId(t["runId"].get<std::string>()))
                    throw ApiError(400, "A score increment needs a run id");
                continue;
            }
            throw ApiError(403, "Top scores take the maximum, total scores the increment");
        } else {
            throw ApiError(403, "Transform not allowed here");
        }
    }

    json answer;
    db_.transaction([&](SqlConnection& c) {
        int64_t now = nowMicros();
        if (info.kind == PathKind::LeaderboardEntry) requireCurrentSeason(c, info);
        Database::lockKey(c, p.text());
        auto before = DocumentStore::get(c, p.collection(), p.id());
        // Only a first entry needs the level lookup; a player who already has an entry on the
        // board skips it.
        if (info.kind == PathKind::LeaderboardEntry && !before) requireKnownBoard(c, p);
        // A collected prize stays collected: Converted goes from false to true only.
        if (info.kind == PathKind::RankRecord && before && fields.contains("Converted") && !fields["Converted"].get<bool>() &&
            before->fields.value("Converted", false))
            throw ApiError(403, "Converted cannot be set back to false");
        StoredDocument d;
        if (before) {
            // Starting from the stored document keeps its owner and the fields this request does
            // not mention.
            d = *before;
        } else if (createIfMissing) {
            // The first entry starts with the player's id as its only field and as its owner, and
            // the score arrives through the merge or the transforms.
            d = StoredDocument{p.collection(), p.id(), json{{"UserDataDocumentId", p.id()}}, p.id(), 0};
        } else {
            throw ApiError(404, "Document not found");
        }
        // Given fields go in before the transforms, which then work on the merged values in the
        // order they were sent.
        for (auto it = fields.begin(); it != fields.end(); ++it) d.fields[it.key()] = it.value();
        for (const auto& t : transforms) {
            std::string op = t["op"];
            if (op == "collect") {
                applyCollect(d, t);
            } else if (op == "vote") {
                // Reads the rating and writes it back, which is sound only because the level's
                // lock is held.
                applyVote(c, d, user, t["value"].get<int64_t>());
            } else if (op == "increment" && info.kind == PathKind::Level) {
                // Most played counts players, not presses: one play per player and level a day.
                if (LevelIndex::played(c, p.id(), user, DailyTally::day(now)))
                    d.fields["Popular"] = d.fields.value("Popular", int64_t(0)) + t["value"].get<int64_t>();
            } else if (op == "maximum") {
                // An equal score is not a replacement, so the player keeps the earlier scoreAt.
                // With 900 stored, 850 and 900 change nothing and 950 takes over.
                if (!d.fields.contains("Score") || scoreBelow(d.fields["Score"], t["value"])) d.fields["Score"] = t["value"];
            } else if (op == "increment") {
                // A retried submission carries the same run id and is counted once.
                auto inserted = c.query("INSERT INTO applied_runs (doc_path, run_id, applied_at) VALUES (?, ?, ?) "
                                        "ON CONFLICT (doc_path, run_id) DO NOTHING RETURNING run_id",
                                        {p.text(), t["runId"].get<std::string>(), now});
                // A row comes back only when the run id was new. A first run of 300 on an entry
                // without a score gives 0 + 300, and sending it again adds nothing.
                if (!inserted.empty()) d.fields["Score"] = scoreSum(d.fields.value("Score", json(0)), t["value"]);
                else if (!d.fields.contains("Score")) d.fields["Score"] = 0;
            }
        }
        // The request was within the limit on its own, but the merged document may not be. The
        // throw also rolls back the votes, plays and run ids recorded above.
        if (d.fields.dump().size() > kMaxDocumentBytes) throw ApiError(413, "Document too large");
        // Compares with the state before all transforms, so several changes in one request count
        // as one.
        setScoreTime(d, before, now);
        DocumentStore::put(c, d, now);
        answer = toJson(d);
    });
    return answer;
}

// Sets the rating of levels above 2.0 from their play count, in one transaction for all levels.
// RateTime and the stored votes are left alone, so later votes build on the new rating.
int64_t DocumentService::renormaliseRatings() {
    int64_t changed = 0;
    db_.transaction([&](SqlConnection& c) {
        // Reset here because a rerun after a conflict would otherwise count the same levels twice.
        changed = 0;
        for (auto& level : DocumentStore::query(c, "level_editor", "Time", std::numeric_limits<int64_t>::max())) {
            // Poorly rated levels keep their rating, and a level without a Rate counts as 0 and is
            // skipped.
            if (level.fields.value("Rate", 0.0) <= 2.0) continue;
            float popular = float(level.fields.value("Popular", int64_t(0)));
            // Runs from 3 to 5 and levels off at 3000 plays: 0 plays give 3.0, 1500 give 4.0, and
            // 3000 or more give 5.0.
            level.fields["Rate"] = double(3.0f + 2.0f * std::clamp(popular / 3000.0f, 0.0f, 1.0f));
            DocumentStore::put(c, level, nowMicros());
            ++changed;
        }
    });
    // Logged after the commit, so the number is that of the run that took effect.
    Log::info("wreckdoll-cloud: ratings renormalised, " + std::to_string(changed) + " levels changed");
    return changed;
}

json DocumentService::remove(const Caller& caller, const DocumentPath& p) {
    requireDocument(p);
    // Levels are the only kind a player can delete. Profiles, scores and rank records are refused
    // whoever asks.
    if (classify(p).kind != PathKind::Level) throw ApiError(403, "This document cannot be deleted");
    const std::string& user = caller.requireUser();
    bool deleted = false;
    db_.transaction([&](SqlConnection& c) {
        Database::lockKey(c, p.text());
        auto before = DocumentStore::get(c, p.collection(), p.id());
        // A level that is not there is no error: deleting it twice answers false the second time.
        if (!before) return;
        // Ownership is read under the document's lock, from the stored owner and not from the
        // Owner field, which is text chosen by the uploader.
        if (before->owner != user) throw ApiError(403, "Not your level");
        deleted = LevelIndex::removeLevel(c, p.id());
    });
    return json{{"deleted", deleted}};
}

} // namespace wd::cloud
