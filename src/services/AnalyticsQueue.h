#pragma once
#include <memory>
#include <string>

struct sqlite3;

// Analytics events on their way to the backend's intake. Each event is written to a small SQLite
// file as it is logged, so events wait there while the game is offline and across restarts, and
// `pump` (once a frame) hands them to the intake in batches without ever blocking the frame: the
// requests run on the engine's HTTP client and an event leaves the file only once the intake has
// accepted it. A refused or failed batch is tried again after a growing pause.
class AnalyticsQueue {
public:
    static constexpr int kBatchSize = 50; // the most the intake takes in one request
    static constexpr int kBatchesInFlight = 4;
    static constexpr size_t kMaxStored = 100000; // beyond this the oldest events are dropped

    // Opens (or creates) the queue's file; null with `error` set when it cannot be used.
    static std::unique_ptr<AnalyticsQueue> open(const std::string& path, std::string* error = nullptr);
    ~AnalyticsQueue();
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

    // Stores one event. False, storing nothing, for a name the intake would refuse (letters,
    // digits and "_", 1 to 100 of them) or when the file cannot be written.
    bool push(const std::string& name);
    // Starts the batches that may start at `now` (seconds of unscaled time); returns at once.
    void pump(double now);

    size_t stored() const;
    int batchesInFlight() const { return state_->inFlight; }
    // When the next batch may go after a failure (unscaled seconds); 0 when none failed.
    double retryAt() const { return state_->retryAt; }

    static bool isValidName(const std::string& name);

private:
    // What the answers of batches in flight touch, kept alive by them if the queue goes first.
    struct State {
        sqlite3* db = nullptr;
        int inFlight = 0;
        long long sentUpTo = 0; // the highest id handed to a batch since the last failure
        bool failed = false;    // a batch failed: no new one starts until those in flight are back
        int failures = 0;       // failed rounds in a row
        double retryAt = 0;
        double lastNow = 0;
        ~State();
    };
    explicit AnalyticsQueue(sqlite3* db);
    void sendBatch();
    static void finishBatch(State& state, long long firstId, long long lastId, int status, double retryAfter);

    std::shared_ptr<State> state_;
};
