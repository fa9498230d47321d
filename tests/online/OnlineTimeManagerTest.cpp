// Network time from `date` headers: the exact form, and the order of the three sources.
#include "platform/cloud/CloudFixture.h"
#include "online/OnlineTimeManager.h"

#include <httplib.h>

namespace wd::test {

using namespace std::chrono;

TEST(OnlineTimeManagerParse, ReadsExactlyTheHttpDateForm) {
    auto t = OnlineTimeManager::ParseDateHeader("Tue, 05 Mar 2024 14:07:09 GMT");
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, sys_days{2024y / March / 5} + 14h + 7min + 9s);
    EXPECT_EQ(*OnlineTimeManager::ParseDateHeader("Thu, 29 Feb 2024 23:59:59 GMT"),
              sys_days{2024y / February / 29} + 23h + 59min + 59s);
    for (const char* bad : {"Wed, 05 Mar 2024 14:07:09 GMT",   // the day name does not match the date
                            "Tue, 5 Mar 2024 14:07:09 GMT",    // one-digit day
                            "Tue, 05 mar 2024 14:07:09 GMT",   // month case
                            "Tue, 05 Mar 2024 14:07:09 UTC",   // zone
                            "Tue, 05 Mar 2024 24:00:00 GMT",   // hour
                            "Fri, 30 Feb 2024 10:00:00 GMT",   // no such day
                            "Tuesday, 05-Mar-24 14:07:09 GMT", // another form
                            "Tue, 05 Mar 2024 14:07:09 GMT ", "", "Tue, 05 Mar 2024 14:07:6x GMT"})
        EXPECT_FALSE(OnlineTimeManager::ParseDateHeader(bad)) << bad;
}

namespace {
// A loopback server that answers every GET with the given `Date` header (none when empty).
struct DateServer {
    explicit DateServer(std::string date) {
        http.Get("/.*", [date](const httplib::Request&, httplib::Response& res) {
            if (!date.empty()) res.set_header("Date", date);
            res.set_content("ok", "text/plain");
        });
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(milliseconds(1));
    }
    ~DateServer() {
        http.stop();
        thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    httplib::Server http;
    std::thread thread;
    int port = 0;
};
} // namespace

TEST(OnlineTimeManagerSources, TheFirstWellFormedAnswerWins) {
    DateServer none("");
    DateServer other("2024-03-05T14:07:09Z");
    DateServer good("Tue, 05 Mar 2024 14:07:09 GMT");
    OnlineTimeManager::SetTimeSources({none.url(), other.url(), good.url()});
    EXPECT_THROW(OnlineTimeManager::GetTimeFromSite(none.url()), std::runtime_error);
    EXPECT_THROW(OnlineTimeManager::GetTimeFromSite(other.url()), std::runtime_error);
    EXPECT_EQ(OnlineTimeManager::GetCurrentTime(), sys_days{2024y / March / 5} + 14h + 7min + 9s);

    OnlineTimeManager::SetTimeSources({none.url(), other.url(), "http://127.0.0.1:1/"});
    EXPECT_EQ(OnlineTimeManager::GetCurrentTime(), std::nullopt);
    OnlineTimeManager::ResetTimeSources();
}

TEST_F(CloudFixture, TheConfiguredCloudIsTheFirstTimeSource) {
    OnlineTimeManager::ResetTimeSources();
    auto sources = OnlineTimeManager::TimeSources();
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0], server_->baseUrl() + "/v1/ping");
    auto now = OnlineTimeManager::GetTimeFromSite(sources[0]);
    auto clock = time_point_cast<std::chrono::seconds>(system_clock::now());
    EXPECT_LE(std::chrono::abs(clock - now), std::chrono::seconds(5));
}

} // namespace wd::test
