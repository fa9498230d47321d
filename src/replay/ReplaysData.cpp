/*
 * Builds the replay list from the saved names, pairing each with its summary when one can be
 * loaded, and then sorts it by time.
 */
#include "replay/ReplaysData.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "replay/ReplayManager.h"

void ReplaysData::AddReplayData(const std::string& name, std::optional<::DismountData> data, bool) {
    replayData.emplace_back(name, std::move(data));
}

void ReplaysData::SortReplaysData() {
    std::stable_sort(replayData.begin(), replayData.end(), [](const Entry& a, const Entry& b) {
        // Two entries without a summary compare as equal, so the stable sort keeps them in the
        // order they were listed.
        if (!a.second || !b.second) return a.second.has_value() && !b.second.has_value();
        return a.second->Time.ticks() < b.second->Time.ticks();
    });
}

void ReplaysData::LoadReplayData() {
    for (const std::string& name : ReplayManager::LoadReplaysNames()) {
        std::optional<::DismountData> data;
        // The try covers one replay at a time, so a failure leaves data empty and the loop still
        // lists this name and the rest.
        try {
            data = ReplayManager::LoadReplayAdditionalData(name);
        } catch (const std::exception& e) {
            wd::Log::error("LOAD REPLAY ADDITIONAL DATA " + name + " failed: " + e.what());
        }
        AddReplayData(name, std::move(data));
    }
    SortReplaysData();
}
