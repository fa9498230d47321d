/*
 * Shows the weekly score boards: a column of level tiles, the chosen level's top-score or
 * total-score board with the player's own row, and the player's past seasons. A change of level,
 * board or view sets its current field and goes through UpdateLists, which clears the rows, picks
 * the visible group and starts the reads; showList or showHistory fills the group when the answers
 * arrive. The counter request_ joins these halves: UpdateLists and HHide raise it, and an answer
 * with an older number is dropped. Gifts and dots follow the rank data through RefreshDots, and
 * update moves the clock texts along once a second.
 */
#include "ui/UILeaderboard.h"

#include "dialogs/App.h"
#include "dialogs/MessageBoxManager.h"
#include "leaderboard/PlayerNames.h"
#include "leaderboard/PositionEstimate.h"
#include "leaderboard/RankPersistentData.h"
#include "leaderboard/SeasonCalendar.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ShapeMesh.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "ui/FlagPicture.h"
#include "ui/MenuPanels.h"
#include "ui/ScreenStack.h"
#include "ui/UIPopUpRankReward.h"

#include <algorithm>

namespace {

constexpr float kListX = 130; // the centre of the boards' area
constexpr float kRowWidth = 780;
constexpr float kRowStep = 32;
// Rows run downwards from here by kRowStep: row i stands at 118 - 32 * i, so the fourth (i = 3) is
// at 22.
constexpr float kFirstRowY = 118;
// The number of labels build makes for the past seasons. showHistory puts one line of text in
// each, so this is also the most it can show.
constexpr int kHistoryLines = 12;
const wd::Color kGold = wd::Color::bytes(245, 190, 40), kSilver = wd::Color::bytes(192, 198, 210),
                kBronze = wd::Color::bytes(205, 127, 50), kMine = wd::Color::bytes(104, 70, 24);

std::string boardName(LeaderBoardScoreType type) { return type == LeaderBoardScoreType::TopScore ? "Top score" : "Total score"; }

// A gift: a box with a ribbon across and a bow on top, drawn in the tile's corner.
wd::GameObject* giftIcon(wd::Transform* parent, wd::Vec2 at, int depth, wd::UISprite** box) {
    // The parts are stacked by depth: the box lowest, ribbon and lid one above it, the bow on top,
    // so the icon takes up three depths from `depth`. The whole gift is returned for hiding and
    // fading, the box separately through `box`.
    wd::GameObject* gift = wd::GameObject::create("Gift", parent);
    gift->transform().setLocalPosition(wd::Vec3(at, 0));
    wd::Transform* g = &gift->transform();
    *box =
        wd::UIBuilder::shape(g, "Box", wd::ShapeStyle::roundedRect(3), {24, 18}, {0, -3}, wd::Color::bytes(226, 74, 74), depth);
    wd::UIBuilder::shape(g, "RibbonDown", wd::ShapeStyle::rect(), {5, 18}, {0, -3}, kGold, depth + 1);
    wd::UIBuilder::shape(g, "Lid", wd::ShapeStyle::roundedRect(2), {28, 6}, {0, 7}, wd::Color::bytes(200, 60, 60), depth + 1);
    wd::UIBuilder::shape(g, "BowLeft", wd::ShapeStyle::ellipse(), {9, 7}, {-5, 12}, kGold, depth + 2);
    wd::UIBuilder::shape(g, "BowRight", wd::ShapeStyle::ellipse(), {9, 7}, {5, 12}, kGold, depth + 2);
    return gift;
}

wd::GameObject* dotOn(wd::Button* button, wd::Vec2 at) {
    wd::UISprite* dot = wd::UIBuilder::shape(&button->transform(), "Dot", wd::ShapeStyle::ellipse(), {16, 16}, at,
                                             wd::Theme::current().danger, button->getComponent<wd::Widget>()->depth + 3);
    // Starts hidden; RefreshDots decides when there is a prize to point at.
    dot->gameObject().setActive(false);
    return &dot->gameObject();
}

std::string duration(int64_t seconds) {
    // Each unit is cut down to what the larger one leaves over. 90061 seconds gives 1 day, 25 % 24
    // = 1 hour, 1501 % 60 = 1 minute and 1 second.
    const int64_t d = seconds / 86400, h = seconds / 3600 % 24, m = seconds / 60 % 60, s = seconds % 60;
    return std::to_string(d) + " days " + std::to_string(h) + " hours " + std::to_string(m) + " minutes " + std::to_string(s) +
           " seconds";
}

} // namespace

// ---- Rows and tiles ----

void UILeaderboardPlayerItem::Set(const std::string& top, const LBScoreData& entry, bool isMe) {
    // Stored before the profile is asked for: the answer below compares its id with `data` to
    // learn whether the row still belongs to the same player.
    data = entry;
    if (wd::GameObject* r = row.get()) r->setActive(true);
    position->setText(top);
    const wd::Color colors[] = {kGold, kSilver, kBronze};
    // `top` is the place as text and may be empty or an estimate, so it is compared whole: "1"
    // gets a medal, "10" does not. Only after that can its first character serve as an index, "3"
    // giving 2, bronze.
    const bool medal = top == "1" || top == "2" || top == "3";
    badge->gameObject().setActive(medal);
    if (medal) badge->color = colors[top[0] - '1'];
    score->setText(std::to_string(entry.Score));
    // Board rows are reused for different players, so their colour is set again on each call. The
    // player's own row keeps the colour makeRow gave it.
    if (back && !isMyRow) back->color = isMe ? kMine : wd::Theme::current().field.withAlpha(0.92f);
    name->setText(isMe ? "You" : "...");
    flag->setText("");
    // Setting a row takes its Watch button away, so showList has to turn it on after the rows are
    // set, not before.
    if (wd::GameObject* w = watch.get()) w->setActive(false);
    // The name comes when the profile has been read; a row reused meanwhile keeps its new entry.
    const std::string id = entry.UserDataDocumentId;
    wd::Ref<wd::Label> nameLabel(name), flagLabel(flag);
    // The former player's flag goes at once, not when the new profile arrives, so it never stands
    // beside the new entry.
    if (wd::GameObject* old = flagPicture.get()) old->destroy();
    PlayerNames::Get(id).then([this, id, isMe, nameLabel, flagLabel](wd::Task<PlayerNames::Profile>& t) {
        // The order of these tests matters. This item lives inside the screen, so the labels are
        // checked first and `data` is read only when they still exist. A different id means the
        // row was hidden or given to someone else in the meantime.
        if (!nameLabel || !flagLabel || data.UserDataDocumentId != id) return;
        UILeaderboardPlayerItem& self = *this;
        // A profile that could not be read still gives the row a name, made from the id.
        const PlayerNames::Profile p = t.isSucceeded() ? t.result() : PlayerNames::fallback(id);
        nameLabel->setText(isMe ? p.name + " (you)" : p.name);
        // The flag drawn over its box (a code without a drawing shows its letters); the label keeps
        // the code for whoever reads the row.
        flagLabel->setText(p.flag);
        flagLabel->setAlpha(0);
        // Needed again here: when a row is set twice for the same player, both answers pass the id
        // test, and the second would otherwise draw its flag over the first.
        if (wd::GameObject* old = self.flagPicture.get()) old->destroy();
        if (auto* box = flagLabel->transform().parent())
            if (!p.flag.empty()) self.flagPicture.reset(FlagPicture::build(box, p.flag, {36, 22}, {0, 0}, flagLabel->depth + 1));
    });
}

void UILeaderboardPlayerItem::Hide() {
    // Emptying the entry also cuts off a profile still being read, since its id no longer matches.
    data = {};
    if (wd::GameObject* r = row.get()) r->setActive(false);
}

void UILeaderboardLevelItem::UpdateGift(LeaderBoardScoreType type) {
    // The gift stands for a rank held at this level on the given board, so a tile's gift can come
    // and go when the player changes between top and total score.
    const auto rank = RankPersistentData::GetRankLevelData(levelName, type);
    if (wd::GameObject* g = gift.get()) {
        g->setActive(rank.has_value());
        // A prize collected stays as a faint gift: the rank is still shown.
        for (wd::UISprite* part : g->getComponentsInChildren<wd::UISprite>(true))
            part->setAlpha(rank && RankPersistentData::IsCollectedPrizeLevel(levelName, type) ? 0.2f : 1.0f);
    }
}

void UILeaderboardLevelItem::SetSelected(const std::string& selected) {
    const wd::Theme& th = wd::Theme::current();
    // Opaque: a widget's alpha would fade the gift drawn over it.
    back->color = levelName == selected ? wd::Color::bytes(150, 98, 26) : th.field;
}

// ---- The screen ----

UILeaderboard* UILeaderboard::build(wd::Transform* parent) {
    const wd::Theme& th = wd::Theme::current();
    UILeaderboard* ui = menu::newScreen<UILeaderboard>(parent, LeaderboardScreen::kPanel);
    ui->transform().setLocalPosition({0, -30, 0});
    menu::ScreenFrame frame = menu::buildScreenFrame(*ui, {1120, 600}, "Leaderboards", ScreenStack::GoBack);
    wd::Transform* p = frame.panel;

    ui->countdown = wd::UIBuilder::label(p, "Countdown", "", th.smallSize, th.mutedText);
    ui->countdown->transform().setLocalPosition({kListX, -280, 0});

    // The built-in levels, in catalogue order.
    constexpr float kViewHeight = 500;
    wd::ScrollView* view = wd::UIBuilder::scrollView(p, "Levels", {250, kViewHeight});
    view->transform().setLocalPosition({-420, -30, 0});
    view->getComponent<wd::UISprite>()->color = th.field;
    wd::Transform* content = &view->content()->transform();
    content->setLocalPosition({0, kViewHeight / 2, 0});
    // Without a manager the column stays empty and the rest of the screen is still built.
    LeaderBoardManager* boards = LeaderBoardManager::Instance();
    const std::vector<std::string> levels = boards ? boards->builtInLevels() : std::vector<std::string>{};
    // A remembered level that is not in the catalogue is replaced by the first one, so that some
    // tile is selected. With an empty catalogue the remembered name is kept.
    if (!levels.empty() && std::find(levels.begin(), levels.end(), ui->currentSelectLevel) == levels.end())
        ui->currentSelectLevel = levels.front();
    // The content's origin is at the view's top edge, so y goes negative downwards. A tile is 42
    // high: its centre at -26 leaves 5 above the first, and steps of 48 leave 6 between tiles.
    float y = -26;
    for (const std::string& level : levels) {
        UILeaderboardLevelItem item;
        item.levelName = level;
        wd::Button* tile = wd::UIBuilder::button(content, "Level " + level, "", {232, 42}, false);
        tile->transform().setLocalPosition({0, y, 0});
        item.tile.reset(&tile->gameObject());
        item.back = tile->getComponent<wd::UISprite>();
        wd::Label* name = wd::UIBuilder::label(&tile->transform(), "Name", level, th.smallSize);
        name->alignment = wd::TextAlign::Left;
        name->pivot = {0, 0.5f};
        name->transform().setLocalPosition({-104, 0, 0});
        item.gift.reset(giftIcon(&tile->transform(), {94, 0}, tile->getComponent<wd::Widget>()->depth + 3, &item.giftBox));
        tile->clicked.add([ui, level] { ui->ClickLevel(level); });
        // The vector stores a copy, so the item must be complete, gift and box included, before it
        // is added.
        ui->createdLevels.push_back(item);
        y -= 48;
    }
    // Ten tiles take 480 of the view's 500; an eleventh would need 528, and from there on the list
    // has to scroll.
    if (levels.size() > 10) {
        wd::ScrollBar* bar = wd::UIBuilder::scrollBar(p, "LevelsBar", view, kViewHeight);
        bar->transform().setLocalPosition({-287, -30, 0});
    }

    // Which board, and which part of it.
    auto tab = [&](const char* name, const char* text, float x, auto action) {
        wd::Button* b = wd::UIBuilder::button(p, name, text, {150, 44}, false);
        b->transform().setLocalPosition({x, 205, 0});
        b->clicked.add(action);
        return b;
    };
    ui->btnTopScore = tab("TopScoreButton", "Top score", -190, [ui] { ui->ClickTopScore(); });
    ui->btnTotalScore = tab("TotalScoreButton", "Total score", -30, [ui] { ui->ClickTotalScore(); });
    ui->btnTopTen = tab("TopTenButton", "Top ten", 150, [ui] { ui->ClickView(View::TopTen); });
    ui->btnAroundMe = tab("AroundMeButton", "Around me", 300, [ui] { ui->ClickView(View::AroundMe); });
    ui->btnHistory = tab("HistoryButton", "My seasons", 450, [ui] { ui->ClickView(View::History); });
    ui->notiTopScore.reset(dotOn(ui->btnTopScore, {66, 14}));
    ui->notiTotalScore.reset(dotOn(ui->btnTotalScore, {66, 14}));

    ui->boardTitle = wd::UIBuilder::label(p, "BoardTitle", "", th.bodySize);
    ui->boardTitle->fontStyle = wd::FontStyle::Bold;
    ui->boardTitle->transform().setLocalPosition({kListX, 158, 0});

    // The board's rows and the player's own.
    wd::GameObject* list = wd::GameObject::create("List", p);
    ui->listGroup.reset(list);
    auto makeRow = [&](wd::Transform* under, const std::string& name, float rowY, bool mine) {
        // Builds one row and returns it by value. The caller stores the copy, so nothing made in
        // here may keep a pointer to this local item.
        UILeaderboardPlayerItem item;
        item.isMyRow = mine;
        wd::UISprite* back = wd::UIBuilder::panel(under, name, {kRowWidth, kRowStep - 4});
        back->color = mine ? kMine : th.field.withAlpha(0.92f);
        back->transform().setLocalPosition({kListX, rowY, 0});
        wd::Transform* r = &back->transform();
        item.row.reset(&back->gameObject());
        item.back = back;
        item.badge = wd::UIBuilder::shape(r, "Badge", wd::ShapeStyle::ellipse(), {26, 26}, {-360, 0}, kGold, back->depth + 1);
        item.position = wd::UIBuilder::label(r, "Position", "", th.smallSize);
        item.position->fontStyle = wd::FontStyle::Bold;
        item.position->transform().setLocalPosition({-360, 0, 0});
        item.position->depth = back->depth + 2;
        wd::UISprite* flagBox = wd::UIBuilder::shape(r, "FlagBox", wd::ShapeStyle::roundedRect(4), {40, 24}, {-300, 0},
                                                     th.secondary, back->depth + 1);
        item.flag = wd::UIBuilder::label(&flagBox->transform(), "Flag", "", th.smallSize - 3);
        item.flag->depth = back->depth + 2;
        item.name = wd::UIBuilder::label(r, "Name", "", th.smallSize, th.text);
        item.name->alignment = wd::TextAlign::Left;
        item.name->pivot = {0, 0.5f};
        item.name->transform().setLocalPosition({-265, 0, 0});
        item.score = wd::UIBuilder::label(r, "Score", "", th.smallSize, th.text);
        item.score->fontStyle = wd::FontStyle::Bold;
        item.score->alignment = wd::TextAlign::Right;
        item.score->pivot = {1, 0.5f};
        item.score->transform().setLocalPosition({370, 0, 0});
        // A row is visible only while it has an entry: Set shows it and Hide puts it away.
        back->gameObject().setActive(false);
        return item;
    };
    for (size_t i = 0; i < ui->rows.size(); ++i)
        ui->rows[i] = makeRow(&list->transform(), "Row" + std::to_string(i + 1), kFirstRowY - kRowStep * float(i), false);
    // One step below the last board row, with 10 more to set the player's row apart.
    ui->myRow = makeRow(&list->transform(), "MyRow", kFirstRowY - kRowStep * float(ui->rows.size()) - 10, true);
    {
        // The top entry's shared replay, when one can be watched.
        wd::Button* watch = wd::UIBuilder::button(&ui->rows[0].row->transform(), "Watch", "Watch", {90, 26}, false);
        watch->transform().setLocalPosition({230, 0, 0});
        watch->clicked.add([ui] {
            if (watchReplay) watchReplay(ui->currentSelectLevel, ui->currentType, ui->rows[0].data);
        });
        ui->rows[0].watch.reset(&watch->gameObject());
    }
    ui->status = wd::UIBuilder::label(p, "Status", "", th.bodySize, th.mutedText);
    ui->status->transform().setLocalPosition({kListX, 10, 0});

    // The player's past seasons.
    wd::GameObject* history = wd::GameObject::create("History", p);
    ui->historyGroup.reset(history);
    ui->historyText = nullptr;
    for (int i = 0; i < kHistoryLines; ++i) {
        wd::Label* l = wd::UIBuilder::label(&history->transform(), "Line" + std::to_string(i + 1), "", th.smallSize);
        l->alignment = wd::TextAlign::Left;
        l->pivot = {0, 0.5f};
        l->transform().setLocalPosition({kListX - 380, kFirstRowY - 30.0f * float(i), 0});
    }
    history->setActive(false);

    // While the season closes.
    wd::GameObject* locked = wd::GameObject::create("Locked", p);
    wd::Label* lockTitle =
        wd::UIBuilder::label(&locked->transform(), "LockedTitle", "[F5A623]The boards are closed[-]", th.headingSize);
    lockTitle->transform().setLocalPosition({kListX, 60, 0});
    ui->lockedText = wd::UIBuilder::label(&locked->transform(), "LockedText", "", th.bodySize);
    ui->lockedText->transform().setLocalPosition({kListX, 10, 0});
    wd::Label* lockWhy = wd::UIBuilder::label(&locked->transform(), "LockedWhy",
                                              "The season ended at Monday 00:00 UTC; its ranks and prizes are being counted.",
                                              th.smallSize, th.mutedText);
    lockWhy->transform().setLocalPosition({kListX, -36, 0});
    ui->lockedGroup.reset(locked);
    locked->setActive(false);

    ui->rewardPopup = UIPopUpRankReward::build(&ui->transform());
    // Collecting changes which prizes are still waiting, so the tiles and dots are redrawn
    // straight away.
    ui->rewardPopup->onCollectGift = [ui] { ui->RefreshDots(); };
    // Activated last, when the labels, rows and popup that the screen's methods use without a null
    // check are in place.
    ui->gameObject().setActive(true);
    return ui;
}

void UILeaderboard::start() {
    wd::Ref<UILeaderboard> self(this);
    // The listener holds a Ref and not the bare pointer, so a change that arrives after the screen
    // has gone does nothing.
    rankListener_ = RankPersistentData::onChange.add([self] {
        if (self) self->RefreshDots();
    });
    RefreshDots();
}

void UILeaderboard::onDestroy() {
    // onChange is shared and not owned by this screen, so the listener has to be taken out by the
    // number add returned. Zero stands for no listener, as when start never ran.
    if (rankListener_) RankPersistentData::onChange.remove(rankListener_);
    rankListener_ = 0;
}

std::string UILeaderboard::CountdownText(int64_t now) {
    const int64_t left = SeasonCalendar::resetSeasonTime(now) - now;
    // With no time left the text is empty, so no negative duration is ever shown.
    if (left <= 0) return "";
    return "Season will reset after: " + duration(left) + ".";
}

std::string UILeaderboard::LockedText(int64_t now) {
    const int64_t opens = SeasonCalendar::startSeasonTime(now);
    // Held at zero once the opening time has passed. Seconds are dropped: 5400 left reads "1 h 30
    // min", and 59 left reads "0 h 0 min".
    const int64_t left = std::max<int64_t>(0, opens - now);
    return "They open at 05:00 UTC, in " + std::to_string(left / 3600) + " h " + std::to_string(left / 60 % 60) + " min.";
}

void UILeaderboard::SShow() {
    GameUI::SShow();
    // No real second equals -1, so the next update writes the countdown at once. Being negative,
    // it also does not count as a locked second, so update does not start a second load on top of
    // this one.
    lastSecond_ = -1;
    UpdateLists();
    if (wd::Prefs::getInt(ShowFirstTimeKey, 0) != 1) {
        // The mark is stored as the message is raised, so later visits go straight to the boards.
        wd::Prefs::setInt(ShowFirstTimeKey, 1);
        if (MessageBoxManager* m = MessageBoxManager::Instance())
            m->ShowTextMessage("Each week is a season. When it ends (Monday 00:00 UTC) every level's top ten of both boards "
                               "wins coins:\n1st 100000, 2nd 60000, 3rd 40000, 4th-9th 25000, 10th-19th 15000, "
                               "20th-49th 10000, 50th-99th 5000.\nTap a level's gift to collect.");
    }
    const std::vector<std::string> notes = LeaderBoardManager::TakeDroppedNotes();
    if (!notes.empty())
        if (MessageBoxManager* m = MessageBoxManager::Instance()) {
            // The notes are joined into one message with a line for each, so several of them do
            // not become several boxes.
            std::string text;
            for (const std::string& n : notes) text += (text.empty() ? "" : "\n") + n;
            m->ShowTextMessage(text);
        }
}

void UILeaderboard::HHide() {
    ++request_; // answers still on their way change nothing
    if (rewardPopup) rewardPopup->ClickClose();
    GameUI::HHide();
}

void UILeaderboard::update() {
    // Called continually, but it works only while the screen shows and only when the clock's
    // second has changed.
    if (!IsShow) return;
    const int64_t now = SeasonCalendar::now();
    if (now == lastSecond_) return;
    // Must be read before lastSecond_ moves on: it tells whether the boards were closed at the
    // previous tick, which is how the moment of opening is noticed.
    const bool wasLocked = lastSecond_ >= 0 && SeasonCalendar::isLocked(lastSecond_);
    lastSecond_ = now;
    countdown->setText(CountdownText(now));
    if (SeasonCalendar::isLocked(now)) lockedText->setText(LockedText(now));
    if (wasLocked != SeasonCalendar::isLocked(now) && wasLocked) UpdateLists(); // the boards opened
}

void UILeaderboard::ClickTopScore() {
    // A press on the board already shown is ignored, so it does not clear the rows and read the
    // same list again. ClickTotalScore and ClickView do likewise.
    if (!App::CanClick(btnTopScore, 0.2f) || currentType == LeaderBoardScoreType::TopScore) return;
    currentType = LeaderBoardScoreType::TopScore;
    UpdateLists();
}

void UILeaderboard::ClickTotalScore() {
    if (!App::CanClick(btnTotalScore, 0.2f) || currentType == LeaderBoardScoreType::TotalScore) return;
    currentType = LeaderBoardScoreType::TotalScore;
    UpdateLists();
}

void UILeaderboard::ClickView(View view) {
    if (currentView == view) return;
    currentView = view;
    UpdateLists();
}

void UILeaderboard::ClickLevel(const std::string& levelName) {
    wd::Log::info("Click level: " + levelName);
    auto tile = std::find_if(createdLevels.begin(), createdLevels.end(), [&](auto& t) { return t.levelName == levelName; });
    // Looked up only to limit repeated presses on the tile itself; a name without a tile skips
    // that limit.
    if (tile != createdLevels.end() && !App::CanClick(tile->tile.get(), 0.1f)) return;
    // The gift is part of the tile: a tile with a prize waiting opens the prize.
    const bool selected = currentSelectLevel == levelName;
    // Pressing the chosen tile again opens its prize whenever a rank exists, collected or not. A
    // tile that has just been chosen, further down, opens it only when the prize can still be
    // claimed.
    if (selected && RankPersistentData::GetRankLevelData(levelName, currentType)) {
        ClickGift(levelName);
        return;
    }
    if (selected) return;
    currentSelectLevel = levelName;
    // The board is loaded before the prize opens, so the popup appears over the level it belongs
    // to.
    UpdateLists();
    if (RankPersistentData::HasClaimablePrize(levelName, currentType)) ClickGift(levelName);
}

void UILeaderboard::ClickGift(const std::string& levelName) {
    const auto rank = RankPersistentData::GetRankLevelData(levelName, currentType);
    // Without a rank on the current board there is nothing to show, and the press has no effect.
    if (!rank || !rewardPopup) return;
    rewardPopup->Set(*rank, currentType);
    rewardPopup->Show();
}

void UILeaderboard::RefreshDots() {
    // The tiles follow the board on show, while the two dots below look at both boards of the
    // chosen level. A prize on the other board is thus still pointed out on its button.
    for (auto& tile : createdLevels) tile.UpdateGift(currentType);
    if (wd::GameObject* d = notiTopScore.get())
        d->setActive(RankPersistentData::HasClaimablePrize(currentSelectLevel, LeaderBoardScoreType::TopScore));
    if (wd::GameObject* d = notiTotalScore.get())
        d->setActive(RankPersistentData::HasClaimablePrize(currentSelectLevel, LeaderBoardScoreType::TotalScore));
}

void UILeaderboard::setButtonLooks() {
    const wd::Theme& th = wd::Theme::current();
    auto look = [&](wd::Button* b, bool on) {
        if (auto* s = b->getComponent<wd::UISprite>()) s->color = on ? th.primary : th.secondary;
        if (auto* l = b->getComponentInChildren<wd::Label>(true)) l->color = on ? th.primaryText : th.secondaryText;
    };
    look(btnTopScore, currentType == LeaderBoardScoreType::TopScore);
    look(btnTotalScore, currentType == LeaderBoardScoreType::TotalScore);
    look(btnTopTen, currentView == View::TopTen);
    look(btnAroundMe, currentView == View::AroundMe);
    look(btnHistory, currentView == View::History);
    for (auto& tile : createdLevels) tile.SetSelected(currentSelectLevel);
}

void UILeaderboard::UpdateLists() {
    // Taking a new number makes earlier reads out of date. Without it, a slow answer for the
    // previous level could fill the rows of this one.
    const int request = ++request_;
    setButtonLooks();
    RefreshDots();
    for (auto& row : rows) row.Hide();
    myRow.Hide();
    const bool history = currentView == View::History;
    // The past seasons stay open to view while the boards are closed; only the two board views
    // give way to the notice.
    const bool locked = !history && SeasonCalendar::isLocked(SeasonCalendar::now());
    listGroup->setActive(!history && !locked);
    historyGroup->setActive(history);
    lockedGroup->setActive(locked);
    if (locked) lockedText->setText(LockedText(SeasonCalendar::now()));
    boardTitle->setText(history ? "My past seasons"
                                : currentSelectLevel + ": " + boardName(currentType) + " of season " +
                                      std::to_string(LeaderBoardManager::CurrentSeason()));
    // The status label and the closing-time text stand at the same spot, so the status is emptied
    // while the boards are closed.
    status->setText(locked ? "" : "Loading...");
    wd::Ref<UILeaderboard> self(this);
    if (history) {
        LeaderBoardManager::GetHistory(8).then([self, request](wd::Task<std::vector<LeaderBoardManager::SeasonHistory>>& t) {
            UILeaderboard* ui = self.get();
            // The screen must still exist and this must still be its latest request; the existence
            // test comes first because the second one reads the screen.
            if (!ui || ui->request_ != request) return;
            if (!t.isSucceeded()) {
                ui->status->setText(LeaderBoardManager::NetworkFailMessage);
                return;
            }
            ui->showHistory(t.result());
        });
        return;
    }
    if (locked) return;
    const std::string level = currentSelectLevel;
    const LeaderBoardScoreType type = currentType;
    // Neighbours are asked for only by the around-me view. With 0 the same call still serves the
    // player's own row under the top ten.
    const int neighbours = currentView == View::AroundMe ? kAround : 0;
    // The first ten and the player's place, read side by side.
    [](wd::Ref<UILeaderboard> self, int request, std::string level, LeaderBoardScoreType type, int neighbours) -> wd::Task<> {
        // The values come in as parameters, not captures: the lambda object is gone when the call
        // statement ends, while a coroutine keeps its parameters in its own frame across the waits
        // below.
        auto top = LeaderBoardManager::GetList(level, type, MaxList);
        auto standing = LeaderBoardManager::GetStanding(level, type, neighbours);
        // Both reads are waited for before either result is looked at, so the board and the
        // player's row appear together.
        co_await top.whenDone();
        co_await standing.whenDone();
        UILeaderboard* ui = self.get();
        if (!ui || ui->request_ != request) co_return;
        // The two failures weigh differently. Without the list there is nothing to draw, so the
        // player is told and the work ends; without the standing the board is still drawn, and the
        // player's place is worked out from the list.
        if (!top.isSucceeded()) {
            wd::Log::error("Leaderboard read failed: " + top.errorMessage());
            ui->status->setText(LeaderBoardManager::NetworkFailMessage);
            if (MessageBoxManager* m = MessageBoxManager::Instance()) m->ShowTextMessage(LeaderBoardManager::NetworkFailMessage);
            co_return;
        }
        if (!standing.isSucceeded()) wd::Log::warning("The player's place could not be read: " + standing.errorMessage());
        ui->showList(top.result(), standing.isSucceeded() ? standing.result() : LeaderBoardManager::Standing{});
    }(self, request, level, type, neighbours);
}

void UILeaderboard::showList(const std::vector<LBScoreData>& top, const LeaderBoardManager::Standing& standing) {
    const std::string me = LeaderBoardManager::UserId();
    // A player without a score gets an entry under their own id with a score of 0, so the last row
    // is filled in either case.
    LBScoreData mine = standing.mine.value_or(LBScoreData{me, 0, 0});
    if (!standing.mine) wd::Log::info("mydata null");
    status->setText(top.empty() ? "No scores on this board yet: be the first!" : "");
    if (currentView == View::AroundMe && standing.mine) {
        // Rebuilds the stretch of the board around the player: those above, the player, those
        // below. Entries beyond the available rows are left out, and a position of 0 or less shows
        // as blank.
        std::vector<LBScoreData> around = standing.above;
        around.push_back(mine);
        around.insert(around.end(), standing.below.begin(), standing.below.end());
        for (size_t i = 0; i < around.size() && i < rows.size(); ++i)
            rows[i].Set(around[i].position > 0 ? std::to_string(around[i].position) : "", around[i],
                        around[i].UserDataDocumentId == me);
    } else {
        // Around me without a score falls back to the top list, with this note in place of the one
        // chosen above.
        if (currentView == View::AroundMe) status->setText("You have no score on this board yet");
        for (size_t i = 0; i < top.size() && i < size_t(MaxList); ++i)
            rows[i].Set(std::to_string(i + 1), top[i], top[i].UserDataDocumentId == me);
        if (!top.empty() && watchReplay && watchReplay(currentSelectLevel, currentType, top[0]))
            if (wd::GameObject* w = rows[0].watch.get()) w->setActive(true);
    }
    // The player's place: the server's count, else estimated from the listed scores.
    std::string position = standing.position;
    // Used only when the standing brought no place. A player found in the list takes the place
    // from the index, so index 1 gives "2"; otherwise EstimatePosition works from the player's
    // score and the listed ones. With an empty list the place stays blank.
    if (position.empty() && !top.empty()) {
        auto listed = std::find_if(top.begin(), top.end(), [&](const LBScoreData& d) { return d.UserDataDocumentId == me; });
        std::vector<int64_t> scores;
        for (const LBScoreData& d : top) scores.push_back(d.Score);
        position = listed != top.end() ? std::to_string(listed - top.begin() + 1) : EstimatePosition(mine.Score, scores);
    }
    myRow.Set(position, mine, true);
}

void UILeaderboard::showHistory(const std::vector<LeaderBoardManager::SeasonHistory>& seasons) {
    status->setText(seasons.empty() ? "No past seasons yet: your ranks appear here when a season ends" : "");
    std::vector<std::string> lines;
    for (const auto& s : seasons) {
        lines.push_back("[F5A623]Season " + std::to_string(s.season) + "[-]");
        for (LeaderBoardScoreType type : {LeaderBoardScoreType::TopScore, LeaderBoardScoreType::TotalScore})
            for (const LBRankLevelData& r : s.record.ranks(type)) {
                // The prize is worked out from the rank, and the record only tells whether it was
                // taken. A collected prize says so, with x2 if doubled; an uncollected one is
                // noted only if it is worth something, so a rank without a prize has no remark.
                const int32_t prize = LeaderBoardManager::GetPrizeFromTop(r.Top);
                const LBCollectedPrize* taken = s.record.collected(type, r.LevelName);
                lines.push_back("   " + r.LevelName + ", " + boardName(type) + ": #" + std::to_string(r.Top) + " with " +
                                std::to_string(r.Score) + "   prize " + std::to_string(prize) +
                                (taken       ? (taken->Double ? " x2, collected" : ", collected")
                                 : prize > 0 ? ", not collected"
                                             : ""));
            }
    }
    size_t i = 0;
    // Goes through every label, not just as many as there are lines, so the ones left over are
    // emptied of what an earlier showing wrote. Lines beyond the last label are not shown.
    for (wd::Label* l : historyGroup->getComponentsInChildren<wd::Label>(true)) l->setText(i < lines.size() ? lines[i++] : "");
}
