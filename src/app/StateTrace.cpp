#include "app/StateTrace.h"

#include "core/GameController.h"
#include "hud/EndgameUIController.h"
#include "hud/IngameUIController.h"
#include "hud/PowerBar.h"
#include "progression/PlayerPersistentData.h"
#include "replay/ReplayManager.h"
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

void collectButtons(wd::Transform& node, int windowHeight, std::ostringstream& out, bool& first) {
    wd::GameObject& object = node.gameObject();
    if (!object.activeInHierarchy()) return;
    if (auto* button = object.getComponent<wd::Button>(); button && button->enabled() && button->interactable()) {
        if (auto point = wd::UIDriver::screenPointOf(&object)) {
            out << (first ? "" : ";") << object.name() << "@" << int(std::lround(point->x)) << ","
                << int(std::lround(windowHeight - point->y));
            first = false;
        }
    }
    for (wd::Transform* child : node.children()) collectButtons(*child, windowHeight, out, first);
}

} // namespace

bool StateTrace::open(const std::string& path) {
    out_.open(path, std::ios::app);
    return bool(out_);
}

std::string StateTrace::describe(int windowHeight) {
    std::ostringstream line;
    line << "scene=" << wd::Engine::current().scenes().activeScene();
    GameController* gc = GameController::instance();
    line << " state=" << (gc ? stateName(gc->State()) : "-");
    if (gc && gc->State() == GAMESTATE::PREGAME_READY) {
        auto bars = wd::Engine::current().scene().findObjectsOfType<PowerBar>();
        if (!bars.empty()) line << " power=" << int(std::lround(bars.front()->Value() * 10));
    }
    if (gc) line << " vehicle=" << (gc->lastVehicleName.empty() ? "-" : gc->lastVehicleName);
    PlayerPersistentData* player = PlayerPersistentData::gInstance();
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
        line << " waiting=" << (badge && count && badge->activeInHierarchy() ? count->text() : "0");
    }
    line << " device=" << (wd::Input::lastDevice() == wd::InputDevice::Gamepad ? "pad" : "keys");
    if (gc) {
        auto huds = wd::Engine::current().scene().findObjectsOfType<IngameUIController>();
        if (!huds.empty() && huds.front()->lbHint) line << " hint=" << huds.front()->lbHint->plainText();
    }
    // The replay scene: where playback stands (hundredths of a second), its length, speed and camera.
    if (auto players = wd::Engine::current().scene().findObjectsOfType<ReplayUIController>(); !players.empty())
        if (ReplayManager* manager = players.front()->Manager()) {
            char at[96];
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
            if (!child->gameObject().activeSelf()) continue;
            line << (first ? "" : ",") << root->gameObject().name() << "/" << child->gameObject().name();
            first = false;
        }
    }
    line << " buttons=";
    first = true;
    for (wd::UIRoot* root : wd::UIRoot::all()) collectButtons(root->gameObject().transform(), windowHeight, line, first);
    return line.str();
}

void StateTrace::afterFrame(int windowHeight) {
    if (!out_) return;
    std::string line = describe(windowHeight);
    if (line == last_) return;
    last_ = std::move(line);
    out_ << last_ << "\n";
    out_.flush();
}
