/*
 * Shows the results of a finished run and pays out its coins. Showing a run starts the leaderboard
 * requests, records the best score, computes and credits the coins, and then launches a routine
 * that counts the labels up and reveals the buttons at its end. Leaderboard answers and
 * advertisements finish later, so their callbacks hold references that may have become null and
 * compare run or request counters before changing what is on screen. Play mode and level ownership
 * decide which buttons appear.
 */
#include "hud/EndgameUIController.h"
#include "hud/EndgameReplayPanel.h"

#include "common/Hook.h"
#include "hud/BonusProgressUI.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/ILeaderBoardManager.h"
#include "core/IServicesBridge.h"
#include "core/IUnlockShopItemManager.h"
#include "core/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/PromptLabel.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"
#include "progression/UIButtonCoin.h"

#include <algorithm>
#include <cmath>

namespace {

// The results card is light, so the dark "[323232]" of the descriptions reads on it.
const wd::Color kCard = wd::Color::bytes(246, 242, 232, 250);
const wd::Color kInk = wd::Color::bytes(50, 50, 50);
const wd::Color kMuted = wd::Color::bytes(110, 110, 120);

wd::Label* ink(wd::Transform* parent, const std::string& name, const std::string& text, int size, wd::Vec2 at,
               wd::Color color = kInk, wd::TextAlign align = wd::TextAlign::Center) {
    wd::Label* l = wd::UIBuilder::label(parent, name, text, size, color);
    l->alignment = align;
    l->transform().setLocalPosition(wd::Vec3(at, 0));
    // The pivot follows the alignment, so `at` marks where left-aligned text begins, where
    // right-aligned text ends, and otherwise the default anchor point.
    if (align == wd::TextAlign::Left) l->pivot = {0, 0.5f};
    if (align == wd::TextAlign::Right) l->pivot = {1, 0.5f};
    return l;
}

// An object that was never built or is already gone is skipped, so callers need no check of their
// own.
void showObject(const wd::Ref<wd::GameObject>& object, bool on) {
    if (wd::GameObject* o = object.get()) o->setActive(on);
}

} // namespace

// Builds the card once; show() then fills it for a run. The slots of `values` are fixed here: 0 to
// 5 are the score kinds, 6 to 9 the coin rows and 10 the total. The array that show() passes to
// animate() must keep this order.
EndgameUIController* EndgameUIController::create(wd::Transform* parent, GameController* gc) {
    const wd::Theme& theme = wd::Theme::current();
    wd::UISprite* card = wd::UIBuilder::panel(parent, "EndgamePanel", {700, 600});
    card->color = kCard;
    wd::Transform* c = &card->transform();
    auto* panel = card->gameObject().addComponent<EndgameUIController>();
    panel->gc = gc;

    panel->lbScore = ink(c, "ResultScore", "Score: 0", theme.titleSize, {0, 255});
    panel->lbScore->fontStyle = wd::FontStyle::Bold;
    panel->lbBest = ink(c, "ResultBest", "", theme.bodySize, {0, 215}, kMuted);

    // The score by kind, left column.
    const char* kinds[] = {"Damage", "Air", "Flips", "Bone breaks", "Vehicle", "Dismember"};
    // Rows run downwards from y = 172 in steps of 28, so the sixth sits at 32. The order of
    // `kinds` has to match the scores at the front of animate()'s target.
    for (int i = 0; i < 6; ++i) {
        const float y = 172 - 28.0f * float(i);
        ink(c, std::string("Kind") + kinds[i], kinds[i], theme.bodySize, {-320, y}, kMuted, wd::TextAlign::Left);
        panel->values[size_t(i)] = ink(c, std::string("Value") + kinds[i], "0", theme.bodySize, {-80, y}, kInk);
    }
    // The coins, right column.
    const char* coinNames[] = {"CoinBase", "CoinLevel", "CoinVehicle", "CoinDoll"};
    for (int i = 0; i < 4; ++i) {
        const float y = 165 - 34.0f * float(i);
        // Description i and value 6 + i share a row, so base, level, vehicle and doll must come in
        // the same order in `texts` in show().
        panel->descriptions[size_t(i)] =
            ink(c, std::string(coinNames[i]) + "Text", "", theme.smallSize, {20, y}, kInk, wd::TextAlign::Left);
        panel->values[size_t(6 + i)] = ink(c, coinNames[i], "0", theme.bodySize, {285, y}, kInk);
    }
    // The total sits 4.4 rows down instead of 4, at y = 165 - 149.6 = 15.4, which leaves a small
    // gap under the doll row.
    const float totalY = 165 - 34.0f * 4.4f;
    ink(c, "CoinTotalText", "[323232]Total coins:", theme.bodySize, {20, totalY}, kInk, wd::TextAlign::Left)->fontStyle =
        wd::FontStyle::Bold;
    panel->values[10] = ink(c, "CoinTotal", "0", theme.headingSize, {285, totalY}, wd::Color::bytes(200, 120, 10));
    panel->values[10]->fontStyle = wd::FontStyle::Bold;
    // The level's coins were the player's as they landed; the results say so beside the run's.
    panel->lbPickedUp = ink(c, "CoinPickedUp", "", theme.smallSize, {20, totalY - 32}, kMuted, wd::TextAlign::Left);

    // The level bonus the coins above had, and how near the next step is.
    wd::GameObject* bonusGroup = wd::GameObject::create("BonusGroup", c);
    bonusGroup->transform().setLocalPosition({-180, -28, 0});
    ink(&bonusGroup->transform(), "BonusTitle", "Level bonus", theme.smallSize, {-145, 22}, kInk, wd::TextAlign::Left)
        ->fontStyle = wd::FontStyle::Bold;
    panel->bonusBar = BonusProgressUI::create(&bonusGroup->transform(), 290);
    panel->bonusGroup.reset(bonusGroup);

    // Five times the coins for an ad.
    wd::GameObject* x5 = wd::GameObject::create("X5Group", c);
    x5->transform().setLocalPosition({170, -62, 0});
    wd::Button* x5Button = wd::UIBuilder::button(&x5->transform(), "X5Button", "Watch an ad: 5x coins", {300, 48}, true);
    x5Button->clicked.add([panel] { panel->X5Coin(); });
    panel->lbBonusCoins = ink(&x5->transform(), "X5Bonus", "", theme.smallSize, {0, -38}, wd::Color::bytes(200, 120, 10));
    panel->x5Group.reset(x5);
    // Stays hidden until animate() has counted the coins and found enough of them for the offer.
    x5->setActive(false);

    // The play-to-unlock tile: the level's next doll or vehicle and how far it is.
    wd::GameObject* unlock = wd::GameObject::create("UnlockTile", c);
    unlock->transform().setLocalPosition({170, -138, 0});
    panel->lbUnlock = ink(&unlock->transform(), "UnlockProgress", "", theme.smallSize, {0, 14}, kInk);
    wd::UISprite* track = wd::UIBuilder::panel(&unlock->transform(), "UnlockTrack", {280, 14});
    track->color = wd::Color::bytes(210, 204, 190);
    track->transform().setLocalPosition({0, -10, 0});
    // The fill is a child of the track and has its full size, so the fill amount alone sets how
    // much of the track is covered.
    panel->unlockFill = wd::UIBuilder::panel(&track->transform(), "UnlockFill", {280, 14});
    panel->unlockFill->color = wd::Color::bytes(50, 187, 143);
    panel->unlockFill->setFillDirection(wd::FillDirection::Horizontal);
    panel->unlockTile.reset(unlock);
    unlock->setActive(false);

    // The level's top three.
    ink(c, "BoardTitle", "Top players", theme.bodySize, {-190, -98}, kInk)->fontStyle = wd::FontStyle::Bold;
    wd::GameObject* loading = wd::GameObject::create("BoardLoading", c);
    // The status label lives inside the loading group. Messages such as "No scores yet" therefore
    // need that group to stay active, and hiding it hides them too.
    panel->lbBoardStatus = ink(&loading->transform(), "BoardStatus", "Loading scores...", theme.smallSize, {-190, -130}, kMuted);
    panel->boardLoading.reset(loading);
    wd::GameObject* topGroup = wd::GameObject::create("BoardTop", c);
    for (int i = 0; i < 3; ++i)
        panel->boardRows[size_t(i)] = ink(&topGroup->transform(), "BoardRow" + std::to_string(i + 1), "", theme.smallSize,
                                          {-320, -126 - 23.0f * float(i)}, kInk, wd::TextAlign::Left);
    panel->boardTop.reset(topGroup);
    topGroup->setActive(false);
    panel->lbMyPosition =
        ink(c, "BoardMyPosition", "", theme.smallSize, {-320, -195}, wd::Color::bytes(200, 120, 10), wd::TextAlign::Left);

    // The ways on.
    panel->lbPrice = ink(c, "LevelPrice", "", theme.smallSize, {0, -200}, kMuted);
    // Puts the new button's game object into `slot`, through which show() and animate() switch it
    // on and off. The button itself can be fetched back from that object when it needs focus.
    auto addButton = [&](const char* name, const char* text, wd::Vec2 at, bool primary, wd::Ref<wd::GameObject>& slot,
                         auto action) {
        wd::Button* b = wd::UIBuilder::button(c, name, text, {200, 52}, primary);
        b->transform().setLocalPosition(wd::Vec3(at, 0));
        b->clicked.add(action);
        slot.reset(&b->gameObject());
    };
    addButton("ReplayButton", "Try again (R)", {-220, -240}, true, panel->btnReplay, [gc] { gc->resetSimulate(); });
    if (wd::GameObject* replay = panel->btnReplay.get())
        wd::PromptLabel::attach(replay->getComponent<wd::Button>(), "Try again (R)", "Try again (Select)");
    // Shares its place with "Try again". The two conditions in animate() are exact opposites, so
    // one of the pair is shown and they never overlap.
    addButton("UnlockButton", "Unlock level", {-220, -240}, true, panel->btnUnlock, [panel] { panel->UnlockLevel(); });
    addButton("TryAgainButton", "Ad: one more try", {0, -240}, false, panel->btnTryAgain,
              [panel] { panel->WatchAdTryOnceMore(); });
    // This button and the next two stand on the same spot; each belongs to a different play mode,
    // so at most one is visible.
    addButton("MenuButton", "Levels", {220, -240}, false, panel->btnMenu, [gc] { gc->toLevels(); });
    addButton("EditLevelButton", "Edit level", {220, -240}, false, panel->btnEditLevel, [gc] { gc->ClickEditLevel(); });
    addButton("OnlineListButton", "Online levels", {220, -240}, false, panel->btnOnlineList, [gc] { gc->ClickOnlineList(); });
    // The offset adds half the card's width (350), a gap of 12 and half the strip's width (115),
    // so the strip's centre lies 477 units from the card's.
    EndgameReplayPanel::create(c, gc, 350 + 12 + 115);
    return panel;
}

// Answers true when the level or the profile is missing, so the results then offer "Try again" and
// no purchase.
bool EndgameUIController::levelOwned() const {
    const Level* level = gc ? gc->currentLevel.get() : nullptr;
    const PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    if (!level || !profile) return true;
    // A free level (the test grounds played by name) is nothing to buy: no lock for 0 coins.
    if (level->price <= 0) return true;
    // The key is "LEVEL" plus the id, such as "LEVEL7". UnlockLevel() buys under the same key, so
    // both must change together.
    return profile->hasShopItem("LEVEL" + std::to_string(level->levelID), level->levelID);
}

void EndgameUIController::show(int64_t totalscore, int64_t damagescore, int64_t airscore, int64_t flipscore, int64_t bonescore,
                               int64_t vehiclescore, int64_t dismemberscore) {
    // Must run before startMyPosition(): it raises boardRequest_, and startMyPosition() captures
    // that new number to recognise its own answers.
    startBoard();
    startMyPosition();
    const GameFlowData* hub = GameFlowData::gInstance();
    // Kept for the later steps, animate() and showUnlockTile(). startBoard() has already run by
    // now, which is why it asks the hub for the mode itself.
    currentPlayMode = hub ? hub->currentPlayMode : PlayMode::Normal;
    const bool normal = currentPlayMode == PlayMode::Normal;
    // All the ways on start hidden, including those of an earlier run; animate() brings back the
    // ones that fit once the counting is over.
    for (auto* slot : {&btnReplay, &btnMenu, &btnOnlineList, &btnEditLevel, &btnUnlock, &btnTryAgain}) showObject(*slot, false);
    showObject(x5Group, false);
    x5Taken_ = false;
    ++shownRuns_; // an advertisement asked for on an earlier run's results no longer touches these
    const Level* level = gc ? gc->currentLevel.get() : nullptr;
    if (lbPrice)
        lbPrice->setText(level && normal && !levelOwned() ? "Unlock the level for " + std::to_string(level->price) + " coins"
                                                          : "");

    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    if (lbBest) {
        lbBest->gameObject().setActive(normal);
        if (normal && level && profile) {
            // Stored before it is read back, so the label can already take this run into account.
            profile->setBestScore(level->levelID, totalscore);
            lbBest->setText("Best Score: " + std::to_string(profile->getBestScore(level->levelID)));
        }
    }
    if (lbScore) lbScore->setText("Score: " + std::to_string(totalscore));

    // Starts from defaults, so outside normal play the amounts are 0 and the descriptions carry no
    // percentages.
    coins = EndgameCoins();
    if (normal && level) {
        EndgameCoins::Input in;
        in.totalScore = totalscore;
        in.coinExchangeRate = coinExchangeRate;
        // Without a profile the accumulated score is 0, which makes the level bonus 0 %.
        in.totalLevelScore = profile ? profile->GetTotalLevelScore(level->levelID) : 0;
        in.meanScore = level->meanScore;
        if (hub && gc && gc->lastDismount) {
            // A run on foot has no vehicle to look up (and no failed lookup to log).
            const std::string& vehicleName = gc->lastDismount->VehicleName;
            if (auto vehicle = vehicleName.empty() ? nullptr : hub->GetVehiclePrefab(vehicleName)) {
                in.hasVehicle = true;
                in.vehicleBonusPercent = vehicle->bonusCoinEarn;
            }
            // A doll the hub does not find leaves hasDoll false, so its row keeps the plain
            // description and 0 coins.
            if (auto doll = hub->GetDollPrefab(gc->lastDismount->DollName)) {
                in.hasDoll = true;
                in.dollBonusPercent = doll->bonusCoinEarn;
            }
        }
        coins = EndgameCoins::compute(in);
    }
    // Outlives this call: animate() and X5Coin() both read it to decide on the offer and its size.
    coinEarnedAmount = coins.total;
    if (lbPickedUp) {
        const int32_t picked = normal && level ? level->coinsPickedUp : 0;
        lbPickedUp->gameObject().setActive(normal);
        lbPickedUp->setText(picked > 0 ? "[323232]And picked up in the level: [E37115]+" + std::to_string(picked) + "[-]"
                                       : "[323232]No coins picked up in the level");
    }
    if (bonusBar) {
        showObject(bonusGroup, normal && level);
        if (normal && level) {
            // The bar needs this level's id and mean score before the refresh. Passing false
            // places the fill at once, without the gradual movement.
            bonusBar->levelID = level->levelID;
            bonusBar->meanScore = level->meanScore;
            bonusBar->refresh(false);
        }
    }
    const std::string* texts[] = {&coins.baseText, &coins.levelText, &coins.vehicleText, &coins.dollText};
    for (size_t i = 0; i < descriptions.size(); ++i)
        if (descriptions[i]) descriptions[i]->setText(*texts[i]);
    if (GameFlowData* h = GameFlowData::gInstance(); h && coinEarnedAmount > 0)
        h->UpdateAchievement(ACHIEVEMENT_ID::EARNCOINS, coinEarnedAmount);

    for (wd::Label* l : values)
        if (l) l->setText("0");
    // The coins are the player's from now on; the counter counts them up while the labels run, so
    // leaving the results early loses nothing.
    if (profile && coinEarnedAmount > 0) profile->credit(coinEarnedAmount, "results");
    showUnlockTile();
    // A count still running from the previous results would write to the same labels, so it is
    // stopped before the new one starts.
    if (animation_) stopRoutine(animation_);
    animation_ = startRoutine(animate({damagescore, airscore, flipscore, bonescore, vehiclescore, dismemberscore, coins.base,
                                       coins.levelBonus, coins.vehicleBonus, coins.dollBonus, coins.total}));
}

// Counts the labels up one after another, then reveals the offer and the buttons. `target` is
// taken by value because the routine goes on after show() has returned, when the array built in
// the call no longer exists.
wd::Routine EndgameUIController::animate(std::array<int64_t, 11> target) {
    while (wd::Time::deltaTime() == 0 && wd::Time::realDeltaTime() == 0) co_await wd::realSeconds(0.02);
    // Each label counts up in timeRun seconds of real time, in steps of 0.02 s, however slowly
    // frames come.
    for (size_t i = 0; i < target.size(); ++i) {
        const double value = double(target[i]);
        const double startedAt = wd::Time::realtimeSinceStartup();
        double shown = 0;
        // A value of 0 skips the loop, so its label keeps the "0" that show() wrote and the next
        // label starts without a wait.
        while (shown < value) {
            co_await wd::realSeconds(0.02);
            const double elapsed = wd::Time::realtimeSinceStartup() - startedAt;
            // Progress comes from the elapsed time, not from the number of wake-ups. With timeRun
            // at 1 and a value of 1000, 0.25 s floors to 12 steps and shows 240. The min makes the
            // last number exact, and the 0.001 floor keeps a timeRun of 0 from dividing by zero.
            shown = std::min(value, value * std::floor(elapsed / 0.02) * 0.02 / std::max(0.001f, timeRun));
            if (values[i]) values[i]->setText(std::to_string(int64_t(shown)));
        }
    }
    co_await wd::realSeconds(0.15);
    // Uses the same limit as X5Coin(), so the offer appears just when a click would be accepted:
    // 100 coins get none, 150 coins show "+750".
    if (coinEarnedAmount > 100) {
        if (lbBonusCoins) lbBonusCoins->setText("+" + std::to_string(int64_t(coinEarnedAmount) * 5));
        showObject(x5Group, true);
    } else {
        showObject(x5Group, false);
    }
    co_await wd::realSeconds(0.1);
    const bool normal = currentPlayMode == PlayMode::Normal;
    // Ownership is read after the counting, so the buttons reflect the state at this moment and
    // not the one when the results opened.
    const bool owned = levelOwned();
    showObject(btnUnlock, normal && !owned);
    showObject(btnTryAgain, normal && !owned);
    showObject(btnReplay, !normal || owned);
    showObject(btnMenu, normal);
    showObject(btnEditLevel, currentPlayMode == PlayMode::Editor);
    showObject(btnOnlineList, currentPlayMode == PlayMode::OnlineLevel);
    // Return or A takes the main way on: again, or unlocking the level of a trial.
    for (auto* slot : {&btnReplay, &btnUnlock})
        if (wd::GameObject* o = slot->get(); o && o->activeInHierarchy()) {
            // Focus goes to the first of the two that is active in the hierarchy, so a button
            // under a hidden parent does not take it.
            wd::KeyboardNavigation::focus(o->getComponent<wd::Button>());
            break;
        }
    // Marks the routine as finished, so the next show() does not try to stop it.
    animation_ = 0;
}

// Goes through the level's items twice. The first pass picks the item the tile displays, the
// second finds one that is ready to be granted, and the two need not be the same item.
void EndgameUIController::showUnlockTile() {
    showObject(unlockTile, false);
    const Level* level = gc ? gc->currentLevel.get() : nullptr;
    auto* shop = Hook<IUnlockShopItemManager>::get();
    if (!level || !shop || level->unlockItem.empty() || currentPlayMode != PlayMode::Normal) return;
    const GameFlowData* hub = GameFlowData::gInstance();
    for (const UnlockableByPlayShopItem& item : level->unlockItem) {
        const float percent = shop->GetUnlockPercent(item);
        // Skips an item only when it is both complete and owned. One at 100 % that is not owned
        // yet still gets the tile, which lets the player see it full before it is granted.
        if (percent >= 100 && shop->IsOwnedItem(item)) continue;
        const bool doll = item.type == UnlockableByPlayShopItemType::DOLL;
        const ItemPool* pool = hub ? (doll ? &hub->dollPoolPrefab : &hub->vehiclePoolPrefab) : nullptr;
        // The id serves as an index into the pool. A missing hub, an id out of range or an empty
        // slot falls back to the item's own text form.
        const std::string name = pool && item.id >= 0 && size_t(item.id) < pool->size() && (*pool)[size_t(item.id)]
                                     ? (*pool)[size_t(item.id)]->itemName
                                     : item.toString();
        // The cast drops the fraction, so 99.7 reads as 99 % and the text does not say 100 %
        // early, while the fill below gets 0.997.
        if (lbUnlock) lbUnlock->setText("[323232]Unlocking " + name + ": [32BB8F]" + std::to_string(int(percent)) + "%[-]");
        if (unlockFill) unlockFill->setFillAmount(percent / 100.0f);
        showObject(unlockTile, true);
        break;
    }
    for (const UnlockableByPlayShopItem& item : level->unlockItem)
        if (shop->CanUnlockItem(item) && !shop->IsOwnedItem(item)) {
            // The break limits this to one grant per showing; further items that are ready have to
            // wait for a later call.
            startRoutine(grantLater(item));
            break;
        }
}

// The item is copied into the routine, because a reference into the level's list could dangle by
// the time the wait is over.
wd::Routine EndgameUIController::grantLater(UnlockableByPlayShopItem item) {
    co_await wd::realSeconds(0.5);
    // The shop is looked up again after the wait, since the one showUnlockTile() used may no
    // longer be there.
    if (auto* shop = Hook<IUnlockShopItemManager>::get()) shop->GrantAndShow(item);
    if (lbUnlock) lbUnlock->setText(lbUnlock->text() + "  [32BB8F]Unlocked![-]");
}

// The advertisement may end after the panel, or its run, is gone (the player left or tried again
// while it played): the coins are paid all the same, and only a panel still showing that run's
// results takes the offer down.
void EndgameUIController::X5Coin() {
    // The limit repeats the one in animate(), so the method holds to it even when it is called
    // without the button.
    if (x5Taken_ || coinEarnedAmount <= 100) return;
    auto* services = Hook<IServicesBridge>::get();
    if (!services) return;
    // Fixed before the advertisement starts: by the time it ends, coinEarnedAmount may belong to
    // another run.
    const int64_t bonus = int64_t(coinEarnedAmount) * 5;
    services->ShowRewarded("x5Coin", [self = wd::Ref<EndgameUIController>(this), run = shownRuns_, bonus] {
        EndgameUIController* panel = self.get();
        // The counter tells runs apart on the same panel. If it was 3 when the ad began and is 4
        // now, the coins are still paid but the newer offer stays untouched.
        if (panel && panel->shownRuns_ == run) {
            // While the same results are up, a second advertisement that finishes ends here,
            // before any credit.
            if (panel->x5Taken_) return;
            panel->x5Taken_ = true;
            showObject(panel->x5Group, false);
        } else {
            // From here on a null panel means "pay, but leave the screen alone".
            panel = nullptr;
        }
        if (GameFlowData* hub = GameFlowData::gInstance()) hub->UpdateAchievement(ACHIEVEMENT_ID::WATCHVIDEOSTIME, 1);
        PlayerPersistentData* profile = PlayerPersistentData::gInstance();
        // The order of the tests matters: credit() runs before the panel is checked, so the coins
        // are paid even when no panel is left. After that, only the flying coins are skipped.
        if (!profile || !profile->credit(bonus, "x5Coin") || !panel) return;
        if (UIButtonCoin* counter = UIButtonCoin::gInstance(); counter && panel->x5Group.get())
            counter->PlayFlyCoinEfx(bonus, panel->x5Group.get()->transform().position());
    });
}

// Buys the level from the results. The purchase has to succeed before any button changes.
void EndgameUIController::UnlockLevel() {
    const Level* level = gc ? gc->currentLevel.get() : nullptr;
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    // Not enough coins: nothing happens.
    if (!level || !profile || !profile->buyItem(level->price, "LEVEL" + std::to_string(level->levelID))) return;
    // Makes by hand the switch animate() would make for an owned level, as the routine has
    // normally finished by the time this button can be clicked.
    showObject(btnUnlock, false);
    showObject(btnTryAgain, false);
    showObject(btnReplay, true);
    if (lbPrice) lbPrice->setText("");
}

void EndgameUIController::WatchAdTryOnceMore() {
    auto* services = Hook<IServicesBridge>::get();
    if (!services) return;
    // The one more try is this scene's run: when the scene is gone by the end of the ad there is
    // nothing left to reset.
    services->ShowRewarded("trial_level", [game = gc] {
        // The watched advertisement counts towards the achievement even if the scene has gone and
        // no run is reset.
        if (GameFlowData* hub = GameFlowData::gInstance()) hub->UpdateAchievement(ACHIEVEMENT_ID::WATCHVIDEOSTIME, 1);
        if (GameController* g = game.get()) g->resetSimulate();
    });
}

void EndgameUIController::startBoard() {
    showObject(boardLoading, true);
    showObject(boardTop, false);
    if (lbBoardStatus) lbBoardStatus->setText("Loading scores...");
    // Raised before the early returns below, so an answer still pending for the previous run is
    // dropped even when this level has no board of its own.
    const int request = ++boardRequest_;
    const GameFlowData* hub = GameFlowData::gInstance();
    const Level* level = gc ? gc->currentLevel.get() : nullptr;
    if (!hub || hub->currentPlayMode != PlayMode::Normal || !level) {
        // The loading group stays on here, because its label carries the message.
        if (lbBoardStatus) lbBoardStatus->setText("No leaderboard for this level");
        return;
    }
    auto* boards = Hook<ILeaderBoardManager>::get();
    if (!boards) {
        // A missing service takes the same path as a failed read and shows "Scores unavailable".
        showBoard(false, {});
        return;
    }
    wd::Ref<EndgameUIController> self(this);
    boards->GetListTopScore(level->levelName, 3, [self, request](bool ok, std::vector<LeaderBoardEntry> entries) {
        // A late answer for an earlier run, or after the scene is gone, changes nothing.
        if (EndgameUIController* panel = self.get(); panel && panel->boardRequest_ == request) panel->showBoard(ok, entries);
    });
}

void EndgameUIController::startMyPosition() {
    if (!lbMyPosition) return;
    lbMyPosition->setText("");
    if (!gc || !gc->lastSubmission) return;
    const ScoreSubmission& s = *gc->lastSubmission;
    // Shows the state known so far at once; the watch below then replaces it as the submission
    // moves on.
    showMyPosition(s);
    auto* boards = Hook<ILeaderBoardManager>::get();
    // Without a run id there is nothing to watch, so the text just shown stays.
    if (!boards || s.runId.empty()) return;
    wd::Ref<EndgameUIController> self(this);
    // Takes the current number without raising it, so this watch and the board request from
    // startBoard() expire together.
    const int request = boardRequest_;
    boards->WatchSubmission(s.runId, [self, request](const ScoreSubmission& now) {
        // Only the run these results show: a later try has results of its own.
        if (EndgameUIController* panel = self.get(); panel && panel->boardRequest_ == request) panel->showMyPosition(now);
    });
}

// Expects lbMyPosition to exist; startMyPosition() returns early without it, before this is called
// or any watch is set up.
void EndgameUIController::showMyPosition(const ScoreSubmission& s) {
    using State = ScoreSubmission::State;
    std::string text;
    switch (s.state) {
    case State::Locked: text = "Boards closed for the new season until 05:00 UTC"; break;
    case State::Queued: text = s.note.empty() ? "Sending your score..." : "Your score waits: " + s.note; break;
    case State::Sending: text = "Sending your score..."; break;
    case State::Checking: text = "Your run is being checked..."; break;
    case State::Placed:
        text = s.position.empty() ? "Your score is on the board" : "Your place on this board: " + s.position;
        break;
    case State::Dropped:
        // Drops the note's lead-in up to the first ": ". "Rejected: too fast" has it at index 8,
        // so the text from index 10, "too fast", remains. A note without a colon and space is
        // shown whole.
        text = "Not counted: " + s.note.substr(s.note.find(": ") == std::string::npos ? 0 : s.note.find(": ") + 2);
        break;
    }
    lbMyPosition->setText(text);
}

// Failed and empty reads change the status text and leave the loading group visible; the rows
// replace it once there is at least one entry.
void EndgameUIController::showBoard(bool ok, const std::vector<LeaderBoardEntry>& entries) {
    // A finished read shows what it has; only a read still under way looks like loading.
    if (!ok) {
        if (lbBoardStatus) lbBoardStatus->setText("Scores unavailable");
        return;
    }
    if (entries.empty()) {
        if (lbBoardStatus) lbBoardStatus->setText("No scores yet");
        return;
    }
    showObject(boardLoading, false);
    showObject(boardTop, true);
    for (size_t i = 0; i < boardRows.size(); ++i) {
        if (!boardRows[i]) continue;
        // Rows without an entry are switched off, so with two scores the third row disappears and
        // cannot show a name from an earlier run.
        boardRows[i]->gameObject().setActive(i < entries.size());
        if (i < entries.size())
            boardRows[i]->setText(std::to_string(i + 1) + ". " + entries[i].playerName + "   [E37115]" +
                                  std::to_string(entries[i].score) + "[-]");
    }
}
