// The first hour of a new player, played on the built-in economy: each run is the newest level's
// best example run (examples/runs) the player owns everything for, as the simulation plays it,
// paid as the results pay (base coins, the level's bonus, the vehicle's and the doll's, the
// level's coins once), with the level's mission and its unlock by play counted; whenever the
// coins reach the cheapest thing not owned, it is bought. Something new (a
// level, vehicle, doll, kit or prop) must come within four runs of the last, all hour long. The
// table it prints is the one in docs/progression.md.

#include "content/Catalogue.h"
#include "content/ContentPaths.h"
#include "content/JsonFile.h"
#include "core/UnlockMission.h"
#include "hud/EndgameCoins.h"
#include "sim/RunSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kHour = 3600;
// Besides the run itself: the swing, the results counting up, the next launch; and a visit to
// the shop for each thing bought.
constexpr double kSecondsAroundARun = 20;
constexpr double kSecondsInTheShop = 10;
constexpr int64_t kFirstDaysGift = 100;
constexpr int kLongestGap = 4;

// One example run as the simulation played it, with what the player must own for it.
struct LevelRun {
    std::string file;
    int64_t score = 0;
    double seconds = 0;
    int coinsPickedUp = 0;
    bool missionCounts = false;     // the run counts towards its level's mission
    std::string vehicle;            // "" on foot
    std::vector<std::string> needs; // item keys: its vehicle, kit and props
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
        // What costs nothing is everyone's (the crate, the first doll).
        auto free = [&](const ItemPool& pool, const char* prefix) {
            for (size_t i = 0; i < pool.size(); ++i)
                if (pool[i] && !pool[i]->isEventItem && pool[i]->price == 0) owned.insert(prefix + std::to_string(i));
        };
        free(c.vehicles, "VEHICLE");
        free(c.dolls, "DOLL");
        free(c.kits, "KIT");
        free(c.props, "PROP");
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

    // The key ("VEHICLE3") of the item named `name` in `pool`, or "" when there is none.
    static std::string keyOf(const ItemPool& pool, const char* prefix, const std::string& name) {
        for (size_t i = 0; i < pool.size(); ++i)
            if (pool[i] && pool[i]->itemName == name) return prefix + std::to_string(i);
        return "";
    }
    bool owns(const LevelRun& run) const {
        return std::all_of(run.needs.begin(), run.needs.end(), [&](const std::string& k) { return owned.contains(k); });
    }
    float vehicleBonus(const std::string& name) const {
        for (const auto& v : catalogue.vehicles)
            if (v && v->itemName == name) return v->bonusCoinEarn;
        return 0;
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
        in.hasVehicle = !run.vehicle.empty();
        in.vehicleBonusPercent = vehicleBonus(run.vehicle);
        in.hasDoll = true;
        in.dollBonusPercent = catalogue.dolls[0]->bonusCoinEarn;
        coins += EndgameCoins::compute(in).total;
        levelScore[index] += run.score;
        // A level's coins pay once a day: the first visit picks them up.
        if (visited.insert(index).second) coins += int64_t(run.coinsPickedUp) * (100 + 10 * level.levelOrder);

        if (const UnlockMission* m = level.specialUnlock.get();
            m && run.missionCounts && ++missionRuns[index] == m->requireTime) {
            if (m->unlockType == SHOP_TYPE::COIN) coins += m->unlockSID;
            else if (std::string got = grant(m->unlockType, m->unlockSID, "mission"); !got.empty()) news.push_back(got);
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
        if (!owned.insert(key).second) return "";
        const ItemPool* pool = type == SHOP_TYPE::DOLL      ? &catalogue.dolls
                               : type == SHOP_TYPE::VEHICLE ? &catalogue.vehicles
                               : type == SHOP_TYPE::KIT     ? &catalogue.kits
                               : type == SHOP_TYPE::PROP    ? &catalogue.props
                                                            : nullptr;
        const std::string name = pool && size_t(id) < pool->size() && (*pool)[size_t(id)] ? (*pool)[size_t(id)]->itemName
                                 : type == SHOP_TYPE::LEVEL && size_t(id) < catalogue.levels.size()
                                     ? catalogue.levels[size_t(id)]->levelName
                                     : key;
        return name + " (" + how + ")";
    }

    const content::Catalogue& catalogue;
    std::set<std::string> owned;
    std::set<size_t> visited;
    std::map<size_t, int64_t> levelScore;
    std::map<size_t, int> missionRuns;
    std::map<std::string, double> unlockPercent;
};

// Every example run of the built-in levels, by level, as the simulation plays them.
std::map<std::string, std::vector<LevelRun>> exampleRuns(const content::Catalogue& catalogue) {
    std::map<std::string, std::vector<LevelRun>> byLevel;
    auto play = [&](const sim::RunDescription& d, const std::string& file) {
        const nlohmann::json run = sim::playRun(d, catalogue);
        LevelRun r;
        r.file = file;
        r.score = run["score"]["total"].get<int64_t>();
        r.seconds = run["runSeconds"].get<double>();
        r.coinsPickedUp = int(run["coins"]["collected"].size());
        r.missionCounts = run["mission"].is_object() && run["mission"].value("counted", false);
        r.vehicle = d.vehicle;
        if (!d.vehicle.empty()) r.needs.push_back(Player::keyOf(catalogue.vehicles, "VEHICLE", d.vehicle));
        if (!d.kit.empty()) r.needs.push_back(Player::keyOf(catalogue.kits, "KIT", d.kit));
        for (const std::string& prop : d.props)
            if (!prop.empty()) r.needs.push_back(Player::keyOf(catalogue.props, "PROP", prop));
        byLevel[d.level].push_back(r);
    };
    // A launch at full power on foot is always there to play.
    for (const auto& level : catalogue.levels) {
        sim::RunDescription d;
        d.level = level->levelName;
        d.power = 1.0;
        d.revival = "decline";
        play(d, "full power on foot");
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(content::assetsDir() + "/../examples/runs"))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const sim::RunDescription d = sim::RunDescription::fromJson(content::readJsonFile(path.string()));
        if (!d.testLevel.empty() || d.doll != "Default Doll") continue;
        play(d, path.filename().string());
    }
    return byLevel;
}

TEST(FirstHourPacing, SomethingNewComesEveryTwoToFourRuns) {
    const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
    const auto examples = exampleRuns(catalogue);
    Player player(catalogue);
    double elapsed = 0;
    int run = 0, lastNew = 0, longestGap = 0;
    std::printf("| Run | Minute | Level | Run | Coins after | New |\n|---|---|---|---|---|---|\n");
    while (elapsed < kHour) {
        const size_t level = player.newestLevel();
        const LevelRun* best = nullptr;
        for (const LevelRun& r : examples.at(catalogue.levels[level]->levelName))
            if (player.owns(r) && (!best || r.score > best->score)) best = &r;
        ++run;
        elapsed += best->seconds + kSecondsAroundARun;
        const std::vector<std::string> news = player.play(level, *best);
        elapsed += kSecondsInTheShop * double(news.size());
        std::string joined;
        for (const std::string& n : news) joined += (joined.empty() ? "" : "; ") + n;
        if (!news.empty()) {
            longestGap = std::max(longestGap, run - lastNew);
            lastNew = run;
        }
        std::printf("| %d | %.0f | %s | %s | %lld | %s |\n", run, elapsed / 60, catalogue.levels[level]->levelName.c_str(),
                    best->file.c_str(), static_cast<long long>(player.coins), joined.c_str());
    }
    longestGap = std::max(longestGap, run - lastNew);
    std::printf("\n%d runs in the first hour; the longest wait for something new: %d runs\n", run, longestGap);
    EXPECT_LE(longestGap, kLongestGap);
}

} // namespace
