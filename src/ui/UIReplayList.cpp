/*
 * Lists the saved replays as rows and starts, shares or deletes the chosen one. Refresh is the
 * centre: it reloads ReplaysData, rebuilds the rows and names_ together, and runs on each show,
 * after a deletion, after a shared code was opened and when a replay turns out to be unreadable.
 * Watch loads the replay, leaves it in ReplaysData for the replay scene and then changes scene.
 * Between refreshes, update follows the keyboard focus and scrolls the focused row into view.
 */
#include "ui/UIReplayList.h"

#include <chrono>
#include <cstdio>

#include "core/RunReplay.h"
#include "dialogs/MessageBoxManager.h"
#include "platform/base/Log.h"
#include "online/ReplayCodePanel.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "replay/ReplayManager.h"
#include "replay/ReplaysData.h"
#include "ui/GameScenes.h"
#include "ui/MenuPanels.h"
#include "ui/ScreenStack.h"

namespace {
constexpr float kViewHeight = 440;
constexpr float kRowHeight = 78;
// Distance between the centres of two rows: 78 of row and 10 of gap, 88 in all.
constexpr float kStep = kRowHeight + 10;

// Ticks are 100 ns steps counted from 0001-01-01, and 719162 is the number of days from there to
// 1970-01-01, where sys_days starts. For example, 621355968000000000 ticks are 62135596800
// seconds, or exactly 719162 days, which prints as 1970-01-01 00:00. The time is printed as
// stored, with no time zone conversion.
std::string dateText(const wd::nrbf::DateTime& t) {
    using namespace std::chrono;
    constexpr int64_t kTicksPerSecond = 10'000'000, kDaysTo1970 = 719162;
    const int64_t seconds = t.ticks() / kTicksPerSecond;
    const int64_t days = seconds / 86400, inDay = seconds % 86400;
    const year_month_day date{sys_days{} + std::chrono::days{days - kDaysTo1970}};
    char text[32];
    // Seconds are dropped: an inDay of 37859 gives 37859 / 3600 = 10 and 37859 / 60 % 60 = 30, so
    // 10:30.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", int(date.year()), unsigned(date.month()), unsigned(date.day()),
                  int(inDay / 3600), int(inDay / 60 % 60));
    return text;
}

// Cuts off the fraction, then sets commas from the right, so the positions still to come on the
// left do not shift. 1234567 becomes 1234,567 at i = 4 and 1,234,567 at i = 1. The test for the
// minus sign keeps -123 from turning into -,123.
std::string groupedScore(float score) {
    std::string digits = std::to_string(int64_t(score));
    for (int i = int(digits.size()) - 3; i > 0 && digits[size_t(i) - 1] != '-'; i -= 3) digits.insert(size_t(i), ",");
    return digits;
}
} // namespace

std::string UIReplayList::Summary(const std::optional<DismountData>& run) {
    if (!run) return "No run summary";
    const std::string level = run->LevelName ? *run->LevelName : std::string("Custom level");
    return level + "  |  " + groupedScore(run->Score) + " points  |  " + dateText(run->Time);
}

UIReplayList* UIReplayList::build(wd::Transform* parent) {
    const wd::Theme& th = wd::Theme::current();
    UIReplayList* ui = menu::newScreen<UIReplayList>(parent, ReplayListScreen::kPanel);
    ui->transform().setLocalPosition({0, -30, 0});
    menu::ScreenFrame frame = menu::buildScreenFrame(*ui, {860, 580}, "Replays", ScreenStack::GoBack);
    wd::ScrollView* view = wd::UIBuilder::scrollView(frame.panel, "ReplayRows", {800, kViewHeight});
    view->transform().setLocalPosition({-10, -50, 0});
    view->getComponent<wd::UISprite>()->color = th.field;
    ui->view_.reset(view);
    // The view ends at x = -10 + 400 = 390, so the bar at 405 stands just outside it.
    wd::UIBuilder::scrollBar(frame.panel, "ScrollBar", view, kViewHeight)->transform().setLocalPosition({405, -50, 0});
    ui->empty_.reset(
        wd::UIBuilder::label(frame.panel, "Empty", "No replays yet: save one from a run's results.", th.bodySize, th.mutedText));
    ui->empty_->transform().setLocalPosition({0, -40, 0});
    // A friend's shared replay comes into the list by its code.
    wd::Button* openCode = wd::UIBuilder::button(frame.panel, "OpenCodeButton", "Open code", {170, 48}, false);
    openCode->transform().setLocalPosition({320, 235, 0});
    openCode->clicked.add([ui] { ReplayCodePanel::ShowOpen([ui](const std::string&) { ui->Refresh(); }); });
    ui->gameObject().setActive(true);
    return ui;
}

// Rebuilds the page from scratch. The old rows go first, so without the replay data or the view
// the page is left with no rows.
void UIReplayList::Refresh() {
    for (auto& row : rows_)
        if (wd::GameObject* r = row.get()) r->destroy();
    rows_.clear();
    names_.clear();
    ReplaysData* list = ReplaysData::Instance();
    wd::ScrollView* view = view_.get();
    if (!list || !view) return;
    list->replayData.clear();
    list->LoadReplayData();
    const wd::Theme& th = wd::Theme::current();
    wd::Transform* content = &view->content()->transform();
    // Puts the content's origin at the top edge of the view, so the rows below can use negative y
    // values counted down from there.
    content->setLocalPosition({0, kViewHeight / 2, 0});
    view->resetPosition();
    // Centre of the first row: -44 - 6 = -50, which leaves 11 units above its top edge; the second
    // row is at -138.
    float y = -kStep / 2 - 6;
    // The list keeps the oldest first; the page shows the newest first, summaries missing last.
    std::vector<const ReplaysData::Entry*> order;
    // Inserting at the front reverses the entries that have a summary, while the second loop
    // appends the rest in list order. A, B without summary, C, D without summary come out as C, A,
    // B, D. The pointers stay valid because replayData is not changed until the rows are built.
    for (const ReplaysData::Entry& e : list->replayData)
        if (e.second) order.insert(order.begin(), &e);
    for (const ReplaysData::Entry& e : list->replayData)
        if (!e.second) order.push_back(&e);
    wd::Button* first = nullptr;
    for (const ReplaysData::Entry* e : order) {
        // A copy, since the button callbacks keep the name after the next Refresh has cleared the
        // entries.
        const std::string name = e->first;
        wd::UISprite* row = wd::UIBuilder::panel(content, "Row " + name, {770, kRowHeight});
        row->color = th.panel.withAlpha(0.9f);
        row->transform().setLocalPosition({0, y, 0});
        wd::Transform* r = &row->transform();
        wd::Label* title = wd::UIBuilder::label(r, "Name", name, th.bodySize);
        title->fontStyle = wd::FontStyle::Bold;
        title->alignment = wd::TextAlign::Left;
        title->pivot = {0, 0.5f};
        title->transform().setLocalPosition({-365, 16, 0});
        wd::Label* summary = wd::UIBuilder::label(r, "Summary", Summary(e->second), th.smallSize, th.mutedText);
        summary->alignment = wd::TextAlign::Left;
        summary->pivot = {0, 0.5f};
        summary->transform().setLocalPosition({-365, -17, 0});
        wd::Button* share = wd::UIBuilder::button(r, "Share " + name, "Share", {94, 48}, false);
        share->transform().setLocalPosition({130, 0, 0});
        share->clicked.add([name] { ReplayCodePanel::ShowShare(name); });
        wd::Button* watch = wd::UIBuilder::button(r, "Watch " + name, "Watch", {94, 48}, true);
        watch->transform().setLocalPosition({228, 0, 0});
        watch->clicked.add([this, name] { Watch(name); });
        wd::Button* remove = wd::UIBuilder::button(r, "Delete " + name, "Delete", {94, 48}, false);
        remove->transform().setLocalPosition({326, 0, 0});
        remove->clicked.add([this, name] { AskDelete(name); });
        // The newest replay's Watch button takes the focus at the end, so the keys start on the
        // top row.
        if (!first) first = watch;
        rows_.emplace_back(&row->gameObject());
        names_.push_back(name);
        y -= kStep;
    }
    if (wd::Label* e = empty_.get()) e->gameObject().setActive(names_.empty());
    if (first) wd::KeyboardNavigation::focus(first);
}

void UIReplayList::Watch(const std::string& name) {
    std::optional<Replay> replay;
    std::optional<DismountData> run;
    try {
        // The replay is loaded first, so if only its summary fails to load, the replay is kept and
        // can still be played when it carries its own level.
        replay = ReplayManager::LoadReplay(name);
        run = ReplayManager::LoadReplayAdditionalData(name);
    } catch (const std::exception& e) {
        wd::Log::error("LOAD REPLAY " + name + " failed: " + e.what());
    }
    MessageBoxManager* boxes = MessageBoxManager::Ensure();
    if (!replay) {
        if (boxes) boxes->ShowTextMessage("The replay \"" + name + "\" cannot be read: its file is damaged or gone.");
        // The list no longer matches the files, so it is read again.
        Refresh();
        return;
    }
    // Playback needs a level from one of two places: the name in the summary or the level carried
    // in the replay. It is refused only if both are missing.
    if ((!run || !run->LevelName) && !RunReplay::carriedLevel(*replay)) {
        if (boxes) boxes->ShowTextMessage("The replay \"" + name + "\" does not say which level it was played on.");
        return;
    }
    // Must be set before the scene change, as this is how the choice is handed over. The replay is
    // moved out here, so it cannot be used below this line.
    if (ReplaysData* list = ReplaysData::Instance())
        list->watching = ReplaysData::Watch{std::make_shared<const Replay>(std::move(*replay)), run, name, scenes::kMenu};
    scenes::goTo(scenes::kReplay);
}

void UIReplayList::AskDelete(const std::string& name) {
    MessageBoxManager* boxes = MessageBoxManager::Ensure();
    if (!boxes) return;
    wd::Ref<UIReplayList> self(this);
    boxes->ShowMessage(MessageBoxConfig()
                           .SetText("Delete the replay \"" + name + "\"? It cannot be brought back.")
                           .SetOkButtonNormal(true)
                           .SetOkButtonText("Delete")
                           .SetCancelButton(true)
                           .SetCancelButtonText("Keep")
                           .SetOkAction([self, name](const std::string&) {
                               // Runs when the player confirms, by which time the page may be
                               // gone: the file is deleted either way, and the list is refreshed
                               // only if it still exists.
                               ReplayManager::DeleteReplay(name);
                               if (UIReplayList* ui = self.get()) ui->Refresh();
                           }));
}

void UIReplayList::SShow() {
    Refresh();
    GameUI::SShow();
    // Forgetting the last focus makes the next update treat the button focused by Refresh as new
    // and scroll to it.
    lastFocused_.reset();
}

void UIReplayList::update() {
    if (!IsShow) return;
    wd::Button* focused = wd::KeyboardNavigation::focused();
    if (focused == lastFocused_.get()) return;
    // Stored before the row test, so a focus outside the list is remembered too and coming back to
    // the same row scrolls again. Without a change of focus nothing scrolls, which leaves the
    // wheel and the bar free.
    lastFocused_.reset(focused);
    if (focused && focused->transform().isChildOf(&view_->content()->transform()))
        menu::scrollIntoView(view_.get(), focused->getComponent<wd::Widget>());
}
