/*
 * Samples a set of elements into curves at a fixed rate, and later drives a ReplayPlayer over such
 * a recording. StartRecord, AddElement and AddEvent fill a recording that StopRecord hands over;
 * SetReplay must come before Play, Stop or a seek has an effect. During playback update moves the
 * clock and fires the calls it passes, while lateUpdate writes the pose. One process-wide slot
 * names the current recorder, and IsRecording and player_ decide which half may act.
 */
#include "replay/ReplayManager.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "replay/BaseReplayElement.h"
#include "replay/IReplayCallTarget.h"

namespace {
ReplayManager*& recordingNow() {
    static ReplayManager* recorder = nullptr;
    return recorder;
}

// A replay lasts as long as its latest key: when nothing that moved is left to reach the end of
// the recording, a value held to the end keeps its last key.
void keepLength(::Replay& replay, float end) {
    float reached = 0;
    for (const auto& curve : replay.Curves)
        if (curve && !curve->Keys.empty()) reached = std::max(reached, curve->Keys.back().Time);
    // With end 10 and last keys at 4 and 7, the first curve that has keys gets one more at 10,
    // repeating its own last value. A replay whose curves are all empty stays as it is.
    if (reached >= end) return;
    for (auto& curve : replay.Curves)
        if (curve && !curve->Keys.empty()) {
            curve->Keys.push_back({end, curve->Keys.back().Value});
            return;
        }
}
} // namespace

ReplayManager* ReplayManager::Recording() { return recordingNow(); }

std::string ReplayManager::GetGameObjectPath(const wd::Transform& t) {
    std::vector<const wd::Transform*> chain;
    for (const wd::Transform* at = &t; at; at = at->parent()) chain.push_back(at);
    if (chain.size() == 1) return t.gameObject().name();
    std::string path;
    // The chain runs from `t` up to the root, so starting one below its last index drops the root:
    // Root, Car, Wheel gives "Car/Wheel".
    for (size_t i = chain.size() - 1; i-- > 0;) {
        if (!path.empty()) path += '/';
        path += chain[i]->gameObject().name();
    }
    return path;
}

// The climb stops at this object, so its own path is empty, which ReplayPlayer::resolve reads as
// the root it is given. Segments carry a number for same-named siblings, unlike in
// GetGameObjectPath.
std::string ReplayManager::PathOf(const wd::Transform& t) const {
    std::vector<const wd::Transform*> chain;
    for (const wd::Transform* at = &t; at && at != &transform(); at = at->parent()) chain.push_back(at);
    // Outside this object the path is named from the scene's top, root included.
    std::string path;
    for (size_t i = chain.size(); i-- > 0;) {
        if (!path.empty()) path += '/';
        path += ReplayPlayer::segmentName(*chain[i]);
    }
    return path;
}

float ReplayManager::RecordTime() const { return float(wd::Time::time() - _startTime); }

void ReplayManager::StartRecord(::Level* customLevel, float framerate, float startTime) {
    if (IsRecording) {
        wd::Log::warning("Record is already started");
        return;
    }
    if (player_) {
        wd::Log::warning("Can't record while a replay is loaded");
        return;
    }
    // AddElement ignores calls until this is set, so it has to come before the loop over the
    // children.
    IsRecording = true;
    recordingNow() = this;
    _recordingReplay.emplace();
    _recordingReplay->Level = customLevel;
    _replayElements.clear();
    for (BaseReplayElement* element : gameObject().getComponentsInChildren<BaseReplayElement>(true)) AddElement(element);
    wd::Log::debug("START RECORD");
    // Moves the origin back so that RecordTime begins at startTime: at clock 100 with startTime 2,
    // the origin is 98.
    _startTime = wd::Time::time() - startTime;
    // Rates below 1 count as 1, which also rules out dividing by zero.
    frameTime_ = 1.0f / std::max(framerate, 1.0f);
    nextSample_ = wd::Time::time();
    sample();
}

void ReplayManager::AddElement(BaseReplayElement* element) {
    if (!IsRecording || !element) return;
    element->PrepareToRecord(*this);
    _replayElements.emplace_back(element);
    // Curves are copied into the replay when the recording stops, with every key they got.
}

void ReplayManager::AddEvent(const std::string& relativePath, const std::string& methodName, ReplayParameter parameter) {
    if (!IsRecording) {
        wd::Log::warning("Cant add " + relativePath + " method " + methodName + ". Record is not started");
        return;
    }
    _recordingReplay->Events.push_back(ReplayEvent{RecordTime(), relativePath, methodName, std::move(parameter)});
}

void ReplayManager::sample() {
    const float now = RecordTime();
    for (const wd::Ref<BaseReplayElement>& element : _replayElements)
        if (BaseReplayElement* e = element.get()) e->AddKey(now);
    // Advancing from the due time, not the current one, keeps the rate steady: at ten samples a
    // second, one due at 1.00 but taken at 1.03 is followed by one due at 1.10.
    nextSample_ += frameTime_;
    // A long frame (a hitch, a loading pause) is not made up with a burst of keys at one time.
    if (nextSample_ < wd::Time::time()) nextSample_ = wd::Time::time() + frameTime_;
}

std::optional<::Replay> ReplayManager::StopRecord() {
    if (!IsRecording) return std::nullopt;
    IsRecording = false;
    if (recordingNow() == this) recordingNow() = nullptr;
    ::Replay replay = std::move(*_recordingReplay);
    _recordingReplay.reset();
    // Elements that went with their objects have handed in nothing: their curves are gone too.
    float end = 0;
    // The latest key time is read before TakeCurves moves the curves out; keepLength then compares
    // what the replay received with it.
    for (const wd::Ref<BaseReplayElement>& element : _replayElements)
        if (BaseReplayElement* e = element.get()) {
            for (const ReplayCurve& curve : e->GetCurves())
                if (!curve.Keys.empty()) end = std::max(end, curve.Keys.back().Time);
            for (ReplayCurve& curve : e->TakeCurves()) replay.Curves.emplace_back(std::move(curve));
        }
    _replayElements.clear();
    keepLength(replay, end);
    wd::Log::debug("STOP RECORD");
    return replay;
}

// ---- Playback ----

bool ReplayManager::ready() const {
    if (IsRecording) {
        wd::Log::warning("Can't play record during recording");
        return false;
    }
    if (!player_) {
        wd::Log::warning("Replay is not setted");
        return false;
    }
    return true;
}

void ReplayManager::SetReplay(std::shared_ptr<const ::Replay> replay) {
    player_.reset();
    playing_ = _wasPlaying = applied_ = false;
    time_ = 0;
    // Below zero because eventsBetween leaves out its lower bound; a call recorded at time 0 would
    // otherwise never fire.
    firedUpTo_ = -1;
    Replay = std::move(replay);
    if (Replay) player_ = std::make_unique<ReplayPlayer>(Replay, &gameObject());
}

void ReplayManager::Play(bool fromStart) {
    if (!ready()) return;
    wd::Log::debug("PLAY REPLAY");
    // A clip resting at its end starts over even when fromStart is false.
    if (fromStart || time_ >= player_->length()) SetReplayTime(0);
    playing_ = _wasPlaying = true;
}

void ReplayManager::Pause() { playing_ = false; }

void ReplayManager::Stop() {
    if (!ready()) return;
    wd::Log::debug("STOP REPLAY");
    playing_ = false;
    SetReplayTime(0);
}

void ReplayManager::SetReplayTime(float time) {
    if (!player_) return;
    time_ = std::clamp(time, 0.0f, player_->length());
    // A jump fires none of the calls it passes over: only calls played through are performed.
    firedUpTo_ = time_ == 0 ? -1 : time_;
    player_->apply(time_);
    applied_ = true;
}

void ReplayManager::SetReplaySpeed(float speed) {
    if (player_) speed_ = std::max(0.0f, speed);
}

void ReplayManager::PlayEvent(size_t index) {
    if (!IsEventsEnabled) return;
    if (IsRecording) {
        wd::Log::warning("Can't play event during recording");
        return;
    }
    if (!Replay || index >= Replay->Events.size() || !Replay->Events[index]) return;
    const ReplayEvent& e = *Replay->Events[index];
    wd::GameObject* object = ReplayPlayer::resolve(&gameObject(), e.GameObjectPath);
    if (!object) {
        wd::Log::warning("Can't play event " + e.MethodName.str() + ". Can't find " + e.GameObjectPath.str());
        return;
    }
    for (const auto& component : object->components())
        if (auto* target = dynamic_cast<IReplayCallTarget*>(component.get()); target && component->isAlive())
            target->PlayReplayCall(e.MethodName.view(), e.MethodParameter);
}

void ReplayManager::update() {
    if (!player_ || !playing_) return;
    const float next = std::min(time_ + wd::Time::deltaTime() * speed_, player_->length());
    // The span excludes firedUpTo_ and includes `next`, so adjoining frames fire a call at their
    // shared edge once.
    for (size_t index : player_->eventsBetween(firedUpTo_, next)) PlayEvent(index);
    firedUpTo_ = next;
    time_ = next;
    // Makes lateUpdate write the final pose too, although playing_ may drop just below.
    applied_ = false;
    if (time_ >= player_->length()) playing_ = false;
}

void ReplayManager::lateUpdate() {
    if (IsRecording && wd::Time::time() >= nextSample_) sample();
    // Playback writes after every script of the frame, so what is drawn is what was recorded.
    if (player_ && (!applied_ || playing_)) {
        player_->apply(time_);
        applied_ = true;
    }
    // The clip ran out: it rests on its last pose.
    if (_wasPlaying && !playing_ && time_ >= ReplayLength()) {
        // _wasPlaying outlives playing_ so that the end is logged once; a Pause before the end
        // does not count.
        _wasPlaying = false;
        wd::Log::debug("STOP REPLAY");
    }
}

void ReplayManager::onDestroy() {
    // Otherwise Recording would hand out a destroyed object.
    if (recordingNow() == this) recordingNow() = nullptr;
}
