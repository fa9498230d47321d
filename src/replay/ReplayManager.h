#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/DismountData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "replay/Replay.h"
#include "replay/ReplayPlayer.h"

class BaseReplayElement;

// Records a scene's replay elements into a Replay and plays a Replay back on the same scene; also
// the replay files: "<data>/<name>.rpl" (the replay) and "<data>/<name>.add" (its run summary),
// names corrected first.
class ReplayManager : public wd::Component {
public:
    static constexpr size_t kMaxReplayBytes = size_t(256) << 20;

    // ---- Recording ----
    bool IsRecording = false;
    bool IsEventsEnabled = true;
    // Starts recording every element below this object and the ones handed to AddElement; record
    // time begins at `startTime`.
    void StartRecord(::Level* customLevel, float framerate, float startTime);
    void AddElement(BaseReplayElement* element);
    void AddEvent(const std::string& relativePath, const std::string& methodName, ReplayParameter parameter);
    std::optional<::Replay> StopRecord();
    float RecordTime() const;
    // The recorder of the scene while it records (sound and effect calls are noted on it).
    static ReplayManager* Recording();
    // The path curves and calls name for `t`: below this object, relative to it; elsewhere, from
    // the scene's top.
    std::string PathOf(const wd::Transform& t) const;
    // Names from the root down to `t`, the root's own name left out (a root's path is its name).
    static std::string GetGameObjectPath(const wd::Transform& t);

    // ---- Playback ----
    std::shared_ptr<const ::Replay> Replay;
    void SetReplay(std::shared_ptr<const ::Replay> replay);
    void Play(bool fromStart);
    void Stop();
    void Pause();
    bool IsPlaying() const { return player_ && playing_; }
    float ReplayTime() const { return player_ ? time_ : 0.0f; }
    void SetReplayTime(float time);
    float ReplaySpeed() const { return player_ ? speed_ : 0.0f; }
    void SetReplaySpeed(float speed);
    float ReplayLength() const { return player_ ? player_->length() : 0.0f; }
    void PlayEvent(size_t index);
    ReplayPlayer* Player() { return player_.get(); }

    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

    // ---- Files ----
    static std::string CorrectName(std::string_view text);
    static bool CheckReplayExist(const std::string& name);
    static bool CheckReplayAdditionalDataExist(const std::string& name);
    // Writes the replay and, when given, its summary, beside the old files first and then over
    // them: a failure leaves the earlier replay of that name as it was. Without a summary, an
    // older one of the same name is removed so the new replay is never paired with it. The
    // scene's level is not stored. False (logged) when a write failed.
    static bool SaveReplay(const std::string& name, const ::Replay& replay, const DismountData* additionalData);
    // Nothing when there is no such replay; throws std::runtime_error when the file is unreadable.
    static std::optional<::Replay> LoadReplay(const std::string& name);
    static std::optional<DismountData> LoadReplayAdditionalData(const std::string& name);
    // Names (without extension) of the replays directly in the data folder, in the file system's order.
    static std::vector<std::string> LoadReplaysNames();
    static void DeleteReplay(const std::string& name);

    static std::string ReplayPath(const std::string& correctedName, const char* extension);

private:
    bool ready() const;
    void sample();

    std::vector<wd::Ref<BaseReplayElement>> _replayElements;
    std::optional<::Replay> _recordingReplay;
    double _startTime = 0;
    float frameTime_ = 1.0f / 30;
    double nextSample_ = 0;
    std::unique_ptr<ReplayPlayer> player_;
    float time_ = 0, speed_ = 1;
    bool playing_ = false, _wasPlaying = false, applied_ = false;
    float firedUpTo_ = -1;
};
