/*
 * Builds the strip beside the results card that plays back or saves the replay of the run just
 * finished. The buttons call the panel's methods, which look up the last replay anew on each click
 * and do nothing when there is none. Playback goes through the game controller, while saving hands
 * the replay to a prompt and reports back in the status line.
 */
#include "hud/EndgameReplayPanel.h"

#include <algorithm>

#include "hud/SaveReplayPrompt.h"

#include "core/GameController.h"
#include "core/Level.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "replay/ReplayHighlight.h"
#include "replay/ReplayManager.h"
#include "replay/ReplaysData.h"

namespace {

const wd::Color kCard = wd::Color::bytes(246, 242, 232, 250);
const wd::Color kInk = wd::Color::bytes(50, 50, 50);
const wd::Color kMuted = wd::Color::bytes(110, 110, 120);

wd::Label* ink(wd::Transform* parent, const std::string& name, const std::string& text, int size, wd::Vec2 at, wd::Color color) {
    wd::Label* l = wd::UIBuilder::label(parent, name, text, size, color);
    l->transform().setLocalPosition(wd::Vec3(at, 0));
    return l;
}

wd::Button* button(wd::Transform* parent, const std::string& name, const std::string& text, wd::Vec2 size, wd::Vec2 at,
                   std::function<void()> action, bool primary) {
    wd::Button* b = wd::UIBuilder::button(parent, name, text, size, primary);
    b->transform().setLocalPosition(wd::Vec3(at, 0));
    b->clicked.add(std::move(action));
    return b;
}

// Points at the list's own shared pointer and does not copy it, so the result is for immediate
// use. Null covers both a missing list and a list without a last replay.
const std::shared_ptr<const Replay>* lastReplay() {
    ReplaysData* list = ReplaysData::Instance();
    return list && list->lastReplay ? &list->lastReplay : nullptr;
}

} // namespace

EndgameReplayPanel* EndgameReplayPanel::create(wd::Transform* card, GameController* gc, float side) {
    const wd::Theme& theme = wd::Theme::current();
    wd::UISprite* strip = wd::UIBuilder::panel(card, "ReplayPanel", {230, 300});
    strip->color = kCard;
    strip->transform().setLocalPosition({side, 100, 0});
    wd::Transform* s = &strip->transform();
    auto* panel = strip->gameObject().addComponent<EndgameReplayPanel>();
    panel->gc_.reset(gc);
    ink(s, "ReplayTitle", "Replay", theme.headingSize, {0, 115}, kInk)->fontStyle = wd::FontStyle::Bold;
    button(
        s, "BiggestHitButton", "Biggest hit 1/4x", {200, 48}, {0, 55}, [panel] { panel->WatchBiggestHit(); }, true);
    button(
        s, "WatchReplayButton", "Watch replay", {200, 48}, {0, -5}, [panel] { panel->WatchReplay(); }, false);
    panel->saveButton_.reset(button(
        s, "SaveReplayButton", "Save replay", {200, 48}, {0, -65}, [panel] { panel->OpenSavePrompt(); }, false));
    panel->status_.reset(ink(s, "ReplayStatus", "", theme.smallSize, {0, -115}, kMuted));
    return panel;
}

void EndgameReplayPanel::onEnable() {
    // Enabling the panel picks the text afresh, which also clears a "Saved as" message left from
    // an earlier run.
    if (wd::Label* s = status_.get()) s->setText(lastReplay() ? "" : "No replay of this run");
}

void EndgameReplayPanel::WatchBiggestHit() {
    GameController* gc = gc_.get();
    const auto* replay = lastReplay();
    if (!gc || !replay) return;
    // Playback begins kBeforeHit seconds ahead of the hit but never before the start: a hit at 5 s
    // starts at 4 s, one at 0.4 s starts at 0.
    gc->WatchReplay(std::max(0.0f, ReplayHighlight::biggestHit(**replay) - kBeforeHit), kHitSpeed);
}

void EndgameReplayPanel::WatchReplay() {
    if (GameController* gc = gc_.get(); gc && lastReplay()) gc->WatchReplay(0, 1);
}

std::string EndgameReplayPanel::SuggestedName(const GameController& gc) {
    const Level* level = gc.currentLevel.get();
    // A level that is missing or has no name falls back to "Custom level", so a score of 1200
    // suggests "Custom level 1200".
    return (level && !level->levelName.empty() ? level->levelName : std::string("Custom level")) + " " +
           std::to_string(gc.score.totalScore);
}

void EndgameReplayPanel::OpenSavePrompt() {
    GameController* gc = gc_.get();
    const auto* replay = lastReplay();
    if (!gc || !replay) return;
    // The prompt may answer after the panel is gone, so the callback holds a Ref and checks it
    // before touching the labels.
    wd::Ref<EndgameReplayPanel> self(this);
    SaveReplayPrompt::Show(*replay, gc->lastDismount, SuggestedName(*gc), [self](const std::string& name) {
        EndgameReplayPanel* panel = self.get();
        if (!panel) return;
        if (wd::Label* s = panel->status_.get()) s->setText("Saved as \"" + name + "\"");
        // Keyboard focus returns to the button that opened the prompt.
        wd::KeyboardNavigation::focus(panel->saveButton_.get());
    });
}
