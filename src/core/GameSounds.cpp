/*
 * Plays one-shots on a fixed pool of voices and music on a source of its own, from clips that are
 * loaded on first use and cached. PlaySound notes the sound for the replay, checks the setting,
 * loads the clip and takes a voice. The time manager's event sets slowPitch_, and update applies
 * it to the playing voices each frame and watches for a change of the sound setting. onAwake must
 * have built the sources before anything is played.
 */
#include "core/GameSounds.h"

#include "common/Hook.h"
#include "core/GameTimeManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "progression/PlayerPersistentData.h"
#include "replay/ReplayCallArgs.h"
#include "replay/ReplayManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

GameSounds* GameSounds::create(const std::string& folder) {
    wd::GameObject* object = wd::GameObject::create("GameSounds");
    auto* sounds = object->addComponent<GameSounds>();
    sounds->folder = folder;
    return sounds;
}

void GameSounds::onAwake() {
    for (int i = 0; i < kVoices; ++i) {
        wd::GameObject* child = wd::GameObject::create("Voice", &transform());
        voices_.push_back(Voice{child->addComponent<wd::AudioSource>()});
    }
    music_ = wd::GameObject::create("Music", &transform())->addComponent<wd::AudioSource>();
    music_->loop = true;
}

void GameSounds::start() {
    Hook<IGameSounds>::set(this);
    if (GameTimeManager* time = GameTimeManager::instance())
        timeListener_ = time->OnGameTimeChange.add([this](float pitch) { slowPitch_ = pitch; });
    // Starts from the real setting, so the first update does not mistake it for a change.
    soundWas_ = SoundOn();
}

void GameSounds::onDestroy() {
    Hook<IGameSounds>::clear(this);
    // The listener holds this object's pointer and must not outlive it. The time manager may
    // already be gone by now.
    if (timeListener_)
        if (GameTimeManager* time = GameTimeManager::instance()) time->OnGameTimeChange.remove(timeListener_);
    MonoSingleton<GameSounds>::onDestroy();
}

bool GameSounds::SoundOn() const { return PlayerPersistentData::soundOn(); }

const std::string& GameSounds::kindOf(const std::string& clip) const {
    auto it = kinds_.find(clip);
    if (it != kinds_.end()) return it->second;
    // A clip whose recipe is missing, unreadable or names no kind counts as "effect". The answer
    // is cached, so each recipe is read once.
    std::string kind = "effect";
    std::ifstream in(folder + "/" + clip + ".json");
    if (in) {
        try {
            kind = nlohmann::json::parse(in).value("kind", kind);
        } catch (const nlohmann::json::exception&) {}
    }
    return kinds_[clip] = kind;
}

float GameSounds::Volume(const std::string& clip) const {
    auto it = kindVolume.find(kindOf(clip));
    // A kind that is not in the table plays at full volume, 1.0, whereas a clip without a recipe
    // gets the 0.7 of "effect".
    return it == kindVolume.end() ? 1.0f : it->second;
}

std::shared_ptr<wd::AudioClip> GameSounds::load(const std::string& clip) {
    if (auto it = clips_.find(clip); it != clips_.end()) return it->second;
    // Failed names are remembered, so the disk is tried and the warning logged once per name.
    if (missing_.count(clip)) return nullptr;
    std::string error;
    // An empty name, or one with a slash, is never opened and is handled like a missing clip.
    auto loaded =
        clip.empty() || clip.find('/') != std::string::npos ? nullptr : wd::AudioClip::load(folder + "/" + clip + ".ogg", &error);
    if (!loaded) {
        missing_.insert(clip);
        wd::Log::warning("No sound named \"" + clip + "\"; it is not played" + (error.empty() ? "" : " (" + error + ")"));
        return nullptr;
    }
    return clips_[clip] = loaded;
}

std::shared_ptr<wd::AudioClip> GameSounds::GetClip(const std::string& clip) {
    if (!SoundOn()) return nullptr;
    return load(clip);
}

namespace {
// Sounds are not sampled: the recording notes each one, to be played again at its moment.
void noteSound(const std::string& clip, float volume, float pitch) {
    // The event carries the path of the GameSounds object, whose PlayReplayCall reads the same
    // clip, volume and pitch back.
    ReplayManager* recorder = ReplayManager::Recording();
    GameSounds* sounds = GameSounds::Instance();
    if (recorder && sounds)
        recorder->AddEvent(recorder->PathOf(sounds->transform()), "PlaySound",
                           wd::SharedString(ReplayCallArgs::join(clip, {volume, pitch})));
}
} // namespace

bool GameSounds::PlayReplayCall(std::string_view methodName, const ReplayParameter& parameter) {
    const auto* text = std::get_if<wd::SharedString>(&parameter);
    if (methodName != "PlaySound" || !text) return false;
    const auto call = ReplayCallArgs::split(text->view(), 2);
    if (!call) return false;
    PlaySound(call->name, wd::Vec3(0), call->numbers[0], call->numbers[1]);
    return true;
}

void GameSounds::PlaySound(const std::string& clip, const wd::Vec3&, float volume, float pitch) {
    // Noted before the setting is checked, so a run played with sound off still has its sounds in
    // the replay.
    noteSound(clip, volume, pitch);
    if (!SoundOn()) return;
    auto sound = load(clip);
    if (!sound || voices_.empty()) return;
    // A free voice, else the one that started longest ago.
    Voice* voice = &voices_.front();
    // With every voice busy and started values of 5, 3 and 9, the voice with 3 is cut off and
    // reused.
    for (Voice& v : voices_) {
        if (!v.source->isPlaying()) {
            voice = &v;
            break;
        }
        if (v.started < voice->started) voice = &v;
    }
    // Kept without the slow-motion factor so that update can multiply afresh each frame instead of
    // compounding it: a pitch of 1.2 at a slow pitch of 0.5 plays at 0.6.
    voice->pitch = pitch;
    // A running count rather than a time, so sounds started in the same frame still have an order.
    voice->started = ++plays_;
    voice->source->clip = std::move(sound);
    // A "hit" clip asked for at 0.5 plays at 0.55 * 0.5 = 0.275.
    voice->source->volume = Volume(clip) * volume;
    voice->source->pitch = pitch * slowPitch_;
    voice->source->play();
}

int GameSounds::playing() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.source->isPlaying();
    return n;
}

void GameSounds::PlayMusic(const std::string& clip) {
    // Remembered even while sound is off, so that update can start this music when the setting
    // comes back on.
    musicClip_ = clip;
    music_->stop();
    if (!SoundOn()) return;
    auto sound = load(clip);
    if (!sound) return;
    music_->clip = std::move(sound);
    music_->volume = Volume(clip);
    music_->play();
}

void GameSounds::StopMusic() {
    musicClip_.clear();
    music_->stop();
}

void GameSounds::update() {
    if (wd::Time::timeScale() >= 1) slowPitch_ = 1; // slow motion over, whoever ended it
    // Slow motion bends every one-shot that is still playing; the music keeps its pitch.
    for (Voice& v : voices_)
        if (v.source->isPlaying()) v.source->pitch = v.pitch * slowPitch_;
    // The setting turned mid-scene: silence at once, and the music comes back when it returns.
    const bool on = SoundOn();
    if (on == soundWas_) return;
    soundWas_ = on;
    if (!on) {
        for (Voice& v : voices_) v.source->stop();
        music_->stop();
    } else if (!musicClip_.empty()) {
        PlayMusic(std::string(musicClip_));
    }
}

void playOwnSource(wd::AudioSource* source, const std::string& clip, bool restart) {
    IGameSounds* sounds = Hook<IGameSounds>::peek();
    if (!source || !sounds) return;
    // The opposite of the return further down: a source that is left playing is not noted again.
    if (restart || !source->isPlaying()) noteSound(clip, 1, 1);
    if (!sounds->SoundOn()) return;
    // Fetched only while the source has no clip; after that the source keeps the one it has.
    if (!source->clip) source->clip = sounds->GetClip(clip);
    if (!source->clip) return;
    if (!restart && source->isPlaying()) return;
    source->volume = sounds->Volume(clip);
    source->play();
}
