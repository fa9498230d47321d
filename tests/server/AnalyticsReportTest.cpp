// What the operator reads of what came in: analytics events by day and name and the feedback
// messages, for the admin only; the feedback stays unreadable to players.
#include "ServerFixture.h"

#include "server/cloud/AnalyticsReport.h"
#include "server/cloud/DailyTally.h"

#include <chrono>

namespace wd::cloud::test {

// Posts analytics events and feedback messages to a running server, then reads them back as the
// admin, first as JSON over HTTP and then as the plain text made from that JSON. The fixture adds
// the admin token, taken from the database folder, and a builder for event bodies. Exact counts
// are expected, so the database must hold nothing but what the test itself posts.
class AnalyticsReportTest : public ServerTest {
protected:
    std::string admin() {
        std::string token;
        // Extraction with >> stops at whitespace, so a line end after the token is not taken
        // along; an unreadable file leaves the token empty.
        std::ifstream(db_->folder() + "/admin-token") >> token;
        return token;
    }
    static json events(const std::vector<std::string>& names) {
        json list = json::array();
        for (const auto& n : names) list.push_back({{"name", n}});
        return json{{"events", list}};
    }
};

TEST_P(AnalyticsReportTest, CountsEventsByDayAndNameAndListsFeedbackForTheAdminOnly) {
    Device player = newDevice();
    ASSERT_EQ(
        call("POST", "/v1/analytics", events({"level_load_007", "earn_rewarded_spin", "level_load_007"}), player.token).status,
        200);
    ASSERT_EQ(call("POST", "/v1/analytics", events({"level_load_007"})).status, 200); // a device without a profile yet
    json note = {{"Email", "ana@example.org"},
                 {"Notes", "The saw\u001b[2J is great"},
                 {"Time", {{"$timestamp", {{"seconds", 1767225600}, {"nanos", 0}}}}}};
    ASSERT_EQ(call("POST", "/v1/documents/feedback", json{{"fields", note}}, player.token).status, 200);
    ASSERT_EQ(call("POST", "/v1/documents/feedback", json{{"fields", {{"Email", "bo@example.org"}, {"Notes", "Second"}}}}).status,
              200);

    for (const std::string& token : {std::string(), player.token, std::string("wrong")})
        EXPECT_EQ(call("GET", "/v1/admin/analytics", json(), token).status, 401) << token;
    EXPECT_EQ(call("GET", "/v1/query/feedback?orderBy=Time&limit=10", json(), player.token).status, 403);

    Answer report = call("GET", "/v1/admin/analytics?days=1", json(), admin());
    ASSERT_EQ(report.status, 200) << report.body.dump();
    const int64_t now =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string today = DailyTally::calendarDay(DailyTally::day(now));
    // Three is two events from the player's batch plus the one sent without a token. Arrays
    // compare in order, so the more frequent name must come first, although it is later in the
    // alphabet.
    EXPECT_EQ(report.body["events"], (json{{{"day", today}, {"name", "level_load_007"}, {"count", 3}},
                                           {{"day", today}, {"name", "earn_rewarded_spin"}, {"count", 1}}}));
    ASSERT_EQ(report.body["feedback"].size(), 2u);
    // The message posted first stands second: the later one leads.
    EXPECT_EQ(report.body["feedback"][1]["Email"], "ana@example.org");
    EXPECT_EQ(report.body["feedback"][1]["Notes"], note["Notes"]);
    EXPECT_EQ(report.body["feedback"][1]["Time"], note["Time"]);
    EXPECT_EQ(call("GET", "/v1/admin/analytics?feedback=1", json(), admin()).body["feedback"].size(), 1u);

    // The terminal's text never carries a player's control characters.
    const std::string text = AnalyticsReport::text(report.body);
    EXPECT_NE(text.find("level_load_007"), std::string::npos);
    // The escape character has become one space; the printable [2J after it stays.
    EXPECT_NE(text.find("The saw [2J is great"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);

    // A negative number, a word, digits with something after them and an empty value must each be
    // refused rather than read in part or replaced by a default.
    for (const char* bad : {"days=-1", "days=x", "feedback=1e3", "days="})
        EXPECT_EQ(call("GET", std::string("/v1/admin/analytics?") + bad, json(), admin()).status, 400) << bad;
}

INSTANTIATE_TEST_SUITE_P(Backends, AnalyticsReportTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

} // namespace wd::cloud::test
