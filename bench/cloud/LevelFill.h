#pragma once
// Fills a cloud database with many online levels straight through the store, as uploads would
// leave them: names of two words from a small list and a number, one a minute up to now, with
// random plays and votes, so every list and the search have deep pages.
#include "server/cloud/Database.h"
#include "server/cloud/DocumentStore.h"
#include "server/cloud/LevelIndex.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <random>
#include <string>

namespace wd::cloud::bench {

inline std::string fillerLevelId(int n) {
    char text[40];
    snprintf(text, sizeof text, "%08x-0000-4000-9000-%012x", n, n);
    return text;
}

inline void fillLevels(Database& db, int count) {
    static const char* kWords[] = {"saw",   "stairs", "loop",  "crane", "pit",    "ramp",  "tnt",   "rocket", "spike", "drop",
                                   "tower", "fall",   "crash", "wreck", "bounce", "hill",  "cliff", "bridge", "pipe",  "press",
                                   "fire",  "ice",    "mega",  "ultra", "doom",   "happy", "sky",   "deep",   "fast",  "slow"};
    std::mt19937 rng(7);
    auto word = [&] { return std::string(kWords[rng() % std::size(kWords)]); };
    const int64_t start = nowMicros() - int64_t(count) * 60 * 1000000;
    for (int first = 0; first < count; first += 5000) {
        db.transaction([&](SqlConnection& c) {
            for (int i = first; i < std::min(count, first + 5000); ++i) {
                std::string id = fillerLevelId(i + 1);
                std::string name = word() + " " + word() + " " + std::to_string(i % 100);
                std::string owner = "filler" + std::to_string(i % 500);
                int64_t time = start + int64_t(i) * 60 * 1000000;
                int64_t plays = rng() % 3000, votes = rng() % 50, stars = votes * (1 + rng() % 5);
                nlohmann::json fields{{"LevelDataLocation", "level_editor/" + id},
                                      {"LevelName", name},
                                      {"Owner", "Filler"},
                                      {"Rate", LevelIndex::bayesianRate(stars, votes)},
                                      {"RateTime", 20 + votes},
                                      {"Popular", plays},
                                      {"Time", {{"$timestamp", {{"seconds", time / 1000000}, {"nanos", 0}}}}}};
                DocumentStore::put(c, StoredDocument{"level_editor", id, fields, owner, 0}, time);
                LevelIndex::added(c, id, owner, name, time);
                c.queue("UPDATE levels SET plays = ? WHERE id = ?", {plays, id});
                LevelIndex::voted(c, id, stars, votes);
            }
        });
    }
    db.withConnection([](SqlConnection& c) { c.script("ANALYZE"); });
}

} // namespace wd::cloud::bench
