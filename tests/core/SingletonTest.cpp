/*
 * Checks which instance of a singleton survives when a second one appears or the scene changes,
 * and then the click guards and tween helpers of App. The fixture resets the static load counters,
 * which would otherwise carry over from test to test. It drives a headless engine at 0.02 s a
 * step, so waits are written as step counts, 10 steps being 0.2 s.
 */
#include "dialogs/App.h"
#include "common/Singleton.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Prefab.h"
#include "platform/core/Tween.h"

#include <gtest/gtest.h>

using namespace wd;

namespace {

struct Hub : Singleton<Hub> {
    static inline int loads = 0;
    int value = 0;
    void LoadOnceTime() override { ++loads; }
};
struct Manager : GameSingleton<Manager> {
    static inline int loads = 0;
    void LoadOnceTime() override { ++loads; }
};
struct SceneBound : MonoSingleton<SceneBound> {};

class Singletons : public ::testing::Test {
protected:
    Singletons() {
        Hub::loads = 0;
        Manager::loads = 0;
        engine.scenes().registerScene("menu", [] {});
        engine.scenes().registerScene("gameplay", [] {});
    }
    Engine engine;
    HeadlessDriver driver{engine, 0.02};
};

Prefab hubTemplate(bool keep) {
    // The flag is set while the prefab's object is being built, so it is already in place when
    // instantiate returns.
    return {"GameFlowData", [keep](GameObject& root) { root.addComponent<Hub>()->dontDestroyOnLoad = keep; }};
}

} // namespace

TEST_F(Singletons, ASecondInstanceDestroysItsObjectAndTheFirstKeepsItsState) {
    GameObject* first = instantiate(hubTemplate(true));
    Hub::gInstance()->value = 17;
    GameObject* holder = GameObject::create("Holder");
    GameObject* second = instantiate(hubTemplate(true), &holder->transform());
    // The pointer is questioned before the step; after it, only the holder's child count is used
    // to show that the object has gone.
    EXPECT_FALSE(second->isAlive());
    driver.step();
    EXPECT_EQ(Hub::gInstance()->value, 17);
    EXPECT_EQ(&Hub::gInstance()->gameObject(), first);
    EXPECT_EQ(Hub::loads, 1) << "LoadOnceTime ran once";
    EXPECT_EQ(holder->transform().childCount(), 0u);
}

TEST_F(Singletons, SurvivalAcrossScenesFollowsTheBase) {
    engine.scenes().loadScene("menu");
    GameObject* parent = GameObject::create("Parent");
    GameObject* kept = instantiate(hubTemplate(true), &parent->transform());
    EXPECT_EQ(kept->parent(), nullptr) << "a surviving instance is detached from its parent";
    GameObject::create("M")->addComponent<Manager>();
    GameObject::create("S")->addComponent<SceneBound>();
    EXPECT_EQ(Manager::loads, 1);
    engine.scenes().loadScene("gameplay");
    EXPECT_NE(Hub::gInstance(), nullptr);
    EXPECT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(SceneBound::Instance(), nullptr) << "a scene-bound instance goes with its scene";

    // Without dontDestroyOnLoad a Singleton goes with its scene, and a new one may take its place.
    Hub::gInstance()->gameObject().destroy();
    driver.step();
    EXPECT_EQ(Hub::gInstance(), nullptr) << "an instance whose object was destroyed counts as absent";
    instantiate(hubTemplate(false));
    // The count goes up once for each instance that is accepted: the first Hub made it 1 and its
    // successor makes it 2.
    EXPECT_EQ(Hub::loads, 2);
    engine.scenes().loadScene("menu");
    EXPECT_EQ(Hub::gInstance(), nullptr);
}

TEST_F(Singletons, ClickGuardsAcceptOneClickPerDelayOfRealTime) {
    GameObject::create("App")->addComponent<App>();
    GameObject::create("App2")->addComponent<App2>();
    int button = 0, other = 0;
    Time::setTimeScale(0); // real time, not game time
    EXPECT_TRUE(App::CanClick(&button, 0.2f));
    EXPECT_FALSE(App::CanClick(&button, 0.2f));
    EXPECT_TRUE(App::CanClick(&other, 0.2f)) << "each button has its own guard";
    EXPECT_TRUE(App2::CanClick(&button, 0.2f)) << "the second guard list is independent";
    driver.step(9); // 0.18 s
    // A refused click does not restart the delay: the next one is accepted 0.04 s later, 0.22 s
    // after the first.
    EXPECT_FALSE(App::CanClick(&button, 0.2f));
    driver.step(2); // 0.22 s
    EXPECT_TRUE(App::CanClick(&button, 0.2f));
}

TEST_F(Singletons, TweenLabelCountsInStepsOfRealTime) {
    App* app = GameObject::create("App")->addComponent<App>();
    Time::setTimeScale(0);
    std::vector<std::string> shown;
    app->TweenLabel([&](const std::string& s) { shown.push_back(s); }, 0, 100, 0.1f);
    EXPECT_EQ(shown, (std::vector<std::string>{"0"}));
    driver.step(10);
    // 0.1 s at 0.02 s a step gives five increments of 20 after the 0 shown at once. Ten steps are
    // twice the duration, so a label repeated after 100 would show up here.
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "20", "40", "60", "80", "100"}));
}

TEST_F(Singletons, TweenAndHidePlaysTweensBackwardsThenHides) {
    struct Fade : Tween {
        // -1 lies outside the range of a tween, so it marks one that was never applied.
        float last = -1;
        void apply(float f) override { last = f; }
    };
    App* app = GameObject::create("App")->addComponent<App>();
    GameObject* panel = GameObject::create("Panel");
    Fade* fade = GameObject::create("Fade", &panel->transform())->addComponent<Fade>();
    fade->duration = 0.2f;
    // The tween is put at its end and switched off, so any later change of `last` comes from the
    // backwards play.
    fade->sample(1.0f);
    fade->setEnabled(false);
    bool hidden = false;
    app->TweenAndHide(panel, [&] { hidden = true; });
    // Five steps are 0.1 s, half of the 0.2 s duration; the six that follow bring it to 0.22 s,
    // just past the end.
    driver.step(5);
    EXPECT_FALSE(hidden);
    EXPECT_LT(fade->last, 1.0f);
    driver.step(6);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(fade->last, 0.0f);

    GameObject* toast = GameObject::create("Toast");
    // The toast has no tweens to wait for, so it must be gone within two steps.
    app->TweenAndDestroy(toast);
    driver.step(2);
    EXPECT_EQ(GameObject::find("Toast"), nullptr);
}
