/*
 * Joins the cloud's level lists and actions with the id lists and ratings kept in the preferences.
 * Paging takes one of two routes: recents and favourites are cut from a local id list and looked
 * up, while the other types follow server keys remembered in pageKeys. Rating and deleting go to
 * the cloud first and change local data only after it succeeds. Ownership is judged by
 * MyLevelDocumentIDList, which decides who may favourite, delete, claim or report a level.
 */
#include "online/OnlineLevelManager.h"

#include "online/OnlineLevelApi.h"
#include "online/OnlineLevelData.h"
#include "platform/base/Log.h"
#include "platform/cloud/Cloud.h"
#include "platform/store/PreferenceStore.h"
#include "progression/PlayerPersistentData.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// Rewrites the whole stored value, so callers must pass the full set of ratings and not only the
// changed one.
void storeRatings(const std::vector<RatedOnlineLevel>& ratings) {
    std::vector<std::string> texts;
    for (const RatedOnlineLevel& r : ratings) texts.push_back(r.ToString());
    wd::Prefs::setString(OnlineLevelManager::RatedOnlineLevelsKey, OnlineIdList::Join(texts));
}

} // namespace

bool RatedOnlineLevel::Parse(const std::string& text, RatedOnlineLevel* out) {
    // Cuts at the last underscore, so an id may contain some itself: "a_b_4" gives "a_b" and 4. An
    // empty id, a missing number or a rate outside 1 to 5 returns false, and *out may already be
    // changed by then.
    const size_t cut = text.rfind('_');
    if (cut == std::string::npos || cut == 0) return false;
    try {
        out->DocumentID = text.substr(0, cut);
        out->Rate = std::stoi(text.substr(cut + 1));
    } catch (const std::exception&) {
        return false;
    }
    return out->Rate >= 1 && out->Rate <= 5;
}

std::string OnlineLevelManager::DocumentPath(const std::string& id) { return OnlineLevelData::DocumentPath(id); }

// A null result tells the pager to ask the cloud for this type instead.
const OnlineIdList* OnlineLevelManager::ListOf(OnlineLevelSortType type) {
    switch (type) {
    case OnlineLevelSortType::Recent: return &RecentDocumentIDList;
    case OnlineLevelSortType::Favourite: return &FavoriteDocumentIDList;
    default: return nullptr; // the player's own levels are listed by the cloud, which knows them all
    }
}

namespace {

const char* serverList(OnlineLevelSortType type) {
    switch (type) {
    case OnlineLevelSortType::Rate: return "best";
    case OnlineLevelSortType::Popular: return "popular";
    case OnlineLevelSortType::MyLevel: return "mine";
    case OnlineLevelSortType::Search: return "search";
    // Time ends up here. Recent and Favourite would too, but the pager serves them from their id
    // lists first.
    default: return "new";
    }
}

// Per list (and search words), the key of each page reached so far: page 0 starts at "", and an
// entry of `kEnd` marks the page after the last.
const std::string kEnd = "\x01end";
// Lives until the program ends or ForgetPageKeys empties it; keys of a changed list stay in use
// until then.
std::map<std::string, std::vector<std::string>>& pageKeys() {
    static std::map<std::string, std::vector<std::string>> keys;
    return keys;
}

} // namespace

void OnlineLevelManager::ForgetPageKeys() { pageKeys().clear(); }

wd::Task<OnlineLevelManager::Page> OnlineLevelManager::GetDocumentsSnapShotOnlineVer2(int page, OnlineLevelSortType type,
                                                                                      OnlineLevelSortPeriod, std::string search) {
    // Pages run from 0 to 98, and the result carries the clamped number, which may differ from the
    // one asked for.
    page = std::clamp(page, 0, MAX_PAGES - 1);
    Page result{{}, type, page};
    if (const OnlineIdList* list = ListOf(type)) {
        const std::vector<std::string> ids = list->Get();
        // With 16 ids, page 2 starts at 14 and takes the last two; page 3 would start at 21, past
        // the end, and comes back empty.
        const size_t first = size_t(page) * MAX_LEVEL_IN_GROUP;
        if (first >= ids.size()) co_return result;
        const std::vector<std::string> wanted(ids.begin() + long(first),
                                              ids.begin() + long(std::min(ids.size(), first + MAX_LEVEL_IN_GROUP)));
        result.documents = co_await OnlineLevelApi::Lookup(wanted);
        co_return result;
    }
    if (type == OnlineLevelSortType::Search && search.empty()) co_return result;
    // The search words are part of the map key, so each search pages through its own keys.
    std::vector<std::string>& keys = pageKeys()[std::string(serverList(type)) + "|" + search];
    if (keys.empty()) keys.push_back("");
    // Walks on from the last page whose key is known (paging goes one page at a time, so this is
    // one request, except after a change of list).
    while (int(keys.size()) <= page && keys.back() != kEnd) {
        // Only the next key is kept from a walked page. Asking for page 2 with just the first key
        // known fetches pages 0 and 1 here, then page 2 below.
        OnlineLevelApi::Page walked = co_await OnlineLevelApi::List(serverList(type), search, keys.back(), MAX_LEVEL_IN_GROUP);
        keys.push_back(walked.next.empty() ? kEnd : walked.next);
    }
    // If page 1 was the last, the keys are "", its key and kEnd: page 2 finds kEnd, page 5 lies
    // beyond the keys, and both come back empty.
    if (int(keys.size()) <= page || keys[size_t(page)] == kEnd) co_return result;
    OnlineLevelApi::Page answer = co_await OnlineLevelApi::List(serverList(type), search, keys[size_t(page)], MAX_LEVEL_IN_GROUP);
    // Adds the following page's key on the first visit only; a return to this page finds it known
    // and must not add it twice.
    if (int(keys.size()) == page + 1) keys.push_back(answer.next.empty() ? kEnd : answer.next);
    result.documents = std::move(answer.documents);
    co_return result;
}

bool OnlineLevelManager::IsMyLevel(const wd::DocumentSnapshot& level) { return MyLevelDocumentIDList.Contains(level.id()); }
bool OnlineLevelManager::CheckFavourite(const wd::DocumentSnapshot& level) { return FavoriteDocumentIDList.Contains(level.id()); }

// One's own level, or a snapshot without an id, is ignored and raises no event. Otherwise the
// event follows both adding and removing, so a listener has to ask CheckFavourite which it was.
void OnlineLevelManager::SetFavourite(const wd::DocumentSnapshot& level) {
    if (level.id().empty() || IsMyLevel(level)) return;
    if (CheckFavourite(level)) FavoriteDocumentIDList.Remove(level.id());
    else FavoriteDocumentIDList.MoveToFront(level.id());
    OnSetFavourite(level);
}

void OnlineLevelManager::AddRecentLevel(const wd::DocumentSnapshot& level) {
    if (!level.id().empty()) RecentDocumentIDList.MoveToFront(level.id());
}

wd::Task<wd::DocumentSnapshot> OnlineLevelManager::AddPopular(wd::DocumentSnapshot level) {
    // Sends an increment instead of a new total, so a stale count in this snapshot is not written
    // over plays counted since.
    return wd::Cloud::database().transform(level.path(), {wd::FieldTransform::increment("Popular", 1)});
}

std::vector<RatedOnlineLevel> OnlineLevelManager::RatedOnlineLevels() {
    std::vector<RatedOnlineLevel> ratings;
    for (const std::string& text : OnlineIdList::Split(wd::Prefs::getString(RatedOnlineLevelsKey, ""))) {
        RatedOnlineLevel r;
        // Entries that do not parse are skipped here, and so vanish from the store at the next
        // rating, which writes back only what was read.
        if (RatedOnlineLevel::Parse(text, &r)) ratings.push_back(r);
    }
    return ratings;
}

int OnlineLevelManager::GetCurrentRateOfLevel(const wd::DocumentSnapshot& level) {
    for (const RatedOnlineLevel& r : RatedOnlineLevels())
        if (r.DocumentID == level.id()) return r.Rate;
    // 0 means not rated, as stored ratings start at 1.
    return 0;
}

wd::Task<wd::DocumentSnapshot> OnlineLevelManager::RateLevel(wd::DocumentSnapshot level, int newRate) {
    if (newRate < 1 || newRate > 5) throw wd::TaskError("A rating is 1 to 5 stars");
    wd::Log::info("RateLevel: " + level.getString("LevelName") + "_" + std::to_string(newRate));
    wd::Task<wd::DocumentSnapshot> vote = wd::Cloud::database().transform(level.path(), {wd::FieldTransform::vote(newRate)});
    // Waiting on whenDone lets the cloud's own error go to the log while the player gets a
    // readable text.
    co_await vote.whenDone();
    if (!vote.isSucceeded()) {
        wd::Log::warning("Rate fail: " + vote.errorMessage());
        throw wd::TaskError("Your rating was not counted: check your internet connection and try again.");
    }
    // Kept only now that the cloud counted it, in place of an earlier rating of the level.
    std::vector<RatedOnlineLevel> ratings = RatedOnlineLevels();
    ratings.erase(
        std::remove_if(ratings.begin(), ratings.end(), [&](const RatedOnlineLevel& r) { return r.DocumentID == level.id(); }),
        ratings.end());
    ratings.push_back({level.id(), newRate});
    // The list was read after the wait for the vote, so a rating stored during that wait is kept.
    storeRatings(ratings);
    OnRate(vote.result());
    co_return vote.result();
}

wd::Task<> OnlineLevelManager::DeleteLevel(wd::DocumentSnapshot level) {
    if (level.id().empty() || !IsMyLevel(level)) throw wd::TaskError("Delete fail!");
    wd::Task<> remove = wd::Cloud::database().remove(level.path());
    co_await remove.whenDone();
    wd::Log::info(std::string("Delete Done: ") + (remove.isSucceeded() ? "true" : "false"));
    if (!remove.isSucceeded()) throw wd::TaskError("Delete fail!");
    // Done last: after a failed delete the level still counts as one's own, and the player can try
    // again.
    MyLevelDocumentIDList.Remove(level.id());
}

int64_t OnlineLevelManager::ClaimTime(const wd::DocumentSnapshot& level) {
    // An upload at second 1000 can be claimed from 87400 on.
    return level.getTimestamp("Time").value_or(wd::Timestamp{}).seconds + ClaimDelaySeconds;
}

// Looks only at the claim mark, not at the time; whether it is too early is the cloud's answer in
// ClaimCoin.
bool OnlineLevelManager::CheckCanClaimCoin(const wd::DocumentSnapshot& level) {
    return !ClaimedCoinLevelDocumentIDList.Contains(level.id());
}

std::string OnlineLevelManager::FormatRemaining(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    // Hours are not wrapped at a day: 90061 seconds give "25:01:01". Negative input shows as
    // "00:00:00".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

wd::Task<int64_t> OnlineLevelManager::ClaimCoin(wd::DocumentSnapshot level) {
    // Levels already marked as claimed stop here, without a request to the cloud.
    if (!level.exists() || !IsMyLevel(level) || !CheckCanClaimCoin(level)) co_return 0;
    const std::string id = level.id();
    OnlineLevelApi::Claim claim = co_await OnlineLevelApi::ClaimCoins(id);
    PlayerPersistentData* wallet = PlayerPersistentData::gInstance();
    // The cloud pays once, ever; the mark goes in with the coins, in the payment's own step.
    const auto mark = [id] {
        ClaimedCoinLevelDocumentIDList.Append(id);
        return true;
    };
    if (!claim.paid || claim.coins <= 0) {
        // Too early leaves no mark, since a mark would make CheckCanClaimCoin refuse the later,
        // valid claim.
        if (!claim.tooEarly) mark(); // paid before, on this device or another
        co_return 0;
    }
    if (!wallet || !wallet->credit(claim.coins, "online_level_claim", mark)) co_return 0;
    co_return claim.coins;
}

wd::Task<bool> OnlineLevelManager::ReportLevel(wd::DocumentSnapshot level, std::string reason) {
    if (IsMyLevel(level)) throw wd::TaskError("You cannot report your own level.");
    wd::Task<bool> report = OnlineLevelApi::Report(level.id(), reason);
    co_await report.whenDone();
    if (!report.isSucceeded()) throw wd::TaskError("Your report was not sent: check your internet connection and try again.");
    co_return report.result();
}

void OnlineLevelManager::CheckLevelsExist() {
    // The claimed list is left alone: it is what keeps a hold from being claimed twice.
    for (const OnlineIdList* list : {&FavoriteDocumentIDList, &RecentDocumentIDList, &MyLevelDocumentIDList}) {
        std::vector<std::string> ids;
        // Get returns a copy, so removing from the stored list inside this loop does not disturb
        // it. Malformed ids are dropped at once, without asking the cloud.
        for (const std::string& id : list->Get()) {
            if (OnlineLevelData::IsValidDocumentId(id)) ids.push_back(id);
            else list->Remove(id);
        }
        if (ids.empty()) continue;
        // Only ids the cloud says are gone are taken out, one by one from the list as it is then,
        // so ids added meanwhile stay; a failed lookup takes nothing out.
        OnlineLevelApi::Lookup(ids).then([list, ids](wd::Task<std::vector<wd::DocumentSnapshot>>& lookup) {
            // Results are matched to ids by position, so an answer of another length cannot be
            // matched and changes nothing.
            if (!lookup.isSucceeded() || lookup.result().size() != ids.size()) return;
            for (size_t i = 0; i < ids.size(); ++i)
                if (!lookup.result()[i].exists()) list->Remove(ids[i]);
        });
    }
}
