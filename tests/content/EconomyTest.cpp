// The economy table: every price lives there and only there, and a row or a file that breaks
// that is refused with the name of what is wrong.
#include "content/Catalogue.h"
#include "content/ContentPaths.h"
#include "content/Economy.h"
#include "content/JsonFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using content::ContentError;
using content::Economy;

// The file name is fixed, so a further call with the same directory overwrites the earlier table.
Economy tableOf(const wdtest::TempDir& dir, const std::string& text) {
    const std::string path = dir.file("economy.json");
    // The temporary stream closes at the semicolon, so load() finds the whole text on disk.
    std::ofstream(path) << text;
    return Economy::load(path);
}

// Catalogue entries and table rows are compared by index, so this also relies on both keeping the
// same order. Level 1 is used because level 0 is free, and a price that was never filled in could
// pass for its 0.
TEST(Economy, EveryBuiltInPriceComesFromTheTable) {
    const content::Catalogue c = content::loadCatalogue(content::assetsDir());
    const nlohmann::json table = content::readJsonFile(content::assetsDir() + "/data/economy.json");
    EXPECT_EQ(c.levels[1]->price, table["levels"][1]["price"].get<int>());
    EXPECT_EQ(c.levels[1]->meanScore, table["levels"][1]["meanScore"].get<float>());
    EXPECT_EQ(c.vehicles[1]->price, table["vehicles"][1]["price"].get<int>());
    EXPECT_EQ(c.vehicles[1]->playTime, table["vehicles"][1]["playTime"].get<int>());
    EXPECT_EQ(c.dolls[1]->bonusCoinEarn, table["dolls"][1]["bonusCoinEarn"].get<float>());
    EXPECT_EQ(c.kits[0]->price, table["kits"][0]["price"].get<int>());
    EXPECT_EQ(c.props[3]->price, table["props"][3]["price"].get<int>());
}

TEST(Economy, RowsAndFilesThatBreakTheOneTableAreRefused) {
    wdtest::TempDir dir;
    const struct {
        const char* table;
        nlohmann::json item;
        const char* says;
    } cases[] = {
        {R"({"vehicles": [{"name": "Cart", "price": 5}]})", {{"itemName", "Cart"}, {"price", 7}}, "is kept in"},
        {R"({"vehicles": [{"name": "Cart", "price": 5}]})", {{"itemName", "Sled"}}, "Sled has no row"},
        {R"({"vehicles": [{"name": "Cart", "colour": 5}]})", {{"itemName", "Cart"}}, "colour"},
        {R"({"vehicles": [{"name": "Cart", "price": -5}]})", {{"itemName", "Cart"}}, "negative"},
        {R"({"vehicles": [{"name": "Cart"}, {"name": "Cart"}]})", {{"itemName", "Cart"}}, "given already"},
        {R"({"boats": []})", {{"itemName", "Cart"}}, "not a kind"},
    };
    for (const auto& c : cases) {
        try {
            // Loading and pricing share one try block, so a case passes whichever of the two steps
            // refuses it.
            Economy table = tableOf(dir, c.table);
            table.priced("vehicles", c.item, "cart.json");
            ADD_FAILURE() << c.table << " took " << c.item.dump();
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    Economy table = tableOf(dir, R"({"vehicles": [{"name": "Cart", "price": 5}, {"name": "Sled", "price": 9}]})");
    // priced() hands back the item with the row's price filled in, here 5 for an item that gave
    // none.
    EXPECT_EQ(table.priced("vehicles", {{"itemName", "Cart"}}, "cart.json")["price"], 5);
    // Depends on the line above, which has used the Cart row; Sled was never asked for and
    // remains.
    EXPECT_THROW(table.checkEveryRowUsed(), ContentError) << "the sled is in the table but not in the game";
}

} // namespace
