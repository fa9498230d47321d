#include "sim/RunSimulator.h"

#include "sim/RunDigest.h"

#include "content/ContentPaths.h"
#include "content/GameplayScene.h"
#include "content/JsonFile.h"
#include "content/TestLevels.h"
#include "core/Doll.h"
#include "core/DollAnima.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/GameTimeManager.h"
#include "common/Hook.h"
#include "core/IGameSounds.h"
#include "core/IIngameUI.h"
#include "core/CoinIngame.h"
#include "core/Level.h"
#include "core/StatsManager.h"
#include "core/Kit.h"
#include "core/Vehicle.h"
#include "core/VehiclePart.h"
#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/PreferenceStore.h"
#include "progression/PlayerPersistentData.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

namespace sim {
namespace {

// 1.23456 becomes 1.2346.
double round4(double x) { return std::round(x * 10000.0) / 10000.0; }

// A store in a fresh temporary folder, removed with it.
class ThrowawayStore {
public:
    ThrowawayStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wreckdoll-sim-XXXXXX").string();
        // mkdtemp writes the real name over the X's, so it needs a writable buffer, and dir_ is
        // set only after it.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for the run's profile");
        dir_ = pattern;
        std::string error;
        store_ = wd::PreferenceStore::open(dir_ + "/prefs.sqlite", &error);
        if (!store_) throw std::runtime_error("cannot open the run's profile store: " + error);
        previous_ = wd::PreferenceStore::current();
        wd::PreferenceStore::setCurrent(store_.get());
    }
    ~ThrowawayStore() {
        // The former store is put back before this one closes, so the current pointer never leads
        // to a closed store. The error code keeps remove_all from throwing, which in a destructor
        // would end the program.
        wd::PreferenceStore::setCurrent(previous_);
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string dir_;
    std::unique_ptr<wd::PreferenceStore> store_;
    wd::PreferenceStore* previous_ = nullptr;
};

// Stands in for the HUD: records the revival offer and answers it as the description says.
class RevivalAnswer : public IIngameUI {
public:
    // `offered` stays true once an offer was made, for the end reason; `shown` is true only while
    // the offer is up.
    bool offered = false, shown = false;
    void ShowRevival() override { offered = shown = true; }
    void HideRevival() override { shown = false; }
};

// Stands in for the sound system: counts the clips the run asks for, by name, so the results show
// what went off (explosions, arrows, saws...).
class SoundTally : public IGameSounds {
public:
    std::map<std::string, int> played;
    void PlaySound(const std::string& clip, const wd::Vec3&, float, float) override { ++played[clip]; }
    std::shared_ptr<wd::AudioClip> GetClip(const std::string&) override { return nullptr; }
    bool SoundOn() const override { return PlayerPersistentData::soundOn(); }
};

// Plays one description once: the flags, counts and timeline start fresh with the object and are
// not reset, so a second play() would mix two runs. The description and catalogue are held by
// reference and must outlive it.
class Run {
public:
    Run(const RunDescription& d, const content::Catalogue& catalogue) : d_(d), catalogue_(catalogue) {}

    nlohmann::json play() {
        // Declared first so that it goes last: the engine shuts down while the run's own store is
        // still the current one.
        ThrowawayStore store;
        wd::Engine engine;
        wd::HeadlessDriver driver(engine, 1.0 / 60.0);
        // Seeded before the boot and the scene, so that random draws made while building them
        // repeat as well.
        wd::Random::seed(d_.seed);
        Hook<IIngameUI>::set(&hud_);
        Hook<IGameSounds>::set(&sounds_);
        // The hooks are global and would keep pointing at members of this Run after it is gone. A
        // destructor clears them also when a wrong name throws halfway through.
        struct Unhook {
            RevivalAnswer* hud;
            SoundTally* sounds;
            ~Unhook() {
                Hook<IIngameUI>::clear(hud);
                Hook<IGameSounds>::clear(sounds);
            }
        } unhook{&hud_, &sounds_};

        content::bootGame(catalogue_);
        PlayerPersistentData::gInstance()->setSlow(d_.slowMotion);
        GameFlowData* hub = GameFlowData::gInstance();
        if (!d_.testLevel.empty()) {
            try {
                hub->levelPrefab = content::loadTestLevel(content::assetsDir(), d_.testLevel);
            } catch (const content::ContentError& e) {
                // Turned into a DescriptionError so that a bad test level reaches the caller the
                // same way as an unknown built-in one.
                throw DescriptionError(e.what());
            }
        } else {
            hub->levelPrefab = catalogue_.level(d_.level);
            if (!hub->levelPrefab) throw DescriptionError("no level named \"" + d_.level + "\"");
        }
        hub->currentPlayMode = PlayMode::Normal;
        wd::Time::setTimeScale(1);
        // Physics runs at 50 steps a second and the driver at 60 frames, so at normal speed some
        // frames play no step. Steps and frames must not be mixed up when counting.
        wd::Time::setFixedDeltaTime(0.02f);
        gc_ = content::buildGameplayScene();
        driver.step(1);
        setUpCast();
        driver.step(2);

        // The listeners go on after setUpCast, which may replace the doll, and before the launch,
        // so that nothing the launch sets off is missed.
        watch();
        coinsBefore_ = PlayerPersistentData::gInstance()->Coin();
        if (Level* level = gc_->currentLevel.get()) {
            for (CoinIngame* coin : level->coinIngames)
                coin->onCollectCoin.add([this](int32_t index) {
                    collectedCoins_.push_back(index);
                    event("coin", {{"index", index}});
                });
            // Noted before the launch, so the results can tell whether this very run moved the
            // mission on.
            if (level->specialUnlock) missionCountBefore_ = level->specialUnlock->count();
        }
        // Three clocks start here: game time stamps the timeline, the step count times the inputs,
        // and real time serves the safety stop. Each is used as a difference, so the frames spent
        // on setting up do not count.
        launchTime_ = wd::Time::fixedTime();
        const uint64_t launchStep = wd::Time::fixedStepCount();
        launchReal_ = wd::Time::realtimeSinceStartup();
        // Logged before startSimulate, so that state changes made by the launch come after it in
        // the timeline.
        event("launch", {{"power", d_.power}});
        gc_->startSimulate(float(d_.power));
        size_t nextInput = 0;
        while (gc_->State() != GAMESTATE::POSTGAME) {
            // An input stamped with step 25 acts once 25 steps are played, which is 0.5 s after
            // the launch at normal speed.
            const uint64_t steps = wd::Time::fixedStepCount() - launchStep;
            const double since = wd::Time::fixedTime() - launchTime_;
            bool pressed = false;
            // One frame can pass several stamps, so all due inputs are pressed now, in order. Only
            // the front one is looked at, which relies on the list being sorted.
            while (nextInput < d_.inputs.size() && d_.inputs[nextInput].due(steps, since)) {
                apply(d_.inputs[nextInput++].action);
                pressed = true;
            }
            // A paused run plays no steps and no game time, so waiting for the next input's stamp
            // would wait for ever: it is the player's next press, a frame later.
            if (!pressed && gc_->State() == GAMESTATE::PAUSE && nextInput < d_.inputs.size())
                apply(d_.inputs[nextInput++].action);
            // Comes after the inputs, so an input that answers the offer in this same frame goes
            // first.
            answerRevival();
            driver.step(1);
            // Repeated after every frame, since a count could start at any later one.
            if (!d_.endOnRest) gc_->stopCountEndgame();
            // A run left in pause with no inputs to come gains no game time and would never end by
            // itself; this clock stops it. The reason set here is kept, because results() picks
            // one only when none is set.
            if (wd::Time::realtimeSinceStartup() - launchReal_ > d_.maxSeconds) {
                endReason_ = "stopped after maxSeconds";
                break;
            }
        }
        return results();
    }

private:
    void setUpCast() {
        GameFlowData* hub = GameFlowData::gInstance();
        auto doll = hub->GetDollPrefab(d_.doll);
        if (!doll) throw DescriptionError("no doll named \"" + d_.doll + "\"");
        // The scene may already hold this doll, and then it is kept.
        if (doll->id != gc_->lastDollID) gc_->createDoll(doll->id);
        if (!d_.vehicle.empty()) {
            auto vehicle = hub->GetVehiclePrefab(d_.vehicle);
            if (!vehicle) throw DescriptionError("no vehicle named \"" + d_.vehicle + "\"");
            gc_->createVehicle(vehicle->id);
        }
        if (!d_.kit.empty()) {
            auto kit = hub->GetKitPrefab(d_.kit);
            if (!kit) throw DescriptionError("no kit named \"" + d_.kit + "\"");
            gc_->createKit(kit->id);
        }
        Level* level = gc_->currentLevel.get();
        // A list shorter than the level's placers leaves the rest alone. A longer one is refused
        // even if the extra entries are empty: with two placers, a third "" throws.
        for (size_t i = 0; i < d_.props.size(); ++i) {
            if (!level || i >= level->placers.size())
                throw DescriptionError("\"" + d_.level + "\" has " + std::to_string(level ? level->placers.size() : 0) +
                                       " prop placers; \"props\" lists " + std::to_string(d_.props.size()));
            if (d_.props[i].empty()) continue;
            auto prop = hub->GetPropPrefab(d_.props[i]);
            if (!prop) throw DescriptionError("no prop named \"" + d_.props[i] + "\"");
            if (!level->allowsProp(prop->id))
                throw DescriptionError("\"" + d_.level + "\" does not offer the prop \"" + d_.props[i] + "\"");
            gc_->placeProp(prop->id, level->placers[i]);
        }
        // The choice as the player confirms it: remembered for the level.
        gc_->selectProps();
        gc_->readySimulate();
        // The pose has to be known to exist before the loop below, which presses nextPose until
        // the number matches and would never finish for a pose the doll lacks.
        Doll* dollObject = gc_->currentDoll.get();
        if (!dollObject || !dollObject->anima || !dollObject->anima->checkHasPose(dollObject->savedPrefix, d_.pose))
            throw DescriptionError("the doll has no pose " + std::to_string(d_.pose) + " here");
        while (gc_->currentDoll->currentPose != d_.pose) gc_->nextPose();
    }

    void watch() {
        Doll* doll = gc_->currentDoll.get();
        for (auto& [name, part] : doll->parts) {
            part->OnHit.add([this](int damage, DollPart* p) { event("hit", {{"part", p->name()}, {"damage", damage}}); });
            part->OnBoneBreak.add([this](int damage, DollPart* p) {
                event("bone-break", {{"part", p->name()}, {"damage", damage}});
            });
            part->OnTear.add([this](DollPart* p) { event("tear", {{"part", p->name()}}); });
        }
        gc_->OnStateChange.add([this](GAMESTATE s) { event("state", {{"state", toString(s)}}); });
        if (Vehicle* vehicle = gc_->currentVehicle.get()) vehicle->onStopEngine.add([this] { event("engine-stop", {}); });
        if (GameTimeManager* time = GameTimeManager::instance())
            time->OnGameTimeChange.add([this](float pitch) { event("time", {{"pitch", round4(pitch)}}); });
        // A score change comes with an amount but no kind, so the kind is found by comparing with
        // the last copy. If airScore goes from 100 to 150, an "air" event with 50 points is
        // logged. Hits and bone breaks are logged by the part listeners instead.
        last_ = gc_->score;
        gc_->score.OnScoreChange.add([this](int64_t amount, int64_t total) {
            const Score& s = gc_->score;
            if (s.airScore != last_.airScore) event("air", {{"points", amount}});
            if (s.flipScore != last_.flipScore) event("flip", {{"points", amount}});
            if (s.dismemberScore != last_.dismemberScore) event("dismember", {{"points", amount}});
            if (s.vehicleScore != last_.vehicleScore) event("vehicle-break", {{"points", amount}});
            // Without this update the next change of any kind would log the old ones again.
            last_.vehicleScore = s.vehicleScore;
            last_.airScore = s.airScore;
            last_.flipScore = s.flipScore;
            last_.dismemberScore = s.dismemberScore;
        });
    }

    void apply(const std::string& action) {
        // A press of a button the game is not showing at that moment does nothing, as in the game:
        // no second eject once the doll has let go, no use of a spent kit.
        const bool hidden =
            (action == "eject" && !gc_->ejectButton.visible) || (action == "use-kit" && !gc_->useKitButton.visible);
        // An ignored press is still logged, marked as such, so the timeline accounts for it.
        event("input", hidden ? nlohmann::json{{"action", action}, {"ignored", true}} : nlohmann::json{{"action", action}});
        if (hidden) return;
        if (action == "eject") gc_->Eject();
        else if (action == "use-kit") {
            // Used before it is logged, so the event shows the uses left and the button as they
            // are afterwards.
            gc_->UseKit();
            event("kit", {{"usesLeft", gc_->currentKit.get() ? gc_->currentKit->useCount : 0},
                          {"buttonShown", gc_->useKitButton.visible}});
        } else if (action == "pause") gc_->pauseGame();
        else if (action == "resume") gc_->resumeGame();
        else if (action == "accept-revival") acceptRevival();
        else if (action == "decline-revival" && hud_.shown) decline();
    }

    // An input can ask for this when no offer is up, hence the test. The event goes in before
    // Revival() so that what the revival causes follows it.
    void acceptRevival() {
        if (!hud_.shown) return;
        event("revival", {{"answer", "accept"}});
        revived_ = true;
        gc_->Revival();
    }

    // Does not test for an offer itself; both callers do so first.
    void decline() {
        event("revival", {{"answer", "decline"}});
        declined_ = true;
        gc_->noThanksRevival();
    }

    // Acts on the first offer only. With "ignore" the offer stays up, and without answered_ it
    // would be logged again each frame; an input can still answer it later.
    void answerRevival() {
        if (!hud_.shown || answered_) return;
        answered_ = true;
        event("revival-offer", {});
        if (d_.revival == "accept") acceptRevival();
        else if (d_.revival == "decline") decline();
    }

    // Callers with nothing to add pass {}, a null value, which the first assignment turns into an
    // object. Events within the same physics step share one "t", so their order in the list is
    // what tells them apart.
    void event(const char* name, nlohmann::json fields) {
        fields["event"] = name;
        fields["t"] = round4(wd::Time::fixedTime() - launchTime_);
        timeline_.push_back(std::move(fields));
    }

    nlohmann::json results() {
        Doll* doll = gc_->currentDoll.get();
        const double runTime = wd::Time::fixedTime() - launchTime_;
        // The first reason that fits wins: a revived doll that then leaves the level gives "left
        // the level", and a revived run of 95 s gives "time limit".
        if (endReason_.empty()) {
            if (gc_->dollLeftWorld) endReason_ = "left the level";
            else if (runTime > 90) endReason_ = "time limit";
            else if (declined_) endReason_ = "revival declined";
            else if (revived_) endReason_ = "rest after revival";
            else if (hud_.offered) endReason_ = "revival not answered";
            else endReason_ = "ended";
        }
        const Score& s = gc_->score;
        nlohmann::json out;
        if (d_.testLevel.empty()) out["level"] = d_.level;
        else out["testLevel"] = d_.testLevel;
        out["doll"] = d_.doll;
        out["vehicle"] = d_.vehicle;
        out["kit"] = d_.kit;
        out["pose"] = d_.pose;
        out["power"] = d_.power;
        out["seed"] = d_.seed;
        out["endReason"] = endReason_;
        out["runSeconds"] = round4(runTime);
        out["score"] = {{"total", s.totalScore},        {"DAMAGE", s.damageScore},       {"AIR", s.airScore},
                        {"FLIP", s.flipScore},          {"BONEBREAK", s.boneBreakScore}, {"VEHICLE", s.vehicleScore},
                        {"DISMEMBER", s.dismemberScore}};
        if (doll) {
            out["doll_run"] = {{"TotalAirTime", round4(doll->TotalAirTime)},   {"TotalFlipCount", round4(doll->TotalFlipCount)},
                               {"TotalDistance", round4(doll->TotalDistance)}, {"maxVelocity", round4(doll->maxVelocity)},
                               {"totalBoneBreaks", doll->totalBoneBreaks},     {"totalHeadBreaks", doll->totalHeadBreaks},
                               {"totalSpineBreak", doll->totalSpineBreak},     {"totalArmBreak", doll->totalArmBreak},
                               {"totalLegBreak", doll->totalLegBreak},         {"totalDismemberments", doll->totalDismemberments},
                               {"listBreakPart", doll->listBreakPart},         {"listTearedPart", doll->listTearedPart}};
            // Where the doll ended up, so a run can be checked to stay inside its level.
            if (doll->hip) {
                const wd::Vec3 at = doll->hip->transform().position();
                out["doll_run"]["hipAt"] = {round4(at.x), round4(at.y)};
            }
        }
        // The whole block is left out when there is no vehicle, and the distance also when the
        // main part or the doll's hip is missing.
        if (Vehicle* vehicle = gc_->currentVehicle.get()) {
            out["vehicle_run"] = {{"totalBreaks", vehicle->totalBreaks},
                                  {"parts", vehicle->parts.size()},
                                  {"engineRunning", vehicle->running},
                                  {"dollHolds", doll && doll->holdVehicle()}};
            // How far the crash threw the doll from the vehicle's main body.
            if (VehiclePart* main = vehicle->PartToPush(); main && doll && doll->hip)
                out["vehicle_run"]["dollDistance"] =
                    round4(glm::length(doll->hip->transform().position() - main->transform().position()));
        }
        nlohmann::json stats = nlohmann::json::object();
        for (const char* key : StatsManager::PageOrder()) stats[key] = StatsManager::get(key);
        out["statistics"] = stats;
        Level* level = gc_->currentLevel.get();
        // "collected" lists the coins picked up in the level, while "earned" is the change in the
        // player's total since just before the launch, whatever its source.
        out["coins"] = {{"inLevel", level ? level->GetTotalCoin() : 0},
                        {"collected", collectedCoins_},
                        {"earned", PlayerPersistentData::gInstance()->Coin() - coinsBefore_}};
        if (level && level->specialUnlock) {
            const UnlockMission& m = *level->specialUnlock;
            out["mission"] = {{"missionType", m.missionType == MissionType::Score              ? "Score"
                                              : m.missionType == MissionType::ScoreWithVehicle ? "ScoreWithVehicle"
                                                                                               : "None"},
                              {"amount", m.amount},
                              {"requireTime", m.requireTime},
                              {"reward", m.itemString()},
                              {"counted", m.count() > missionCountBefore_},
                              {"count", m.count()},
                              {"done", m.doneMission()}};
        } else {
            out["mission"] = nullptr;
        }
        // Has to be taken here, inside play(), because the bodies go with the engine.
        if (wd::PhysicsWorld* world = wd::PhysicsWorld::current()) out["finalBodies"] = finalBodies(*world);
        out["timeline"] = timeline_;
        out["sounds"] = sounds_.played;
        return out;
    }

    const RunDescription& d_;
    const content::Catalogue& catalogue_;
    GameController* gc_ = nullptr;
    RevivalAnswer hud_;
    Score last_;
    double launchTime_ = 0, launchReal_ = 0;
    int64_t coinsBefore_ = 0;
    int32_t missionCountBefore_ = 0;
    std::vector<int32_t> collectedCoins_;
    bool answered_ = false, revived_ = false, declined_ = false;
    std::string endReason_;
    nlohmann::json timeline_ = nlohmann::json::array();
    SoundTally sounds_;
};

} // namespace

// Each call plays on a new Run, so no flags or timeline carry over from the one before.
nlohmann::json playRun(const RunDescription& description, const content::Catalogue& catalogue) {
    return Run(description, catalogue).play();
}

} // namespace sim
