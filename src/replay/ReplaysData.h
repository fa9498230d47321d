#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/DismountData.h"
#include "common/Singleton.h"
#include "replay/Replay.h"

// The last run's summary and the list of saved replays with their summaries; one instance that
// survives scene changes.
class ReplaysData : public GameSingleton<ReplaysData> {
public:
    using Entry = std::pair<std::string, std::optional<::DismountData>>;

    std::optional<::DismountData> DismountData; // the last finished run
    std::vector<Entry> replayData;              // replay name and its summary, in list order
    std::shared_ptr<const Replay> lastReplay;   // the last finished run's recording

    // What the replay scene plays next: a recording, the run it shows, the saved replay's name
    // ("" for the last run's), the scene to go back to, and where and how fast playback starts.
    struct Watch {
        std::shared_ptr<const Replay> replay;
        std::optional<::DismountData> run;
        std::string name;
        std::string returnScene;
        float startTime = 0;
        float speed = 1;
    };
    std::optional<Watch> watching;

    void AddReplayData(const std::string& name, std::optional<::DismountData> data, bool withSort = false);
    // Oldest summary first; replays without a summary go last.
    void SortReplaysData();
    // Lists every saved replay with its summary (a damaged summary is logged and left out), then sorts.
    void LoadReplayData();
};
