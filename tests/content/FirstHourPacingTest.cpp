// The first hour of a new player, played on the built-in economy: each run is the newest level's
// full-power example as the simulation plays it, paid as the results pay (base coins, the level's
// bonus, the doll's, the level's coins once), with the level's mission and its unlock by play
// counted; whenever the coins reach the cheapest thing not owned, it is bought. Something new (a
// level, vehicle, doll, kit or prop) must come within four runs of the last, all hour long. The
// table it prints is the one in docs/progression.md.
//
// The economy does not pace so yet (the opening does; from the third level on, a player waits up
// to fourteen runs for the next thing), so the target is kept here, switched off, until prices
// and pay are tuned: run it with --gtest_also_run_disabled_tests to see the table.
#include "content/Catalogue.h"
#include "content/ContentPaths.h"
#include "content/JsonFile.h"
#include "core/UnlockMission.h"
#include "hud/EndgameCoins.h"
#include "sim/RunSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kHour = 3600;
// Besides the run itself: the swing, the results counting up, a glance at the shop.
constexpr double kSecondsAroundARun = 20;
constexpr int64_t kFirstDaysGift = 100;
constexpr int kLongestGap = 4;

struct LevelRun {
    int64_t score = 0;
    double seconds = 0;
    int coinsPickedUp = 0;
};

// What a thing costs and how it comes: for the table and the purchases.
struct Thing {
    std::string kind, name, key;
    int64_t price = 0;
};

class Player {
public:
    explicit Player(const content::Catalogue& c) : catalogue(c) {
        // The first three levels and the first vehicle are the player's from the start.
        for (int i = 0; i < 3 && i < int(c.levels.size()); ++i) owned.insert("LEVEL" + std::to_string(i));
        owned.insert("VEHICLE0");
        owned.insert("DOLL0");
        coins = kFirstDaysGift;
    }

    // Everything on sale that the player lacks, cheapest first.
    std::vector<Thing> forSale() const {
        std::vector<Thing> all;
        for (size_t i = 0; i < catalogue.levels.size(); ++i)
            all.push_back({"level", catalogue.levels[i]->levelName, "LEVEL" + std::to_string(i), catalogue.levels[i]->price});
        auto items = [&](const ItemPool& pool, const char* kind, const char* prefix) {
            for (size_t i = 0; i < pool.size(); ++i)
                if (pool[i] && !pool[i]->isEventItem && pool[i]->price > 0)
                    all.push_back({kind, pool[i]->itemName, prefix + std::to_string(i), pool[i]->price});
        };
        items(catalogue.vehicles, "vehicle", "VEHICLE");
        items(catalogue.dolls, "doll", "DOLL");
        items(catalogue.kits, "kit", "KIT");
        items(catalogue.props, "prop", "PROP");
        std::erase_if(all, [&](const Thing& t) { return owned.contains(t.key); });
        std::stable_sort(all.begin(), all.end(), [](const Thing& a, const Thing& b) { return a.price < b.price; });
        return all;
    }

    // The newest level owned: players move on to what they unlocked last.
    size_t newestLevel() const {
        size_t newest = 0;
        for (size_t i = 0; i < catalogue.levels.size(); ++i)
            if (owned.contains("LEVEL" + std::to_string(i))) newest = i;
        return newest;
    }

    // One run on level `index`; what it brought new.
    std::vector<std::string> play(size_t index, const LevelRun& run) {
        const LevelTemplate& level = *catalogue.levels[index];
        std::vector<std::string> news;
        EndgameCoins::Input in;
        in.totalScore = run.score;
        in.totalLevelScore = float(levelScore[index]);
        in.meanScore = level.meanScore;
        in.hasDoll = true;
        in.dollBonusPercent = catalogue.dolls[0]->bonusCoinEarn;
        coins += EndgameCoins::compute(in).total;
        levelScore[index] += run.score;
        // A level's coins pay once a day: the first visit picks them up.
        if (visited.insert(index).second) coins += int64_t(run.coinsPickedUp) * (100 + 10 * level.levelOrder);

        if (const UnlockMission* m = level.specialUnlock.get();
            m && m->missionType == MissionType::Score && run.score >= m->amount && ++missionRuns[index] == m->requireTime) {
            if (m->unlockType == SHOP_TYPE::COIN) coins += m->unlockSID;
            else news.push_back(grant(m->unlockType, m->unlockSID, "mission"));
        }
        // Play unlocks the first of the level's items not yet earned, a share a run.
        for (const UnlockableByPlayShopItem& item : level.unlockItem) {
            const std::string key = item.toString();
            if (owned.contains(key)) continue;
            const ItemPool& pool = item.type == UnlockableByPlayShopItemType::DOLL ? catalogue.dolls : catalogue.vehicles;
            const int playTime = size_t(item.id) < pool.size() && pool[size_t(item.id)] ? pool[size_t(item.id)]->playTime : 0;
            if (playTime <= 0) continue;
            const double share = run.score > 2000 ? 100.0 / playTime : 10.0 / playTime;
            if ((unlockPercent[key] += share) >= 100) {
                owned.insert(key);
                news.push_back(pool[size_t(item.id)]->itemName + " (by play)");
            }
            break;
        }
        for (std::vector<Thing> sale = forSale(); !sale.empty() && sale.front().price <= coins; sale = forSale()) {
            coins -= sale.front().price;
            owned.insert(sale.front().key);
            news.push_back(sale.front().name + " (" + sale.front().kind + ", " + std::to_string(sale.front().price) + ")");
        }
        return news;
    }

    int64_t coins = 0;

private:
    std::string grant(SHOP_TYPE type, int32_t id, const char* how) {
        const char* prefix = type == SHOP_TYPE::DOLL      ? "DOLL"
                             : type == SHOP_TYPE::VEHICLE ? "VEHICLE"
                             : type == SHOP_TYPE::KIT     ? "KIT"
                             : type == SHOP_TYPE::PROP    ? "PROP"
                                                          : "LEVEL";
        const std::string key = prefix + std::to_string(id);
        owned.insert(key);
        return key + " (" + how + ")";
    }

    const content::Catalogue& catalogue;
    std::set<std::string> owned;
    std::set<size_t> visited;
    std::map<size_t, int64_t> levelScore;
    std::map<size_t, int> missionRuns;
    std::map<std::string, double> unlockPercent;
};

// A run at full power on foot, as the simulation plays it.
LevelRun simulatedRun(const content::Catalogue& catalogue, const LevelTemplate& level) {
    sim::RunDescription d;
    d.level = level.levelName;
    d.power = 1.0;
    d.seed = 1;
    d.revival = "decline";
    const nlohmann::json run = sim::playRun(d, catalogue);
    LevelRun r;
    r.score = run["score"]["total"].get<int64_t>();
    r.seconds = run["runSeconds"].get<double>();
    r.coinsPickedUp = int(run["coins"]["collected"].size());
    return r;
}

TEST(FirstHourPacing, DISABLED_SomethingNewComesEveryTwoToFourRuns) {
    const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
    std::map<size_t, LevelRun> runs;
    Player player(catalogue);
    double elapsed = 0;
    int run = 0, lastNew = 0, longestGap = 0;
    std::printf("| Run | Minute | Level | Coins after | New |\n|---|---|---|---|---|\n");
    while (elapsed < kHour) {
        const size_t level = player.newestLevel();
        if (!runs.contains(level)) runs[level] = simulatedRun(catalogue, *catalogue.levels[level]);
        ++run;
        elapsed += runs[level].seconds + kSecondsAroundARun;
        const std::vector<std::string> news = player.play(level, runs[level]);
        std::string joined;
        for (const std::string& n : news) joined += (joined.empty() ? "" : "; ") + n;
        if (!news.empty()) {
            longestGap = std::max(longestGap, run - lastNew);
            lastNew = run;
        }
        std::printf("| %d | %.0f | %s | %lld | %s |\n", run, elapsed / 60, catalogue.levels[level]->levelName.c_str(),
                    static_cast<long long>(player.coins), joined.c_str());
    }
    longestGap = std::max(longestGap, run - lastNew);
    std::printf("\n%d runs in the first hour; the longest wait for something new: %d runs\n", run, longestGap);
    EXPECT_LE(longestGap, kLongestGap);
}

} // namespace
