/*
 * Runs scene changes behind a full-screen mask, one at a time. The mask is built once, hidden,
 * when the component awakes; Load() checks the request and starts a coroutine that shows the mask,
 * feeds the load's progress to the bar and hides the mask at the end. The flag loading_ spans that
 * whole stretch and turns away further requests. Other code reaches the loader through the
 * ISceneLoader hook, set on awake and cleared on destruction.
 */
#include "ui/LoadUIAsync.h"

#include "common/Hook.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "ui/GameScenes.h"

#include <cmath>

namespace {
constexpr int kMaskDepth = 3000; // above every screen, box and overlay
}

LoadUIAsync* LoadUIAsync::Ensure() {
    if (LoadUIAsync* live = Instance()) return live;
    return wd::UIRoot::create("LoadUIAsync")->gameObject().addComponent<LoadUIAsync>();
}

void LoadUIAsync::onAwake() {
    Hook<ISceneLoader>::set(this);
    if (mask) return;
    const wd::Theme& th = wd::Theme::current();
    wd::GameObject* m = wd::GameObject::create("Mask", &transform());
    auto* dim = m->addComponent<wd::UISprite>();
    dim->setSize({6000, 6000});
    dim->color = wd::Color::bytes(14, 17, 26, 250);
    dim->raycastTarget = true; // no taps reach a scene that is going away
    dim->depth = kMaskDepth;
    m->addComponent<wd::NavigationScope>();
    wd::Label* title = wd::UIBuilder::label(&m->transform(), "Title", "[F5A623]Wreck[-]doll", th.titleSize);
    title->fontStyle = wd::FontStyle::Bold;
    title->effect = wd::TextEffect::Shadow;
    title->transform().setLocalPosition({0, 60, 0});
    title->depth = kMaskDepth + 1;
    wd::GameObject* track = wd::GameObject::create("Track", &m->transform());
    track->transform().setLocalPosition({0, -40, 0});
    auto* trackSprite = track->addComponent<wd::UISprite>();
    trackSprite->setShape(wd::ShapeStyle::capsule());
    trackSprite->setSize({kBarWidth + 8, 22});
    trackSprite->color = th.track;
    trackSprite->depth = kMaskDepth + 1;
    wd::GameObject* bar = wd::GameObject::create("Progress", &track->transform());
    // The bar starts at the track's left end and has its pivot on its left edge, so widening it
    // fills to the right: at half progress it is 433 wide and ends at the track's centre. The
    // track is 8 wider, which leaves a margin of 4 at each end.
    bar->transform().setLocalPosition({-kBarWidth / 2, 0, 0});
    auto* barSprite = bar->addComponent<wd::UISprite>();
    barSprite->pivot = {0, 0.5f};
    barSprite->setShape(wd::ShapeStyle::capsule());
    barSprite->setSize({0, 14});
    barSprite->color = th.primary;
    barSprite->depth = kMaskDepth + 2;
    mask.reset(m);
    sprProg.reset(barSprite);
    m->setActive(false);
}

void LoadUIAsync::start() { startRoutine(openMenuFromFirstScene()); }

void LoadUIAsync::onDestroy() {
    Hook<ISceneLoader>::clear(this);
    GameSingleton<LoadUIAsync>::onDestroy();
}

// The scene and loading_ are tested after the wait, not before, because either can change during
// those seconds.
wd::Routine LoadUIAsync::openMenuFromFirstScene() {
    co_await wd::seconds(kFirstSceneSeconds);
    // Only while the first scene still shows: a scene opened directly (--scene, the splash) has taken over.
    if (wd::Engine::current().scenes().activeScene() == scenes::kFirstScene && !loading_) LoadMenu();
}

void LoadUIAsync::Load(const std::string& scene, std::function<void()> onDone) {
    if (loading_) {
        wd::Log::info("A scene is loading already; " + scene + " is not loaded");
        return;
    }
    // Tested before loading_ is set, so a wrong name leaves the loader free and the mask hidden.
    if (!wd::Engine::current().scenes().hasScene(scene)) {
        wd::Log::error("unknown scene: " + scene);
        return;
    }
    // Set before the coroutine starts, so a second call in the same frame is already refused.
    loading_ = true;
    startRoutine(loadRoutine(scene, std::move(onDone)));
}

// Takes its arguments by value: the coroutine outlives the call to Load(), and a reference to the
// caller's string could dangle after the first wait.
wd::Routine LoadUIAsync::loadRoutine(std::string scene, std::function<void()> onDone) {
    if (mask) mask->setActive(true);
    if (sprProg) sprProg->setWidth(0);
    // Lets the frame with the mask and the empty bar finish before the load begins.
    co_await wd::endOfFrame();
    std::shared_ptr<wd::SceneLoad> load = wd::Engine::current().scenes().loadSceneAsync(scene);
    wd::Time::setTimeScale(0.1f);
    while (load && !load->isDone()) {
        if (sprProg) sprProg->setWidth(std::round(load->progress() * kBarWidth));
        co_await wd::nextFrame();
    }
    if (sprProg) sprProg->setWidth(kBarWidth);
    // Cleared before onDone, so IsLoading() is already false inside the callback.
    loading_ = false;
    if (onDone) onDone();
    if (mask) mask->setActive(false);
}
