/*
 * Reads a seasonal event file into a SeasonalEvent: its first day, the missions of each day, and
 * five milestones paired by index with five prizes. Any unusable member throws, so a returned
 * event has passed every check here. Prizes are looked up in the catalogue only to check them and
 * are stored as text keys, so the catalogue must be filled before this runs.
 */
#include "content/SeasonalEventBuilder.h"

#include "content/Catalogue.h"
#include "content/JsonFile.h"
#include "progression/HalloweenMission.h"

#include <cstdio>

namespace content {
namespace {

UtcDate parseDay(const nlohmann::json& j, const std::string& what) {
    const std::string day = text(j, "firstDay", what);
    UtcDate d;
    char end = 0;
    // The extra %c matches only when something follows the day, so exactly 3 conversions are
    // wanted: a trailing letter gives 4, a missing day gives 2.
    if (std::sscanf(day.c_str(), "%d-%d-%d%c", &d.year, &d.month, &d.day, &end) != 3 || d.month < 1 || d.month > 12 ||
        d.day < 1 || d.day > 31)
        throw memberError(j, "firstDay", what, "must be a day as year-month-day");
    return d;
}

// The pool an identifier such as "DOLL2" points into, and the item's id.
const ItemPool* poolOf(const std::string& key, const Catalogue& c, int& id) {
    const struct {
        const char* prefix;
        const ItemPool* pool;
    } kinds[] = {{"DOLL", &c.dolls}, {"VEHICLE", &c.vehicles}, {"KIT", &c.kits}, {"PROP", &c.props}};
    for (const auto& k : kinds) {
        const std::string prefix = k.prefix;
        // Tests that the key starts with the prefix; a prefix with no number after it matches
        // nothing.
        if (key.rfind(prefix, 0) != 0 || key.size() == prefix.size()) continue;
        const std::string digits = key.substr(prefix.size());
        // Digits only, and six at most, so std::stoi below can neither throw nor overflow. Whether
        // the id lies inside the pool is left to the caller.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) return nullptr;
        id = std::stoi(digits);
        return k.pool;
    }
    return nullptr;
}

} // namespace

SeasonalEvent loadSeasonalEvent(const std::string& path, const Catalogue& catalogue) {
    const nlohmann::json j = readJsonFile(path);
    JsonDocumentScope scope(path, j);
    SeasonalEvent e;
    e.name = text(j, "name", path);
    e.firstDay = parseDay(j, path);
    const nlohmann::json& days = entries(j, "days");
    if (days.empty()) throw memberError(j, "days", path, "must list at least one day");
    for (const auto& day : days) {
        // A day must be a list, but an empty one is accepted and gives a day without missions.
        if (!day.is_array()) throw memberError(j, "days", path, "must list a list of mission kinds per day");
        std::vector<HalloweenMissionType> missions;
        for (const auto& kind : day) {
            HalloweenMissionType type{};
            if (!kind.is_string() || !HalloweenMission::TypeFromName(kind.get<std::string>(), type))
                throw memberError(j, "days", path, "names an unknown mission kind " + kind.dump());
            missions.push_back(type);
        }
        e.days.push_back(std::move(missions));
    }
    const nlohmann::json& stones = entries(j, "mileStones");
    const nlohmann::json& prizes = entries(j, "prizes");
    // The loop below indexes both lists up to 4, so the lengths are settled first.
    if (stones.size() != 5 || prizes.size() != 5)
        throw memberError(j, "mileStones", path, "and prizes must have five entries each");
    for (size_t i = 0; i < 5; ++i) {
        // Totals must rise strictly, and only the first may be 0: 0, 100, 100 fails at the third.
        // The comparison reads the value stored in the previous round.
        if (!stones[i].is_number() || stones[i].get<float>() < 0 || (i > 0 && stones[i].get<float>() <= e.mileStones[i - 1]))
            throw memberError(j, "mileStones", path, "must be EXP totals of at least 0, each above the one before");
        e.mileStones[i] = stones[i].get<float>();
        const std::string key = prizes[i].is_string() ? prizes[i].get<std::string>() : "";
        int id = -1;
        const ItemPool* pool = poolOf(key, catalogue, id);
        if (!pool || id < 0 || id >= int(pool->size()))
            throw memberError(j, "prizes", path, "names no item of the catalogue: \"" + key + "\"");
        if (!(*pool)[size_t(id)]->isEventItem)
            throw memberError(j, "prizes", path, "names " + key + ", which the shop sells; a prize must be an event item");
        e.prizeKeys[i] = key;
    }
    return e;
}

} // namespace content
