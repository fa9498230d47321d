/*
 * Runs the stage's side of a run: it gathers the prop slots, coins and hazards found among its
 * children and starts, resets or saves them together. awake() collects slots and hazards, and
 * start() then prepares the coins and the floor below the level. Slots and coins are known by
 * their position in the gathered lists, and the preference store keeps props and collected coins
 * by those positions. Changing the order of such children therefore changes what saved data refers
 * to.
 */
#include "core/Level.h"

#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "common/Hook.h"
#include "core/IIngameCamera.h"
#include "core/GameLayers.h"
#include "core/Ground.h"
#include "core/ISceneHazards.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "progression/PlayerPersistentData.h"

#include <algorithm>
#include <charconv>

void Level::awake() {
    placers = gameObject().getComponentsInChildren<PropPlacer>(true);
    for (PropPlacer* placer : placers) placer->Hide();
    // The neutral ground tint; each ground piece then takes the player's ground colour as it starts.
    for (Ground* ground : gameObject().getComponentsInChildren<Ground>(true))
        if (auto* sprite = ground->getComponent<wd::SpriteRenderer>()) sprite->color = wd::Color::bytes(75, 76, 78);
    collectStaticObjects();
}

// With xBound {-50, 200}, yBound.x 0 and the margin of 30, a point is outside when x is below -80
// or above 230, or y is below -30. The limits themselves still count as inside.
bool Level::outsideWorld(wd::Vec3 at) const {
    if (!hasBounds()) return false;
    // The sky has no such edge: whatever flies up comes down again.
    return at.x < xBound.x - kOutsideMargin || at.x > xBound.y + kOutsideMargin || at.y < yBound.x - kOutsideMargin;
}

void Level::buildWorldFloor() {
    if (!hasBounds()) return;
    constexpr float thickness = 10;
    wd::GameObject* floor = wd::GameObject::create("WorldFloor", &transform());
    floor->setLayer(GameLayers::Ground);
    const float width = xBound.y - xBound.x + 4 * kOutsideMargin;
    // The floor's top lies two margins under the level, one margin below the line where
    // outsideWorld() begins. With yBound.x 0 the top is at -60 and the centre at -65. The width
    // reaches two margins past each wall: 250 becomes 370.
    floor->transform().setPosition({(xBound.x + xBound.y) * 0.5f, yBound.x - 2 * kOutsideMargin - thickness * 0.5f, 0});
    floor->addComponent<wd::BoxCollider>(wd::Vec3(width, thickness, 1));
}

void Level::start() {
    setUpCoins();
    buildWorldFloor();
}

std::vector<CoinIngame*> Level::GetCoinsIngame() const { return gameObject().getComponentsInChildren<CoinIngame>(true); }

void Level::setUpCoins() {
    coinIngames = GetCoinsIngame();
    coinCount = int32_t(coinIngames.size());
    const std::vector<int> collected = CollectedCoinIndexList();
    for (size_t i = 0; i < coinIngames.size(); ++i) {
        CoinIngame* coin = coinIngames[i];
        // A coin already collected is hidden but keeps its place in the count, so the other coins'
        // indices stay the same from run to run.
        if (std::find(collected.begin(), collected.end(), int(i)) != collected.end()) {
            coin->gameObject().setActive(false);
            continue;
        }
        coin->coinIndex = int32_t(i);
        coin->levelOrder = levelOrder;
        // The Ref lets the callback do nothing once the level is gone. The coin's value is read
        // here, at set-up, not at pick-up.
        coin->onCollectCoin.add([self = wd::Ref<Level>(this), value = coin->coinValue()](int32_t index) {
            if (Level* level = self.get()) {
                level->OnCollectCoin(index);
                level->coinsPickedUp += value;
            }
        });
    }
}

// Reads the stored list afresh each time and writes it only for a new index, so a coin is never
// listed twice by this call.
void Level::OnCollectCoin(int32_t index) {
    std::vector<int> collected = CollectedCoinIndexList();
    if (std::find(collected.begin(), collected.end(), index) != collected.end()) return;
    collected.push_back(index);
    setCollectedCoinIndexList(collected);
}

void Level::collectStaticObjects() {
    StaticObject.clear();
    // IStaticObject is not a Component, so each component is tested with a cast. The list holds
    // bare pointers and has to be gathered again when hazards are added or removed.
    for (wd::Component* c : gameObject().getComponentsInChildren<wd::Component>(true))
        if (auto* s = dynamic_cast<IStaticObject*>(c)) StaticObject.push_back(s);
}

wd::Transform* Level::spawnPoint(bool withVehicle) const {
    wd::GameObject* spawn = withVehicle ? vehicleSpawn.get() : noVehicleSpawn.get();
    return spawn ? &spawn->transform() : nullptr;
}

void Level::showPropPlacers() {
    for (PropPlacer* placer : placers) placer->Show();
}

void Level::hidePropPlacers() {
    for (PropPlacer* placer : placers) placer->Hide();
}

void Level::ResetLevel() {
    // Notes whether the mission's item was already unlocked before this try began.
    if (specialUnlock) specialUnlock->doneFromStart = specialUnlock->hasItemUnlocked();
    for (PropPlacer* placer : placers) placer->ResetProp();
    if (auto* hazards = Hook<ISceneHazards>::get()) hazards->ResetSceneHazards();
    ResetStaticObject();
}

void Level::StartSimulateStaticObject() {
    for (IStaticObject* s : StaticObject) s->StartSimulate();
}

void Level::ResetStaticObject() {
    for (IStaticObject* s : StaticObject) {
        // Stopped first, so that the reset is applied to a hazard at rest.
        s->StopSimulate();
        s->ResetObject();
    }
}

// Gathers again before saving, so hazards added since awake() get a saved position too.
void Level::GetStaticObject() {
    collectStaticObjects();
    for (IStaticObject* s : StaticObject) s->SavePosition();
}

// One entry per slot, each closed by a dash: props 4 and 12 with an empty slot between them give
// "4--12-".
void Level::SavePropPlacerData() {
    std::string text;
    for (PropPlacer* placer : placers) {
        if (Prop* prop = placer->currentProp.get()) text += std::to_string(prop->id);
        text += "-";
    }
    wd::Prefs::setString(savedPropKey(), text);
}

void Level::LoadSavedProp() {
    const std::string text = wd::Prefs::getString(savedPropKey(), "");
    if (text.empty()) return;
    GameController* gc = GameController::instance();
    size_t start = 0;
    // Reading "4--12-" gives 4, an empty piece and 12 for slots 0, 1 and 2. Entries beyond the
    // last slot are ignored, and slots beyond the last entry are left alone.
    for (size_t k = 0; start <= text.size() && k < placers.size(); ++k) {
        size_t end = text.find('-', start);
        if (end == std::string::npos) end = text.size();
        int id = -1;
        auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, id);
        // Ids are positions in the prop pool; an unreadable or unknown entry leaves the slot empty.
        if (end > start && ec == std::errc() && ptr == text.data() + end && gc) gc->placeProp(id, placers[k]);
        start = end + 1;
    }
}

void Level::clearProps() {
    for (PropPlacer* placer : placers) placer->RemoveProp();
}

int Level::placerIndex(const PropPlacer* placer) const {
    auto it = std::find(placers.begin(), placers.end(), placer);
    return it == placers.end() ? -1 : int(it - placers.begin());
}

void Level::exportPropPlacers() {
    if (auto* camera = Hook<IIngameCamera>::get())
        for (PropPlacer* placer : placers) camera->addPropPlacer(&placer->transform());
}

void Level::exportPropViewCam() {
    if (auto* camera = Hook<IIngameCamera>::get()) camera->setOverview(mapViewCamPos, mapViewCamSize * kOverviewZoomOut);
}

void Level::AddTotalLevelScore(int64_t amount) {
    if (PlayerPersistentData* profile = PlayerPersistentData::gInstance()) profile->AddTotalLevelScore(levelID, float(amount));
}
