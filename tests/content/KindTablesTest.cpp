// The vehicle, kit, ground and decoration kinds declare their settings as prop types do; the
// tables themselves must be sound, and data that does not fit them is refused by name.
#include "content/ItemKinds.h"
#include "content/JsonFile.h"
#include "content/LevelDecor.h"
#include "content/LevelGround.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A set's insert reports in its second value whether the name was new, so a repeated setting fails
// right where it is declared again. Both ends of the range are allowed. Required settings skip the
// range check: nothing here asks them for a default, and get<double>() would throw on one that is
// no number.
void expectSound(const std::string& kind, const std::vector<PropSetting>& settings) {
    std::set<std::string> names;
    for (const PropSetting& s : settings) {
        EXPECT_TRUE(names.insert(s.name).second) << kind << " declares " << s.name << " twice";
        if ((s.type == PropSettingType::Number || s.type == PropSettingType::Integer) && !s.required) {
            EXPECT_GE(s.defaultValue.get<double>(), s.min) << kind << "." << s.name;
            EXPECT_LE(s.defaultValue.get<double>(), s.max) << kind << "." << s.name;
        }
    }
}

} // namespace

// The decorations share a single settings table, so it is checked once and not kind by kind. Their
// count is pinned, so adding or removing a decoration kind means changing the 10 here too.
TEST(KindTables, EveryKindDeclaresEachSettingOnceWithADefaultInItsRange) {
    for (const auto& [name, kind] : content::vehicleKinds()) expectSound(name, kind.settings);
    for (const auto& [name, kind] : content::kitKinds()) expectSound(name, kind.settings);
    for (const auto& [name, kind] : content::groundKinds()) expectSound(name, kind.settings);
    expectSound("decor", content::decorSettings());
    EXPECT_EQ(content::decorKinds().size(), 10u);
}

TEST(KindTables, DataThatDoesNotFitItsKindIsRefusedNamingTheSetting) {
    struct Case {
        const char* entry;
        const char* expected;
    };
    const Case grounds[] = {
        {R"({"type": "box", "size": [2, 2]})", "\"center\" must be given"},
        {R"({"type": "box", "center": [0, 0], "size": [2, 2], "grss": false})", "is no setting of box"},
        {R"({"type": "stairs", "top": [0, 0], "steps": 0, "stepWidth": 1, "stepHeight": 1, "depth": 9})", "between 1 and 1000"},
        {R"({"type": "ramp", "from": [0, 0], "to": [1, 1], "bottom": "low"})", "\"bottom\" must be a number"},
    };
    // Only ContentError is caught, so an entry that fails with another exception type fails the
    // test as well. The expected text is a part of the message, which leaves the wording around it
    // free to change.
    for (const Case& c : grounds) {
        std::vector<content::GroundPiece> pieces;
        try {
            content::parseGroundPiece(nlohmann::json::parse(c.entry), pieces, "level.json");
            ADD_FAILURE() << c.entry << " was accepted";
        } catch (const content::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // The same vector goes through both calls below. The size of 1 after the second therefore also
    // shows that the refused row, a count of 3 without a step, left no tree behind.
    std::vector<content::Decor> decor;
    EXPECT_THROW(content::parseDecor(nlohmann::json::parse(R"({"kind": "tree", "at": [0, 0], "count": 3})"), decor, "l"),
                 content::ContentError)
        << "a row needs its step";
    content::parseDecor(nlohmann::json::parse(R"({"kind": "tree", "at": [4, 0]})"), decor, "l");
    ASSERT_EQ(decor.size(), 1u);
    EXPECT_FLOAT_EQ(decor[0].scale, 1);
    EXPECT_FALSE(decor[0].color.has_value()) << "no colour given: the kind's own";
}
