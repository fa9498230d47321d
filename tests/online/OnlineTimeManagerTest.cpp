// Network time from `date` headers: the exact form, and the order of the three sources.
#include "platform/cloud/CloudFixture.h"
#include "online/OnlineTimeManager.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace wd::test {

using namespace std::chrono;

TEST(OnlineTimeManagerParse, ReadsExactlyTheHttpDateForm) {
    auto t = OnlineTimeManager::ParseDateHeader("Tue, 05 Mar 2024 14:07:09 GMT");
    // Must stop the test on failure, since the next line reads the optional's value.
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, sys_days{2024y / March / 5} + 14h + 7min + 9s);
    // The leap day and the last second of a day are the edges that must still be accepted.
    EXPECT_EQ(*OnlineTimeManager::ParseDateHeader("Thu, 29 Feb 2024 23:59:59 GMT"),
              sys_days{2024y / February / 29} + 23h + 59min + 59s);
    // Nearly every string differs from a good one in a single point. 30 February would roll over
    // to 1 March 2024, which was a Friday, so the day name fits and only a check of the day itself
    // can refuse it.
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
        // The handler runs on the server's thread and holds its own copy of the date, so it shares
        // nothing with the test.
        http.Get("/.*", [date](const httplib::Request&, httplib::Response& res) {
            if (!date.empty()) res.set_header("Date", date);
            res.set_content("ok", "text/plain");
        });
        http.set_keep_alive_max_count(1); // the client's pooled connection must not hold up the stop
        // The port is bound before the thread starts, so url() is right as soon as the constructor
        // returns. The loop below waits until the server runs, so that a request or a stop right
        // away finds it ready.
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(milliseconds(1));
    }
    // The stop makes the listening call return, and only then can the join finish. Destroying a
    // thread that was not joined would end the process.
    ~DateServer() {
        http.stop();
        thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    httplib::Server http;
    std::thread thread;
    int port = 0;
};

// A loopback port that takes connections and never answers: a server gone silent.
struct SilentServer {
    // The port is left at 0, so the system picks a free one and getsockname reads it back. Nothing
    // calls accept: the kernel completes connections into the queue of 16, and the client then
    // waits for a reply that never comes.
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, 16);
        // Passed in as the size of the buffer and set by the call to the size of the address.
        socklen_t size = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(fd); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    int fd = -1;
    int port = 0;
};

class OnlineTime : public ::testing::Test {
protected:
    // The sources and both limits are static, so they are set back here; otherwise the short
    // limits of one test would apply to the next.
    ~OnlineTime() override {
        OnlineTimeManager::ResetTimeSources();
        OnlineTimeManager::requestTimeoutSeconds = 5;
        OnlineTimeManager::totalTimeoutSeconds = 6;
    }
    // Pumps frames until the task completes; the longest frame is kept to show nothing blocked.
    template <class T>
    Task<T>& wait(Task<T>& task, double seconds = 20) {
        // Uses the steady clock, so a change of the system time cannot shorten or lengthen the
        // wait.
        auto until = steady_clock::now() + duration<double>(seconds);
        while (!task.isCompleted() && steady_clock::now() < until) {
            const auto start = steady_clock::now();
            driver.step();
            // Measures only the step and not the sleep, so a request that blocked the frame would
            // show here at its full length.
            longestFrame = std::max(longestFrame, duration<double>(steady_clock::now() - start).count());
            std::this_thread::sleep_for(milliseconds(1));
        }
        EXPECT_TRUE(task.isCompleted()) << "task still pending";
        return task;
    }
    Engine engine;
    // Holds a reference to the engine, so it is declared after it and destroyed before it.
    HeadlessDriver driver{engine, 1.0 / 60.0};
    double longestFrame = 0;
};
} // namespace

TEST_F(OnlineTime, TheFirstWellFormedAnswerWins) {
    DateServer none("");
    DateServer other("2024-03-05T14:07:09Z");
    DateServer good("Tue, 05 Mar 2024 14:07:09 GMT");
    OnlineTimeManager::SetTimeSources({none.url(), other.url(), good.url()});
    // Asked alone, a source without a usable header faults. Within the whole lookup the same
    // failure only leads on to the next source.
    for (const std::string& bad : {none.url(), other.url()}) {
        Task<OnlineTimeManager::DateTime> one = OnlineTimeManager::GetTimeFromSite(bad);
        EXPECT_TRUE(wait(one).isFaulted()) << bad;
    }
    Task<std::optional<OnlineTimeManager::DateTime>> lookup = OnlineTimeManager::GetCurrentTime();
    ASSERT_TRUE(wait(lookup).isSucceeded()) << lookup.errorMessage();
    EXPECT_EQ(lookup.result(), sys_days{2024y / March / 5} + 14h + 7min + 9s);

    // Port 1 on the loopback address normally has no listener, so this source fails to connect,
    // while the other two answer without a usable date.
    OnlineTimeManager::SetTimeSources({none.url(), other.url(), "http://127.0.0.1:1/"});
    Task<std::optional<OnlineTimeManager::DateTime>> nothing = OnlineTimeManager::GetCurrentTime();
    // Finding no time is a success with an empty optional, not a fault, so callers must check the
    // result as well as the state.
    ASSERT_TRUE(wait(nothing).isSucceeded());
    EXPECT_EQ(nothing.result(), std::nullopt);
}

TEST_F(OnlineTime, SilentSourcesNeitherBlockTheFrameNorHoldTheLookupPastItsLimit) {
    SilentServer a, b, c;
    OnlineTimeManager::SetTimeSources({a.url(), b.url(), c.url()});
    OnlineTimeManager::requestTimeoutSeconds = 1;
    // Three silent sources at 1 second each would take 3 seconds in turn, which is more than the 2
    // seconds allowed for the whole lookup.
    OnlineTimeManager::totalTimeoutSeconds = 2;
    const auto start = steady_clock::now();
    Task<std::optional<OnlineTimeManager::DateTime>> lookup = OnlineTimeManager::GetCurrentTime();
    // Checked before any frame is stepped, so the call itself cannot have waited for an answer.
    EXPECT_FALSE(lookup.isCompleted()) << "the call returns at once";
    ASSERT_TRUE(wait(lookup).isSucceeded());
    EXPECT_EQ(lookup.result(), std::nullopt) << "no time";
    EXPECT_LT(duration<double>(steady_clock::now() - start).count(), 3.5) << "given up within the lookup's limit";
    EXPECT_LT(longestFrame, 0.5) << "frames went on meanwhile";
}

TEST_F(CloudFixture, TheConfiguredCloudIsTheFirstTimeSource) {
    // Drops any sources set by hand, so the list is the default one with the fixture's cloud in
    // front.
    OnlineTimeManager::ResetTimeSources();
    auto sources = OnlineTimeManager::TimeSources();
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0], server_->baseUrl() + "/v1/ping");
    auto now = get(OnlineTimeManager::GetTimeFromSite(sources[0]));
    // The header carries whole seconds, so the local clock is cut to seconds too; the 5 seconds
    // below leave room for the request.
    auto clock = time_point_cast<std::chrono::seconds>(system_clock::now());
    EXPECT_LE(std::chrono::abs(clock - now), std::chrono::seconds(5));
}

} // namespace wd::test
