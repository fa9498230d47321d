#pragma once
#include "online/OnlineIdList.h"
#include "platform/base/Event.h"
#include "platform/cloud/CloudTypes.h"
#include "platform/core/Task.h"

#include <cstdint>
#include <string>
#include <vector>

// The ways of listing online levels: three lists of the cloud (newest, best rated, most played), the
// player's own uploads, two id lists kept on this device (recent, favourite), and Search, which
// finds levels by the words of their name.
enum class OnlineLevelSortType { Time = 0, Rate = 1, Popular = 2, Recent = 3, Favourite = 4, MyLevel = 5, Search = 6 };
// Travels with every request; nothing is filtered by it.
enum class OnlineLevelSortPeriod { Daily = 0, Weekly = 1, Monthly = 2, AllTime = 3 };

// One of the player's ratings as kept on this device: only ratings the cloud counted.
struct RatedOnlineLevel {
    std::string DocumentID;
    int Rate = 0;
    std::string ToString() const { return DocumentID + "_" + std::to_string(Rate); }
    static bool Parse(const std::string& text, RatedOnlineLevel* out);
};

// The online levels as this device sees them: pages of the cloud's lists, the id lists kept in the
// preference store (favourites, recents, uploads, claimed holds, ratings), plays, ratings,
// deletion and the claim of an upload's held coins. Asynchronous operations complete on the main
// thread; a failed task carries the text the player is shown.
class OnlineLevelManager {
public:
    static constexpr int MAX_LEVEL_IN_GROUP = 7;
    static constexpr int MAX_PAGES = 99;
    static constexpr int64_t HeldCoins = 10000; // taken at upload, claimed back a day later
    static constexpr int64_t ClaimDelaySeconds = 86400;

    static inline const OnlineIdList FavoriteDocumentIDList{"FavouriteDocumentIDList"};
    static inline const OnlineIdList RecentDocumentIDList{"RecentDocumentIDList"};
    static inline const OnlineIdList ClaimedCoinLevelDocumentIDList{"ClaimedCoinLevelDocumentIDList"};
    static inline const OnlineIdList MyLevelDocumentIDList{"MyLevelDocumentIDList"};
    static constexpr const char* RatedOnlineLevelsKey = "RatedOnlineLevels";

    static inline wd::Event<const wd::DocumentSnapshot&> OnSetFavourite;
    static inline wd::Event<const wd::DocumentSnapshot&> OnRate;

    struct Page {
        std::vector<wd::DocumentSnapshot> documents;
        OnlineLevelSortType type = OnlineLevelSortType::Time;
        int page = 0;
    };
    // Page `page` (from 0) of `type`, at most seven documents in display order; `search` holds the
    // words of a Search. The cloud's lists page by keys, so page 99 costs what page 1 does; pages
    // of the id lists hold a snapshot marked as not existing for a level deleted since.
    static wd::Task<Page> GetDocumentsSnapShotOnlineVer2(int page, OnlineLevelSortType type, OnlineLevelSortPeriod period,
                                                         std::string search = "");
    // Forgets the page keys, so the next pages are read from the first one (after a change).
    static void ForgetPageKeys();
    static const OnlineIdList* ListOf(OnlineLevelSortType type);

    static bool IsMyLevel(const wd::DocumentSnapshot& level);
    static bool CheckFavourite(const wd::DocumentSnapshot& level);
    // Toggles the favourite (never of one's own level) and raises OnSetFavourite.
    static void SetFavourite(const wd::DocumentSnapshot& level);
    static void AddRecentLevel(const wd::DocumentSnapshot& level);
    // One play counted by the cloud; answers the level as it is after it.
    static wd::Task<wd::DocumentSnapshot> AddPopular(wd::DocumentSnapshot level);

    // The player's 1-5 star rating, counted by the cloud (a second one replaces the first); kept
    // on this device only once the cloud counted it. Answers the level after the vote.
    static wd::Task<wd::DocumentSnapshot> RateLevel(wd::DocumentSnapshot level, int newRate);
    static std::vector<RatedOnlineLevel> RatedOnlineLevels();
    static int GetCurrentRateOfLevel(const wd::DocumentSnapshot& level);

    // Deletes one's own level (its files go with it) and drops it from the uploads.
    static wd::Task<> DeleteLevel(wd::DocumentSnapshot level);

    // When the held coins of one's own level may be claimed (Unix seconds).
    static int64_t ClaimTime(const wd::DocumentSnapshot& level);
    static bool CheckCanClaimCoin(const wd::DocumentSnapshot& level);
    // Seconds until the claim opens (0 or less: open), "HH:MM:SS" of it with all its hours.
    static std::string FormatRemaining(int64_t seconds);
    // Asks the cloud to pay the held coins of one's own level back, which it does once, ever, a day
    // after the upload; the coins paid go to the wallet with the claim mark in one step. Answers
    // the coins paid (0: nothing paid, already claimed or too early).
    static wd::Task<int64_t> ClaimCoin(wd::DocumentSnapshot level);
    // Reports another player's level for `reason` ("offensive", "broken", "spam", "copied", "other").
    static wd::Task<bool> ReportLevel(wd::DocumentSnapshot level, std::string reason);

    // Drops from the favourites, recents and uploads the ids whose level the cloud says is gone;
    // a failed read drops nothing, and ids added meanwhile stay.
    static void CheckLevelsExist();

    static std::string DocumentPath(const std::string& id);
};
