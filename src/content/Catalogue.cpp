/*
 * Turns catalogue.json and the files it names into one Catalogue, then wraps a copy of that in a
 * prefab whose builder fills the GameFlowData hub. Loading stops with an exception at the first
 * rule that is broken, so a caller never receives a half-filled catalogue. The order of steps
 * matters: the economy is read first because the loaders of the player's levels, dolls, vehicles,
 * kits and props take a pointer to it, its rows are checked once those are done, and seasonal
 * events load after the content because they are given the catalogue built so far.
 */
#include "content/Catalogue.h"

#include "content/Economy.h"
#include "content/DollBuilder.h"
#include "content/JsonFile.h"
#include "content/KitBuilder.h"
#include "content/LevelBuilder.h"
#include "content/PropBuilder.h"
#include "content/SeasonalEventBuilder.h"
#include "content/VehicleBuilder.h"
#include "core/GameFlowData.h"
#include "platform/core/GameObject.h"

namespace content {
namespace {

// Catalogue entries are file names below the data folder; nothing may point outside it.
std::string dataFile(const std::string& data, const std::string& name, const std::string& what) {
    if (name.empty() || name.front() == '/') throw ContentError(what + ": bad file name \"" + name + "\"");
    return data + "/" + name;
}

// A missing key reads as an empty list, so a catalogue may leave out any list read through here. A
// key that is present but is not a list of strings throws instead of being skipped.
std::vector<std::string> names(const nlohmann::json& j, const char* key, const std::string& what) {
    std::vector<std::string> out;
    auto it = j.find(key);
    if (it == j.end()) return out;
    if (!it->is_array()) throw memberError(j, key, what, "must be a list");
    for (const auto& n : *it) {
        if (!n.is_string()) throw memberError(j, key, what, "must list strings");
        out.push_back(n.get<std::string>());
    }
    return out;
}

// Ids must run 0, 1, 2 and so on in file order, so that an id can serve as an index into its pool.
// Ids 0, 2 fail at position 1. An empty pool passes.
template <class T>
void checkPositions(const T& pool, const std::string& what) {
    for (size_t i = 0; i < pool.size(); ++i)
        if (pool[i]->id != int32_t(i)) throw ContentError(what + ": item ids must equal their positions");
}

// The game lists levels by price (levelOrder follows); the data must say the same, and no two
// levels may share a name (their stored keys) or an id (their scores).
void checkLevelOrder(const LevelList& levels, const std::string& what) {
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelTemplate& l = *levels[i];
        if (l.levelOrder != int32_t(i))
            throw ContentError(what + ": level " + l.levelName + " stands at " + std::to_string(i) + " but says levelOrder " +
                               std::to_string(l.levelOrder));
        // The comparison is strict, so equal prices fail as well: 0, 500, 500 stops at the third
        // level. The first level has no predecessor and may have any price.
        if (i > 0 && l.price <= levels[i - 1]->price)
            throw ContentError(what + ": level " + l.levelName + " must cost more than the level before it");
        // Comparing with the earlier levels alone still covers each pair once. A match on either
        // the name or the id is enough to throw.
        for (size_t k = 0; k < i; ++k)
            if (levels[k]->levelName == l.levelName || levels[k]->levelID == l.levelID)
                throw ContentError(what + ": levels " + levels[k]->levelName + " and " + l.levelName + " share a name or an id");
    }
}

// A look sample's price in coins: none is free; a negative one is a mistake in the file.
int32_t price(const nlohmann::json& sample, const std::string& what) {
    // A sample without a price costs 0. The round trip through int32_t catches fractions: 2.5
    // becomes 2, which differs from 2.5, so it throws.
    const float coins = number(sample, "price", what, 0.0f);
    if (coins < 0 || coins != float(int32_t(coins)))
        throw ContentError(what + ": a sample's price must be whole coins, 0 or more");
    return int32_t(coins);
}

// The colours screen steps through a sample list by id, so each id is its position.
template <class T>
void checkSamplePositions(const std::vector<T>& samples, const char* list, const std::string& what) {
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i].id != int32_t(i)) throw ContentError(what + ": " + list + " ids must equal their positions");
}

} // namespace

// A goal of 0 would be reached before anything was done, and every step would pay at once.
GameAchievement makeAchievement(const nlohmann::json& a, const std::string& what) {
    GameAchievement g;
    const double id = number(a, "achieID", what);
    // The id is held as a double so that a fraction survives long enough to be refused: 3.5 casts
    // to 3 and no longer matches. The range tests come first and short-circuit, so the cast only
    // ever sees a value from 0 to 8.
    if (id < 0 || id > 8 || id != double(int32_t(id)))
        throw memberError(a, "achieID", what, "must be an achievement id from 0 to 8");
    g.achieID = ACHIEVEMENT_ID(int32_t(id));
    const double amount = number(a, "baseAmount", what);
    // Fractions are accepted here and cut off by the cast, 2.9 becoming 2. The lower limit of 1 is
    // tested before that, so 0.5 is refused rather than turned into a goal of 0, and the upper
    // limit keeps the value within int32_t.
    if (amount < 1 || amount > 1e9) throw memberError(a, "baseAmount", what, "must be a goal from 1 to 10^9");
    g.baseAmount = int32_t(amount);
    const double reward = number(a, "baseReward", what);
    if (reward < 0 || reward > 1e9) throw memberError(a, "baseReward", what, "must be a prize from 0 to 10^9");
    g.baseReward = int32_t(reward);
    g.prepKey = text(a, "prepKey", what);
    // The key has to be non-empty as well as present, since loadCatalogue tells achievements apart
    // by it.
    if (g.prepKey.empty()) throw memberError(a, "prepKey", what, "must name the achievement's stored keys");
    return g;
}

// The player's levels are searched before the test grounds, so a player's level wins if both lists
// hold the name. The returned pointer shares ownership, so the template outlives the catalogue if
// the caller keeps it.
std::shared_ptr<LevelTemplate> Catalogue::level(const std::string& levelName) const {
    for (const LevelList* list : {&levels, &testLevels})
        for (auto& l : *list)
            if (l->levelName == levelName) return l;
    return nullptr;
}

Catalogue loadCatalogue(const std::string& assets) {
    const std::string data = assets + "/data";
    const std::string what = data + "/catalogue.json";
    const nlohmann::json j = readJsonFile(what);
    JsonDocumentScope scope(what, j);
    Catalogue c;
    // One Economy object is shared by address between the loaders below, so it has to stay alive
    // and be the same object until checkEveryRowUsed has run.
    Economy economy = Economy::load(data + "/economy.json");
    for (const std::string& name : names(j, "levels", what))
        c.levels.push_back(loadLevelTemplate(dataFile(data, name, what), &economy));
    checkLevelOrder(c.levels, what);
    // Test grounds load without the economy and are not passed to checkLevelOrder, so the rules on
    // price order and unique names there bind only the player's levels.
    for (const std::string& name : names(j, "testLevels", what))
        c.testLevels.push_back(loadLevelTemplate(dataFile(data, name, what)));
    for (const std::string& name : names(j, "dolls", what))
        c.dolls.push_back(loadDollTemplate(dataFile(data, name, what), &economy));
    checkPositions(c.dolls, what + " dolls");
    for (const std::string& name : names(j, "vehicles", what))
        c.vehicles.push_back(loadVehicleTemplate(dataFile(data, name, what), &economy));
    checkPositions(c.vehicles, what + " vehicles");
    for (const std::string& name : names(j, "kits", what))
        c.kits.push_back(loadKitTemplate(dataFile(data, name, what), &economy));
    checkPositions(c.kits, what + " kits");
    // Unlike the other pools, the props come from a single file that holds the whole pool. Without
    // the key the pool stays empty.
    if (j.contains("props")) {
        const std::string path = dataFile(data, text(j, "props", what), what);
        const nlohmann::json pool = readJsonFile(path);
        JsonDocumentScope poolScope(path, pool);
        c.props = makePropPool(pool, path, &economy);
    }
    // This has to follow the last loader that is given the economy. Any earlier, rows belonging to
    // items not yet loaded would count as unused.
    economy.checkEveryRowUsed();
    // The braces fill the sample structs by position, so the values here must keep the order in
    // which the struct declares its fields. The same holds for the three lists that follow.
    for (const auto& s : entries(j, "backgroundColorSamples"))
        c.backgroundColorSamples.push_back({int32_t(number(s, "id", what)), color(s, "gradientTop", what),
                                            color(s, "gradientBot", what), text(s, "gradientBackgroundSprite", what, ""),
                                            price(s, what)});
    for (const auto& s : entries(j, "groundColorSamples"))
        c.groundColorSamples.push_back({int32_t(number(s, "id", what)), color(s, "color", what), price(s, what)});
    for (const auto& s : entries(j, "elementSamples"))
        c.elementSamples.push_back(
            {int32_t(number(s, "id", what)), text(s, "sprite", what), s.value("isRotate", false), price(s, what)});
    for (const auto& s : entries(j, "backgroundMusicSamples"))
        c.backgroundMusicSamples.push_back({int32_t(number(s, "id", what)), text(s, "clip", what), price(s, what)});
    checkSamplePositions(c.backgroundColorSamples, "backgroundColorSamples", what);
    checkSamplePositions(c.groundColorSamples, "groundColorSamples", what);
    checkSamplePositions(c.elementSamples, "elementSamples", what);
    checkSamplePositions(c.backgroundMusicSamples, "backgroundMusicSamples", what);
    for (const auto& a : entries(j, "achievementPool")) {
        // The new achievement is appended first and then compared with those before it; the bound
        // k + 1 < size keeps it from matching itself. With three entries, 0 and 1 are compared
        // with 2, and with one entry the loop does not run.
        c.achievements.push_back(makeAchievement(a, what));
        // Two achievements under one key would count and step as one.
        for (size_t k = 0; k + 1 < c.achievements.size(); ++k)
            if (c.achievements[k].prepKey == c.achievements.back().prepKey)
                throw memberError(a, "prepKey", what, "is used by an earlier achievement");
    }
    c.flagIds = names(j, "flagIds", what);
    // Events receive the catalogue itself, so the levels, pools, samples, achievements and flags
    // must be filled by now. The language packs are still empty at this point.
    for (const std::string& name : names(j, "seasonalEvents", what))
        c.seasonalEvents.push_back(loadSeasonalEvent(dataFile(data, name, what), c));
    const nlohmann::json packs = fields(j, "languagePacks");
    // A language without an entry gives an empty string instead of an error.
    auto pack = [&](const char* key) {
        return packs.contains(key) ? readTextFile(dataFile(data, text(packs, key, what), what)) : std::string();
    };
    c.langEN = pack("EN");
    c.langRUS = pack("RUS");
    c.langGER = pack("GER");
    c.langSPN = pack("SPN");
    c.langITA = pack("ITA");
    return c;
}

// The lambda captures the catalogue by value, so the prefab stays usable after the caller's
// catalogue is gone. Test levels and seasonal events are not handed to the hub; code that needs
// them must take them from the catalogue.
wd::Prefab gameFlowDataPrefab(const Catalogue& catalogue) {
    return {"GameFlowData", [catalogue](wd::GameObject& root) {
                auto* hub = root.addComponent<GameFlowData>();
                // The flag belongs in the builder because a Singleton reads it once, in awake. Set
                // later, it would have no effect and the hub would go with its scene.
                hub->dontDestroyOnLoad = true;
                hub->backgroundColorSamples = catalogue.backgroundColorSamples;
                hub->groundColorSamples = catalogue.groundColorSamples;
                hub->elementSamples = catalogue.elementSamples;
                hub->backgroundMusicSamples = catalogue.backgroundMusicSamples;
                hub->levelList = catalogue.levels;
                // In a loaded catalogue the first level is also the cheapest. The empty test is
                // needed because front() on an empty list is undefined.
                hub->levelPrefab = catalogue.levels.empty() ? nullptr : catalogue.levels.front();
                hub->dollPoolPrefab = catalogue.dolls;
                hub->vehiclePoolPrefab = catalogue.vehicles;
                hub->kitPoolPrefab = catalogue.kits;
                hub->propPoolPrefab = catalogue.props;
                hub->achievementPool = catalogue.achievements;
                hub->flagIds = catalogue.flagIds;
                hub->langEngPack = catalogue.langEN;
                hub->langRusPack = catalogue.langRUS;
                hub->langGerPack = catalogue.langGER;
                hub->langSpnPack = catalogue.langSPN;
                hub->langItaPack = catalogue.langITA;
            }};
}

} // namespace content
