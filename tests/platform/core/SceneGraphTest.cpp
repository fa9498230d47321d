/*
 * Checks objects, components, transforms, prefabs and scene changes by stepping frames and looking
 * at what happened. Components write their hook calls, with their object's name, to a log that
 * belongs to the fixture, and the order of its entries is what many tests compare. Activation
 * takes effect at once, while start calls, destruction and scene changes asked for during a frame
 * are settled by stepping the driver. Tests clear the log between phases, so that a comparison
 * covers only what came since.
 */
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Prefab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wd;

namespace {

// Components have no link to the fixture, so they reach its log through this pointer. It is null
// while no fixture exists, and writers check it first.
std::vector<std::string>* gLog = nullptr;

// Records every lifecycle call with its object's name.
class Probe : public Component {
public:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void lateUpdate() override { note("late"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* what) {
        if (gLog) gLog->push_back(gameObject().name() + ":" + what);
    }
};

// Overrides no hook; it serves as a type to search for and as a component that the frame has
// nothing to call on.
class Marker : public Component {};

// Hooks reached in other ways than a direct public override: through a base class, privately, and
// a component that has none between two that do.
class UpdatesInBase : public Component {
public:
    void update() override {
        if (gLog) gLog->push_back(gameObject().name() + ":base-update");
    }
};
// Declares nothing itself, so looking for hooks only in the component's own class would miss this
// update.
class InheritsUpdate : public UpdatesInBase {};
class PrivateHooks : public Component {
    void fixedUpdate() override {
        if (gLog) gLog->push_back(gameObject().name() + ":private-fixed");
    }
    void lateUpdate() override {
        if (gLog) gLog->push_back(gameObject().name() + ":private-late");
    }
};

class SceneGraph : public ::testing::Test {
protected:
    SceneGraph() { gLog = &log; }
    // A destructor's body runs before the members are destroyed, so a hook called while the engine
    // goes down finds null and logs nothing.
    ~SceneGraph() override { gLog = nullptr; }
    std::vector<std::string> log;
    Engine engine;
    HeadlessDriver driver{engine, 0.02};
};

} // namespace

TEST_F(SceneGraph, LifecycleRunsInFrameOrder) {
    GameObject* a = GameObject::create("a");
    a->addComponent<Probe>();
    // Both hooks run inside addComponent; start waits for the object's first frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable"}));
    log.clear();
    driver.step(); // 0.02 s: one fixed step
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:update", "a:fixed", "a:late"}));
    log.clear();
    a->destroy();
    EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
    // The object already counts as dead, but its memory stays until the end of the frame. After
    // the next step the pointer must not be used.
    EXPECT_FALSE(a->isAlive());
    driver.step();
    // A doomed object gets no further update, fixed or late call in its last frame, and it is
    // disabled before it is destroyed.
    EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:destroy"}));
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(SceneGraph, EveryOverriddenHookIsCalledInTheOrderComponentsWentLive) {
    GameObject* a = GameObject::create("a");
    a->addComponent<InheritsUpdate>();
    GameObject* b = GameObject::create("b");
    b->addComponent<Marker>();
    b->addComponent<PrivateHooks>();
    GameObject* c = GameObject::create("c");
    c->addComponent<Probe>();
    // This frame uses up the start calls, so the one compared below holds per-frame hooks only.
    driver.step();
    log.clear();
    driver.step();
    // A phase runs through all components before the next begins: both fixed calls come before the
    // first late one. b has no update, so it is absent from that phase.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:base-update", "c:update", "b:private-fixed", "c:fixed", "b:private-late", "c:late"}));
    // One that goes dormant and live again moves to the end of the order.
    log.clear();
    // These switches log nothing themselves, since neither a nor b has a component that records
    // enabling. b's hooks now come after c's, and a drops out.
    b->setActive(false);
    b->setActive(true);
    a->setActive(false);
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"c:update", "c:fixed", "b:private-fixed", "c:late", "b:private-late"}));
}

TEST_F(SceneGraph, ActivationFollowsTheHierarchy) {
    GameObject* parent = GameObject::create("p");
    GameObject* child = GameObject::create("c", &parent->transform());
    parent->setActive(false);
    // Under an inactive parent even awake is held back; it comes with enable when the parent is
    // switched on.
    child->addComponent<Probe>();
    EXPECT_TRUE(log.empty()) << "an inactive object's components sleep";
    // The child's own flag stays on while its parent's is off. Keeping the two apart lets the
    // child come back with its parent.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:awake", "c:enable"}));
    log.clear();
    // Moving from an active parent to the top level changes nothing for the component. Only the
    // later move under the inactive sleeper logs a disable.
    child->setParent(nullptr);
    GameObject* sleeper = GameObject::create("s");
    sleeper->setActive(false);
    child->setParent(sleeper);
    EXPECT_EQ(log, (std::vector<std::string>{"c:disable"}));
    auto* probe = child->getComponent<Probe>();
    log.clear();
    sleeper->setActive(true);
    probe->setEnabled(false);
    probe->setEnabled(true);
    // awake is not repeated: waking again gives only enable. Switching the component itself logs
    // the same calls as switching an object above it.
    EXPECT_EQ(log, (std::vector<std::string>{"c:enable", "c:disable", "c:enable"}));
}

TEST_F(SceneGraph, LookupsByTypeNameAndPath) {
    GameObject* root = GameObject::create("Doll");
    GameObject* hip = GameObject::create("Hip", &root->transform());
    GameObject* spine = GameObject::create("Spine", &hip->transform());
    spine->addComponent<Marker>();
    root->addComponent<Probe>();
    // A path given to findChild starts below the object and leaves out its own name, while
    // GameObject::find takes the root's name first. A bare name is also found deep in the tree.
    EXPECT_EQ(root->findChild("Hip/Spine"), spine);
    EXPECT_EQ(root->findChild("Hip/Nope"), nullptr);
    EXPECT_EQ(GameObject::find("Doll/Hip/Spine"), spine);
    EXPECT_EQ(GameObject::find("Spine"), spine);
    EXPECT_EQ(root->getComponentInChildren<Marker>(), spine->getComponent<Marker>());
    // The upward search goes past the direct parent: Probe sits two levels above.
    EXPECT_EQ(spine->getComponentInParent<Probe>(), root->getComponent<Probe>());
    EXPECT_EQ(root->getComponent<Marker>(), nullptr);
    spine->setActive(false);
    // The search skips inactive objects unless true is passed.
    EXPECT_EQ(root->getComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(root->getComponentInChildren<Marker>(true), nullptr);
    EXPECT_EQ(engine.scene().findObjectsOfType<Probe>().size(), 1u);
}

TEST_F(SceneGraph, TransformsComposeThroughParents) {
    GameObject* parent = GameObject::create("p");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setAngleZ(90);
    parent->transform().setLocalScale({2, 2, 1});
    GameObject* child = GameObject::create("c", &parent->transform());
    child->transform().setLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then position: (1, 0, 0) doubles to (2, 0, 0), turns by 90
    // degrees to (0, 2, 0) and moves to (10, 2, 0).
    Vec3 world = child->transform().position();
    EXPECT_NEAR(world.x, 10, 1e-5);
    EXPECT_NEAR(world.y, 2, 1e-5);
    EXPECT_NEAR(child->transform().angleZ(), 90, 1e-4);

    // Re-parenting keeps the world pose.
    child->setParent(nullptr);
    EXPECT_NEAR(child->transform().position().y, 2, 1e-5);
    EXPECT_NEAR(child->transform().lossyScale().x, 2, 1e-5);
    child->setParent(parent);
    // The unchanged world pose is expressed in the parent's space again, which gives back the
    // local position set at first.
    EXPECT_NEAR(child->transform().localPosition().x, 1, 1e-5);
    EXPECT_NEAR(child->transform().localPosition().y, 0, 1e-5);

    // Undoes the steps in reverse: subtracting 10 leaves (0, 2, 0), turning back gives (2, 0, 0),
    // and halving gives (1, 0, 0).
    Vec3 back = parent->transform().inverseTransformPoint(world);
    EXPECT_NEAR(back.x, 1, 1e-5);
    // Only the parent is moved below, so the child's version has to take in changes made above it.
    // Code that keeps results per version relies on this.
    uint64_t before = child->transform().version();
    parent->transform().setPosition({0, 0, 0});
    EXPECT_GT(child->transform().version(), before) << "a parent's move changes the child's pose";

    // No cycles.
    parent->setParent(child);
    // Putting an object under its own child is ignored, and the tree stays as it was.
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST_F(SceneGraph, DestroyingAParentTakesItsChildren) {
    GameObject* parent = GameObject::create("p");
    GameObject* child = GameObject::create("c", &parent->transform());
    child->addComponent<Probe>();
    Ref<GameObject> weakChild(child);
    parent->destroy();
    EXPECT_FALSE(weakChild) << "a pending destruction already hides the object";
    driver.step();
    EXPECT_EQ(engine.scene().objectCount(), 0u);
    EXPECT_EQ(log.back(), "c:destroy");
}

TEST_F(SceneGraph, TemplatesBuildFreshTreesThatWakeWhenComplete) {
    struct SeesSibling : Component {
        bool sawMarker = false;
        void awake() override { sawMarker = gameObject().findChild("Part") != nullptr; }
    };
    Prefab prefab{"Cart", [](GameObject& root) {
                      // This component is added before Part exists. If awake ran inside
                      // addComponent here, as it does on a live object, sawMarker would stay
                      // false; it has to wait until the whole tree is built.
                      root.addComponent<SeesSibling>();
                      GameObject::create("Part", &root.transform())->addComponent<Marker>();
                  }};
    GameObject* a = instantiate(prefab, Vec3(5, 1, 0), rotationZ(0));
    GameObject* b = instantiate(prefab);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Cart");
    EXPECT_TRUE(a->getComponent<SeesSibling>()->sawMarker);
    EXPECT_FLOAT_EQ(a->transform().position().x, 5);
    // The builder runs anew for each instance, so the two share no children.
    EXPECT_NE(a->findChild("Part"), b->findChild("Part"));
}

TEST_F(SceneGraph, SceneChangesKeepPersistentObjects) {
    int builtMenu = 0, builtGame = 0, stagesRun = 0;
    engine.scenes().registerScene("menu", [&] {
        ++builtMenu;
        GameObject::create("MenuThing");
    });
    engine.scenes().registerScene("gameplay",
                                  SceneDefinition{{[&] { ++stagesRun; }, [&] { ++stagesRun; }, [&] { ++stagesRun; }}, [&] {
                                                      ++builtGame;
                                                      GameObject::create("Level");
                                                  }});
    ASSERT_TRUE(engine.scenes().loadScene("menu"));
    GameObject* keeper = GameObject::create("Keeper");
    // Without this the object would go with the menu scene when the next one is loaded.
    keeper->setPersistent(true);
    auto load = engine.scenes().loadSceneAsync("gameplay");
    ASSERT_TRUE(load);
    std::vector<float> progress;
    while (!load->isDone()) {
        driver.step();
        progress.push_back(load->progress());
        // The load moves on only as frames are stepped; this bound ends the loop if it never
        // finishes.
        ASSERT_LT(progress.size(), 20u);
    }
    EXPECT_EQ(stagesRun, 3);
    EXPECT_EQ(builtGame, 1);
    // Progress may stand still between frames but must not fall.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(GameObject::find("MenuThing"), nullptr);
    EXPECT_NE(GameObject::find("Keeper"), nullptr);
    EXPECT_NE(GameObject::find("Level"), nullptr);
    EXPECT_EQ(engine.scenes().activeScene(), "gameplay");
    // A name that was not registered is refused with false.
    EXPECT_FALSE(engine.scenes().loadScene("nowhere"));
}

TEST_F(SceneGraph, SceneChangeAskedDuringAFrameWaitsForItsEnd) {
    struct Loader : Component {
        // Changing scenes at once would destroy the component whose update is running, so the
        // request is kept until the frame is over.
        void update() override { Engine::current().scenes().loadScene("two"); }
    };
    engine.scenes().registerScene("one", [] { GameObject::create("A")->addComponent<Loader>(); });
    engine.scenes().registerScene("two", [] { GameObject::create("B"); });
    engine.scenes().loadScene("one");
    // One frame is enough for A to update, ask for the change and be replaced by B.
    driver.step();
    EXPECT_EQ(GameObject::find("A"), nullptr);
    EXPECT_NE(GameObject::find("B"), nullptr);
}
