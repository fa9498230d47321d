#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/DismountData.h"
#include "replay/Replay.h"

// The replay files of the recorder: "<data>/<name>.rpl" (the replay) and "<data>/<name>.add" (its
// run summary), names corrected first. Files are written atomically. The recording and playback
// component joins these operations in the gameplay scene.
class ReplayManager {
public:
    static constexpr size_t kMaxReplayBytes = size_t(256) << 20;

    static std::string CorrectName(std::string_view text);
    static bool CheckReplayExist(const std::string& name);
    static bool CheckReplayAdditionalDataExist(const std::string& name);
    // Writes the replay and, when given, its summary; without one, an older summary of the same
    // name is removed so the new replay is never paired with it. The scene's level is not stored.
    // False (logged) when a write failed; the previous files then stay.
    static bool SaveReplay(const std::string& name, const Replay& replay, const DismountData* additionalData);
    // Nothing when there is no such replay; throws std::runtime_error when the file is unreadable.
    static std::optional<Replay> LoadReplay(const std::string& name);
    static std::optional<DismountData> LoadReplayAdditionalData(const std::string& name);
    // Names (without extension) of the replays directly in the data folder, in the file system's order.
    static std::vector<std::string> LoadReplaysNames();
    static void DeleteReplay(const std::string& name);

    static std::string ReplayPath(const std::string& correctedName, const char* extension);
};
