/*
 * Builds a level's card in the menu's list and keeps its look in step with the player's progress.
 * create lays out both the play look and the lock, and CheckState picks which one shows, rereading
 * the profile and the stored preferences each time. After start, coin changes and unlocks call
 * CheckState again, until onDestroy takes the listeners off. A tap goes through Click to the menu
 * controller, which loads the level or asks to unlock it; a watched advertisement loads it as a
 * trial.
 */
#include "ui/LevelCard.h"

#include "content/ContentPaths.h"
#include "common/Hook.h"
#include "core/CalendarDate.h"
#include "hud/EndgameCoins.h"
#include "core/GameFlowData.h"
#include "core/IServicesBridge.h"
#include "platform/base/Log.h"
#include "platform/base/NumberExtension.h"
#include "platform/core/GameObject.h"
#include "platform/render/Image.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"
#include "shop/GridRewardItem.h"
#include "ui/MenuController.h"
#include "ui/MenuPanels.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

wd::UISprite* sprite(wd::Transform* parent, const char* name, const wd::ShapeStyle& shape, wd::Vec2 size, wd::Vec2 at,
                     wd::Color color, int depth) {
    return wd::UIBuilder::shape(parent, name, shape, size, at, color, depth);
}

// The tile of a level without a picture: a dusk sky, two hills and the level's initial.
void plainTile(wd::Transform* parent, const std::string& name, int depth) {
    const wd::Theme& th = wd::Theme::current();
    wd::ShapeStyle sky = wd::ShapeStyle::roundedRect(10);
    sky.withGradient(wd::GradientDirection::Vertical, wd::Color::bytes(248, 186, 120), wd::Color::bytes(38, 70, 128));
    sprite(parent, "Tile", sky, {190, 120}, {0, 0}, wd::Color::white(), depth);
    // Both hills rest on the tile's lower edge at y -60 and reach its sides: this one spans x -95
    // to 55, the next -15 to 95.
    sprite(parent, "Hill", wd::ShapeStyle::ellipse(), {150, 44}, {-20, -38}, wd::Color::bytes(74, 92, 120), depth + 1);
    sprite(parent, "Hill", wd::ShapeStyle::ellipse(), {110, 30}, {40, -45}, wd::Color::bytes(58, 76, 92), depth + 1);
    wd::Label* initial = wd::UIBuilder::label(parent, "Initial", name.empty() ? "?" : name.substr(0, 1), th.titleSize, th.text);
    initial->fontStyle = wd::FontStyle::Bold;
    initial->effect = wd::TextEffect::Shadow;
    initial->depth = depth + 2;
    initial->transform().setLocalPosition({0, 10, 0});
}

} // namespace

std::string LevelCard::picturePath(const LevelTemplate& level) {
    if (level.picture.empty()) return {};
    std::string path = content::assetsDir() + "/" + level.picture;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

LevelCard* LevelCard::create(wd::Transform* parent, std::shared_ptr<LevelTemplate> lvl) {
    const wd::Theme& th = wd::Theme::current();
    // Copied before `lvl` is moved into the card below, since the title and the plain tile still
    // need it.
    const std::string name = lvl ? lvl->levelName : std::string();
    wd::UISprite* bg = wd::UIBuilder::panel(parent, "Level " + name, {kWidth, kHeight});
    wd::GameObject& o = bg->gameObject();
    auto* card = o.addComponent<LevelCard>();
    card->level = std::move(lvl);
    card->button.reset(o.addComponent<wd::Button>());
    const int d = bg->depth + 1;
    wd::Transform* t = &o.transform();

    wd::GameObject* pic = wd::GameObject::create("Picture", t);
    pic->transform().setLocalPosition({-kWidth / 2 + 110, 0, 0});
    std::shared_ptr<wd::Image> image;
    if (const std::string path = card->level ? picturePath(*card->level) : std::string(); !path.empty()) {
        std::string error;
        image = wd::Image::load(path, &error);
        if (!image) wd::Log::warning("level list: cannot read the picture " + path + ": " + error);
    }
    if (image) {
        auto* s = pic->addComponent<wd::UISprite>();
        s->setImage(image, false);
        // As tall as the plain tile, at the picture's own shape (the captures are 4:3).
        const float aspect = image->height() > 0 ? float(image->width()) / float(image->height()) : 4.0f / 3.0f;
        // At 4:3 the width is 160; at 16:9 it would be about 213 and is capped at 190, the plain
        // tile's width, so it stays clear of the text.
        s->setSize({std::min(190.0f, 120.0f * aspect), 120});
        s->depth = d;
    } else {
        plainTile(&pic->transform(), name, d);
    }

    // Positions count from the card's centre: the text starts at x -65, 20 units right of the
    // widest picture's edge (-180 + 95 = -85).
    const float textX = -kWidth / 2 + 225;
    auto left = [&](wd::Label* l, float y) {
        l->alignment = wd::TextAlign::Left;
        l->pivot = {0, 0.5f};
        l->transform().setLocalPosition({textX, y, 0});
        l->depth = d;
        return l;
    };
    wd::Label* title = left(wd::UIBuilder::label(t, "Name", name, th.headingSize), 42);
    title->fontStyle = wd::FontStyle::Bold;
    card->lblName.reset(title);
    card->lblBest.reset(left(wd::UIBuilder::label(t, "Best", "", th.smallSize, th.mutedText), 8));
    menu::coinIcon(t, {textX + 10, -22}, d);
    wd::Label* coins = left(wd::UIBuilder::label(t, "Coins", "", th.smallSize), -22);
    coins->transform().setLocalPosition({textX + 28, -22, 0});
    card->lblCoins.reset(coins);
    wd::Label* bonus = wd::UIBuilder::label(t, "Bonus", "", th.smallSize, th.bonusText);
    bonus->fontStyle = wd::FontStyle::Bold;
    bonus->transform().setLocalPosition({kWidth / 2 - 60, 46, 0});
    bonus->depth = d;
    card->lblBonus.reset(bonus);
    if (card->level && !card->level->unlockItem.empty()) {
        // The play-to-unlock tiles sit to the right of the text, before the play or lock group.
        GridRewardItem* row = GridRewardItem::create(t, card->level->unlockItem);
        row->transform().setLocalPosition({textX + 175, -24, 0});
        card->rewardRow.reset(row);
    }

    // Owned: a play arrow. Locked: a padlock with the price.
    wd::GameObject* play = wd::GameObject::create("PlayGroup", t);
    play->transform().setLocalPosition({kWidth / 2 - 60, 0, 0});
    sprite(&play->transform(), "Disc", wd::ShapeStyle::ellipse(), {64, 64}, {0, 0}, th.primary, d);
    sprite(&play->transform(), "Arrow", wd::ShapeStyle::polygon({{-9, -14}, {15, 0}, {-9, 14}}), {24, 28}, {3, 0}, th.primaryText,
           d + 1);
    card->playGroup.reset(play);
    wd::GameObject* lock = wd::GameObject::create("LockGroup", t);
    lock->transform().setLocalPosition({kWidth / 2 - 70, 0, 0});
    wd::ShapeStyle shackle = wd::ShapeStyle::roundedRect(9).withOutline(5, wd::Color::white());
    shackle.filled = false;
    // The body is drawn over the ring's lower part: the ring spans y 9 to 39 and the body -7 to
    // 23, which leaves the top 16 units as the shackle.
    sprite(&lock->transform(), "Shackle", shackle, {26, 30}, {0, 24}, th.mutedText, d);
    sprite(&lock->transform(), "Body", wd::ShapeStyle::roundedRect(5), {38, 30}, {0, 8}, th.mutedText, d + 1);
    wd::UISprite* priceBg = sprite(&lock->transform(), "Price", wd::ShapeStyle::capsule(), {112, 32}, {0, -34}, th.danger, d);
    menu::coinIcon(&priceBg->transform(), {-36, 0}, d + 1);
    wd::Label* price = wd::UIBuilder::label(&priceBg->transform(), "Value", "", th.smallSize, th.text);
    price->fontStyle = wd::FontStyle::Bold;
    price->transform().setLocalPosition({10, 0, 0});
    price->depth = d + 1;
    card->priceSprite.reset(priceBg);
    wd::Button* trial = wd::UIBuilder::button(t, "TrialButton", "Ad: try once", {130, 30}, true);
    trial->transform().setLocalPosition({textX + 65, -52, 0});
    card->btnTrial.reset(trial);
    card->lblPrice.reset(price);
    card->lockGroup.reset(lock);

    // The handlers hold a checked reference instead of the bare pointer, so a click that comes
    // after the card is gone does nothing.
    wd::Ref<LevelCard> self(card);
    card->button->clicked.add([self] {
        if (self) self->Click();
    });
    trial->clicked.add([self] {
        if (self) self->WatchAdTrial();
    });
    // Fills the labels left empty above and hides the play or the lock group, so the card is right
    // before start runs.
    card->CheckState();
    return card;
}

// A free level counts as owned even without a profile; a priced one needs the profile to hold its
// item. Without a level the answer is false.
bool LevelCard::owned() const {
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    if (level && level->price <= 0) return true; // free: nothing to unlock, never a lock at 0 coins
    return level && profile && profile->hasShopItem(itemString(), level->levelID);
}

int LevelCard::coinsLeft() const {
    if (!level) return 0;
    const std::string list = wd::Prefs::getString(level->collectedCoinKey(), "");
    // Counts commas, so each collected coin must add one to the list: with coinCount 10, "3,7,"
    // counts as 2 and leaves 8. A list longer than the level's coins gives 0, not a negative
    // number.
    const int collected = int(std::count(list.begin(), list.end(), ','));
    return std::max(0, level->coinCount - collected);
}

int LevelCard::levelBonusPercent() const {
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    if (!level || !profile) return 0;
    // Rounded to the nearest whole number, halves away from zero: 12.5 becomes 13.
    return int(std::lround(EndgameCoins::levelBonusPercent(profile->GetTotalLevelScore(level->levelID), level->meanScore)));
}

namespace {
// Packs the date into one integer with two digits each for month and day, so different days give
// different numbers; March 5 ends in 0305.
int todayNumber() {
    const CalendarDate d = CalendarDate::today();
    return d.year * 10000 + d.month * 100 + d.day;
}
} // namespace

int LevelCard::RewardedLevelPlayToday() {
    // A count stored on another day reads as 0, so no reset at midnight is needed.
    if (wd::Prefs::getInt("RewardedLevelPlayDay", 0) != todayNumber()) return 0;
    return wd::Prefs::getInt("RewardedLevelPlayToday", 0);
}

void LevelCard::CheckState() {
    if (!level) return;
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    const bool isOwned = owned();
    if (auto* l = lblBest.get())
        l->setText("Best " + wd::NumberExtension::ToDotNumber(profile ? profile->getBestScore(level->levelID) : 0));
    if (auto* l = lblCoins.get()) l->setText(std::to_string(coinsLeft()) + "/" + std::to_string(level->coinCount));
    if (auto* row = rewardRow.get()) row->Refresh();
    if (auto* l = lblBonus.get()) {
        const int bonus = levelBonusPercent();
        l->setText(isOwned && bonus > 0 ? "+" + std::to_string(bonus) + "%" : "");
    }
    if (auto* g = playGroup.get()) g->setActive(isOwned);
    if (auto* g = lockGroup.get()) g->setActive(!isOwned);
    if (auto* l = lblPrice.get()) l->setText(wd::NumberExtension::ToDotNumber(level->price));
    const bool canBuy = profile && profile->Coin() >= level->price;
    if (auto* s = priceSprite.get()) s->color = canBuy ? wd::Theme::current().success : wd::Theme::current().danger;
    // The trial is offered when the level is locked, the balance is below the price and fewer than
    // 15 trials were counted today. Without a profile `canBuy` is false, so the price counts as
    // out of reach.
    if (auto* b = btnTrial.get())
        b->gameObject().setActive(!isOwned && !canBuy && RewardedLevelPlayToday() < kRewardedTrialsPerDay);
}

// The balance is not looked at here: a locked level goes to the unlock prompt with its price, and
// the card itself is passed along.
void LevelCard::Click() {
    MenuController* menu = MenuController::Instance();
    if (!menu || !level) return;
    if (owned()) menu->LoadLevel(level, false);
    else menu->ShowConfirmUnlock(itemString(), level->price, this);
}

void LevelCard::WatchAdTrial() {
    auto* services = Hook<IServicesBridge>::get();
    if (!services || !level || owned()) return;
    // The callback gets its own share of the level and not `this`, because the card may be
    // destroyed while the advertisement plays.
    std::shared_ptr<LevelTemplate> trialLevel = level;
    // "earn_rewarded_trial_level" is logged by the bridge with the reward.
    services->ShowRewarded("trial_level", [trialLevel] {
        if (GameFlowData* hub = GameFlowData::gInstance()) hub->UpdateAchievement(ACHIEVEMENT_ID::WATCHVIDEOSTIME, 1);
        const int today = todayNumber();
        // The count goes before the day, because RewardedLevelPlayToday drops a count from another
        // day. With 7 stored yesterday this writes 1; were the day written first, the 7 would pass
        // as today's and become 8.
        wd::Prefs::setInt("RewardedLevelPlayToday", RewardedLevelPlayToday() + 1);
        wd::Prefs::setInt("RewardedLevelPlayDay", today);
        if (MenuController* menu = MenuController::Instance()) menu->LoadLevel(trialLevel, true);
    });
}

void LevelCard::start() {
    if (PlayerPersistentData* profile = PlayerPersistentData::gInstance()) {
        // Both listeners capture the bare `this`, so onDestroy must take them off before the card
        // goes.
        coinListener_ = profile->OnCoinChange.add([this](int64_t, int64_t) { CheckState(); });
        unlockListener_ = profile->OnUnlockItem.add([this](const std::string&) { CheckState(); });
        listening_ = true;
    }
    // Catches changes made between create and the moment the listeners were added.
    CheckState();
}

void LevelCard::onDestroy() {
    // Without a profile at start no listener was added and the ids mean nothing. The profile is
    // looked up again below, as it may have gone first.
    if (!listening_) return;
    if (PlayerPersistentData* profile = PlayerPersistentData::gInstance()) {
        profile->OnCoinChange.remove(coinListener_);
        profile->OnUnlockItem.remove(unlockListener_);
    }
}
