/*
 * Turns the state of the running game into one line of text and appends it to a file when it
 * differs from the line before. Each call gathers its values afresh from the live controllers, the
 * active scene and the UI roots. A field whose source is absent is either left out or given a
 * placeholder, so a line can be built in a menu, a run, the editor or a replay. Points are flipped
 * to a top-left origin with the window height the caller passes in.
 */
#include "app/StateTrace.h"

#include "core/GameController.h"
#include "hud/EndgameUIController.h"
#include "hud/IngameUIController.h"
#include "hud/PowerBar.h"
#include "progression/PlayerPersistentData.h"
#include "camera/CameraScrollAndZoom.h"
#include "platform/render/Camera.h"
#include "replay/ReplayManager.h"
#include "ui/EditorModeController.h"
#include "ui/MenuController.h"
#include "ui/ReplayUIController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Widget.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// There is no default case, so compilers that check switches can point out an enumerator without a
// name; a value outside the list falls through to "?".
const char* stateName(GAMESTATE state) {
    switch (state) {
    case GAMESTATE::JUST_LOADED: return "JUST_LOADED";
    case GAMESTATE::PREGAME_READY: return "PREGAME_READY";
    case GAMESTATE::PREGAME_PROPS: return "PREGAME_PROPS";
    case GAMESTATE::SIMULATING: return "SIMULATING";
    case GAMESTATE::POSTGAME: return "POSTGAME";
    case GAMESTATE::PAUSE: return "PAUSE";
    }
    return "?";
}

// Walks the tree depth first and stops at an inactive object, which hides everything below it.
// `first` is shared through the whole recursion, and by the caller across roots, so that
// separators fall only between entries.
void collectButtons(wd::Transform& node, int windowHeight, std::ostringstream& out, bool& first) {
    wd::GameObject& object = node.gameObject();
    if (!object.activeInHierarchy()) return;
    if (auto* button = object.getComponent<wd::Button>(); button && button->enabled() && button->interactable()) {
        // A button without a screen point is left out, but its children are still visited.
        if (auto point = wd::UIDriver::screenPointOf(&object)) {
            // Screen y counts up from the bottom: in a window 720 high, y 700 is written as 20.
            out << (first ? "" : ";") << object.name() << "@" << int(std::lround(point->x)) << ","
                << int(std::lround(windowHeight - point->y));
            first = false;
        }
    }
    for (wd::Transform* child : node.children()) collectButtons(*child, windowHeight, out, first);
}

// The editor: its objects, undo and redo steps, the selection, the name it will save under, and
// where on the window the selection's handles are (so a script can take hold of them).
void describeEditor(const EditorModeController& editor, int windowHeight, std::ostringstream& out) {
    size_t active = 0;
    for (const EditorEntry& e : editor.level().objects()) active += e.active ? 1 : 0;
    // Active objects, then undo steps, then redo steps: "5/3/1" means five active objects, three
    // steps to undo and one to redo.
    out << " editor=" << active << "/" << editor.history().undoStack().size() << "/" << editor.history().redoStack().size();
    out << " playable=" << (editor.isMapInvalid() ? 1 : 0);
    out << " sel=" << (editor.currentSelectProp() ? std::to_string(*editor.currentSelectProp()) : "-");
    if (const auto sel = editor.currentSelectProp()) {
        const EditorObjectParameter& p = editor.level().at(*sel).param;
        // The angle is rounded to a whole number and the scale written in hundredths, so 1.5
        // becomes 150. Changes smaller than that rounding add no new line to the trace.
        out << " angle=" << int(std::lround(p.angle)) << " scale=" << std::lround(p.scale.X * 100) << ","
            << std::lround(p.scale.Y * 100);
    }
    out << " handles=";
    // Without a scroll control or its camera the handles cannot be placed on screen, and the field
    // stays empty.
    const wd::Camera* camera = editor.scroll() ? editor.scroll()->camera() : nullptr;
    bool first = true;
    const std::pair<Button_Type, const char*> names[] = {{Button_Type::move, "center"},
                                                         {Button_Type::resizeRight, "right"},
                                                         {Button_Type::resizeUp, "up"},
                                                         {Button_Type::rotateRound, "round"},
                                                         {Button_Type::rotateSmoth, "rotate"}};
    for (auto [type, name] : names) {
        // Only handles that have a position now are listed, so a script must look for the name and
        // not count entries.
        const auto at = editor.handleAt(type);
        if (!at || !camera) continue;
        const wd::Vec3 px = camera->worldToScreenPoint({*at, 0});
        out << (first ? "" : ";") << name << "@" << int(std::lround(px.x)) << "," << int(std::lround(windowHeight - px.y));
        first = false;
    }
    const wd::Vec2 mouse = wd::Input::mousePosition();
    // Flipped in the same way as the handles, so the two can be compared directly.
    out << " mouse=" << int(std::lround(mouse.x)) << "," << int(std::lround(windowHeight - mouse.y));
    out << " mapname=" << editor.pendingName();
}

} // namespace

bool StateTrace::open(const std::string& path) {
    // Appending keeps what the file already held, so lines of several runs can follow each other
    // in it.
    out_.open(path, std::ios::app);
    return bool(out_);
}

// Outside a run `state` is "-", while the vehicle, score and hint fields are missing altogether. A
// reader has to find fields by name, not by position.
std::string StateTrace::describe(int windowHeight) {
    std::ostringstream line;
    line << "scene=" << wd::Engine::current().scenes().activeScene();
    GameController* gc = GameController::instance();
    line << " state=" << (gc ? stateName(gc->State()) : "-");
    if (gc && gc->State() == GAMESTATE::PREGAME_READY) {
        auto bars = wd::Engine::current().scene().findObjectsOfType<PowerBar>();
        // The fill is rounded to the nearest tenth: 0.37 gives 3.7 and is written as 4.
        if (!bars.empty()) line << " power=" << int(std::lround(bars.front()->Value() * 10));
    }
    if (gc) line << " vehicle=" << (gc->lastVehicleName.empty() ? "-" : gc->lastVehicleName);
    PlayerPersistentData* player = PlayerPersistentData::gInstance();
    // -1 stands for no player data, which keeps it apart from a player with 0 coins.
    line << " coins=" << (player ? player->Coin() : -1);
    // The coins the results paid for the run itself, without the level's coins picked up on the way
    // (what the five-times offer multiplies).
    if (gc && gc->State() == GAMESTATE::POSTGAME) {
        auto results = wd::Engine::current().scene().findObjectsOfType<EndgameUIController>();
        if (!results.empty()) line << " runcoins=" << results.front()->coinEarnedAmount;
    }
    // The menu's count of achievement prizes waiting, as its badge shows it.
    if (MenuController* menu = MenuController::Instance()) {
        wd::GameObject* badge = menu->achievementBadge.get();
        wd::Label* count = menu->achievementBadgeLabel.get();
        // A hidden badge counts as "0" whatever text its label still holds.
        line << " waiting=" << (badge && count && badge->activeInHierarchy() ? count->text() : "0");
    }
    if (gc) line << " score=" << gc->score.totalScore;
    if (EditorModeController* editor = EditorModeController::instance()) describeEditor(*editor, windowHeight, line);
    line << " device=" << (wd::Input::lastDevice() == wd::InputDevice::Gamepad ? "pad" : "keys");
    if (gc) {
        auto huds = wd::Engine::current().scene().findObjectsOfType<IngameUIController>();
        if (!huds.empty() && huds.front()->lbHint) line << " hint=" << huds.front()->lbHint->plainText();
    }
    // The replay scene: where playback stands (hundredths of a second), its length, speed and camera.
    if (auto players = wd::Engine::current().scene().findObjectsOfType<ReplayUIController>(); !players.empty())
        if (ReplayManager* manager = players.front()->Manager()) {
            char at[96];
            // Playback time is part of the line, so each new hundredth makes the line differ and a
            // playing replay adds lines steadily. snprintf cuts the text to the buffer if the
            // numbers run long.
            std::snprintf(at, sizeof at, " replay=%.2f/%.2f speed=%g %s camera=%s", manager->ReplayTime(),
                          manager->ReplayLength(), players.front()->Speed(), manager->IsPlaying() ? "playing" : "paused",
                          players.front()->FreeCamera() ? "free" : "follow");
            line << at;
        }
    wd::Button* focused = wd::KeyboardNavigation::focused();
    line << " focus=" << (focused ? focused->gameObject().name() : "-");
    line << " panels=";
    bool first = true;
    for (wd::UIRoot* root : wd::UIRoot::all()) {
        if (!root->gameObject().activeInHierarchy()) continue;
        for (wd::Transform* child : root->gameObject().transform().children()) {
            // The root was found active together with its parents, so the child's own flag settles
            // whether it shows.
            if (!child->gameObject().activeSelf()) continue;
            line << (first ? "" : ",") << root->gameObject().name() << "/" << child->gameObject().name();
            first = false;
        }
    }
    line << " buttons=";
    // Reset once for the whole list and not for each root, so buttons of different roots are
    // separated too.
    first = true;
    for (wd::UIRoot* root : wd::UIRoot::all()) collectButtons(root->gameObject().transform(), windowHeight, line, first);
    return line.str();
}

void StateTrace::afterFrame(int windowHeight) {
    // A failed open or write leaves the stream in its failed state, and from then on no line is
    // built.
    if (!out_) return;
    std::string line = describe(windowHeight);
    // `last_` starts empty and a description begins with "scene=", so the first frame is written.
    if (line == last_) return;
    last_ = std::move(line);
    out_ << last_ << "\n";
    // Flushed line by line so that a test reading the file from outside sees the change at once.
    out_.flush();
}
