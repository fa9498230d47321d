/*
 * Checks the seasonal event that ships with the game, the calendar arithmetic under it, and the
 * loader's refusal of unusable event files. A catalogue loaded on first use is shared by the
 * tests, both to look up prizes and as the loader's second argument. The refusal test starts from
 * an event that loads, then replaces one member at a time, so each refusal has a single cause.
 */
#include "content/Catalogue.h"
#include "content/ContentPaths.h"
#include "content/JsonFile.h"
#include "content/SeasonalEventBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

const content::Catalogue& shipped() {
    static const content::Catalogue c = content::loadCatalogue(content::assetsDir());
    return c;
}

// The item a prize key names in the shipped catalogue.
const ItemTemplate* item(const std::string& key) {
    const content::Catalogue& c = shipped();
    // The digits after the prefix are an index into that pool: "VEHICLE12" is vehicles[12]. The
    // index is not checked, so a key must lie inside its pool. rfind with position 0 matches at
    // the start of the key only, and a key with none of the four prefixes gives null.
    for (auto [prefix, pool] : {std::pair{"DOLL", &c.dolls}, {"VEHICLE", &c.vehicles}, {"KIT", &c.kits}, {"PROP", &c.props}})
        if (key.rfind(prefix, 0) == 0) return (*pool)[size_t(std::stoi(key.substr(std::string(prefix).size())))].get();
    return nullptr;
}

} // namespace

TEST(SeasonalEventData, TheShippedEventRunsFromItsFirstDayAndPrizesItemsTheShopDoesNotSell) {
    ASSERT_EQ(shipped().seasonalEvents.size(), 1u);
    const SeasonalEvent& e = shipped().seasonalEvents.front();
    EXPECT_EQ(e.dayOf(e.firstDay), 0);
    // The days before and after the event are reached through day numbers, so month ends need no
    // care here. An event of 3 days has the indices 0 to 2; day 3 must already give -1, as does
    // the day before the first.
    EXPECT_EQ(e.dayOf(dateOfEpochDay(daysSinceEpoch(e.firstDay) - 1)), -1);
    EXPECT_EQ(e.dayOf(dateOfEpochDay(daysSinceEpoch(e.firstDay) + int64_t(e.days.size()))), -1);
    for (const auto& day : e.days) EXPECT_FALSE(day.empty());
    for (const std::string& key : e.prizeKeys) {
        const ItemTemplate* prize = item(key);
        ASSERT_NE(prize, nullptr) << key;
        EXPECT_TRUE(prize->isEventItem) << key;
    }
}

// 29 February 2000 is 30 years of 365 days (10950), 7 leap days from 1972 to 1996, and 59 days
// into the year: 11016. The day before the epoch is -1, so the conversion must also hold for
// negative numbers, in both directions.
TEST(SeasonalEventData, DaysCrossMonthsYearsAndLeapDays) {
    const struct {
        UtcDate date;
        int64_t days;
    } cases[] = {{{1970, 1, 1}, 0}, {{2000, 2, 29}, 11016}, {{2026, 12, 31}, 20818}, {{2027, 1, 1}, 20819}, {{1969, 12, 31}, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(daysSinceEpoch(c.date), c.days);
        EXPECT_EQ(dateOfEpochDay(c.days), c.date);
    }
}

TEST(SeasonalEventData, AnUnusableEventIsRefusedWithAMessageNamingTheProblem) {
    const nlohmann::json good = {{"name", "E"},
                                 {"firstDay", "2026-10-30"},
                                 {"days", nlohmann::json::array({nlohmann::json::array({"Login", "DoFlip"})})},
                                 {"mileStones", {0, 100, 200, 300, 400}},
                                 {"prizes", {"DOLL2", "VEHICLE12", "DOLL3", "DOLL4", "DOLL5"}}};
    // The last three cases fail for different reasons: DOLL1 is an item but is sold in the shop,
    // DOLL99 has a known prefix with no item behind it, and COIN1 has no pool at all. The repeated
    // 100 shows that milestones must rise strictly.
    const struct {
        const char* member;
        nlohmann::json value;
        const char* says;
    } cases[] = {
        {"firstDay", "30/10/2026", "year-month-day"},
        {"days", nlohmann::json::array({nlohmann::json::array({"Login", "Jump"})}), "unknown mission kind"},
        {"days", nlohmann::json::array(), "at least one day"},
        {"mileStones", {0, 100, 100, 300, 400}, "above the one before"},
        {"mileStones", {0, 100, 200}, "five entries"},
        {"prizes", {"DOLL1", "VEHICLE12", "DOLL3", "DOLL4", "DOLL5"}, "which the shop sells"},
        {"prizes", {"DOLL99", "VEHICLE12", "DOLL3", "DOLL4", "DOLL5"}, "names no item"},
        {"prizes", {"COIN1", "VEHICLE12", "DOLL3", "DOLL4", "DOLL5"}, "names no item"},
    };
    wdtest::TempDir dir;
    const std::string path = dir.file("event.json");
    // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
    // file before the loader opens it. A named stream could still hold the text in its buffer.
    // Each later case writes over the same file.
    std::ofstream(path) << good.dump();
    EXPECT_NO_THROW(content::loadSeasonalEvent(path, shipped()));
    for (const auto& c : cases) {
        nlohmann::json bad = good;
        bad[c.member] = c.value;
        std::ofstream(path) << bad.dump();
        try {
            content::loadSeasonalEvent(path, shipped());
            ADD_FAILURE() << c.member << " " << c.value.dump() << " was accepted";
        } catch (const content::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("event.json"), std::string::npos) << e.what();
        }
    }
}
