#include "MenuFixture.h"

#include "common/Hook.h"
#include "core/ISceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "ui/LoadUIAsync.h"
#include "editor/EditorModeData.h"
#include "platform/base/DataFolder.h"
#include "platform/ui/UISprite.h"

#include <filesystem>
#include <vector>

using wdtest::MenuFixture;

namespace {

// A scene that takes three frames to prepare and records the game's time scale meanwhile.
struct SlowScene {
    std::vector<float> scales;
    bool built = false;
    void registerWith(wd::SceneManager& scenes) {
        wd::SceneDefinition d;
        for (int i = 0; i < 3; ++i) d.stages.push_back([this] { scales.push_back(wd::Time::timeScale()); });
        d.build = [this] { built = true; };
        scenes.registerScene("slow", std::move(d));
    }
};

} // namespace

TEST_F(MenuFixture, TheLoaderShowsItsBarAtATenthOfGameTimeAndASecondLoaderGoesAway) {
    SlowScene slow;
    slow.registerWith(engine->scenes());
    open(scenes::kMenu);
    LoadUIAsync* loader = LoadUIAsync::instance();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(Hook<ISceneLoader>::peek(), loader) << "GameController's exits go through it";
    bool done = false;
    loader->Load("slow", [&] { done = true; });
    loader->Load(scenes::kGameplay); // a second request while loading is dropped
    EXPECT_TRUE(loader->mask->activeSelf());

    // A second loader arriving (a scene that carries its own) destroys itself at once.
    wd::GameObject* copy = wd::GameObject::create("LoadUIAsync copy");
    copy->addComponent<LoadUIAsync>();
    frames->step(1);
    EXPECT_EQ(wd::GameObject::find("LoadUIAsync copy"), nullptr);
    EXPECT_EQ(LoadUIAsync::instance(), loader);

    frames->stepUntil([&] { return done; }, 30);
    ASSERT_TRUE(done) << "the first loader kept loading";
    EXPECT_TRUE(slow.built);
    EXPECT_EQ(active(), "slow");
    EXPECT_EQ(slow.scales, (std::vector<float>{0.1f, 0.1f, 0.1f}));
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 0.1f) << "until the new scene sets its own";
    EXPECT_FALSE(loader->mask->activeSelf());
    EXPECT_FLOAT_EQ(loader->sprProg->width(), LoadUIAsync::kBarWidth);

    // The menu sets its own time scale when it is built.
    loader->LoadMenu();
    frames->stepUntil([&] { return !loader->IsLoading(); }, 30);
    EXPECT_EQ(active(), scenes::kMenu);
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 1.0f);
}

TEST_F(MenuFixture, TheFirstSceneOpensTheMenuOnceItsLogoHasPlayed) {
    int menus = 0;
    engine->scenes().sceneLoaded.add([&](const std::string& name) { menus += name == scenes::kMenu; });
    engine->scenes().loadScene(scenes::kFirstScene);
    frames->advanceSeconds(0.3);
    EXPECT_EQ(active(), scenes::kFirstScene) << "the logo still plays";
    EXPECT_NE(LoadUIAsync::instance(), nullptr);
    frames->advanceSeconds(0.4);
    EXPECT_EQ(active(), scenes::kMenu);
    frames->advanceSeconds(3); // past the loader's own two seconds: no second menu
    EXPECT_EQ(menus, 1);
}

TEST_F(MenuFixture, ASceneOpenedDirectlyIsNotReplacedByTheMenu) {
    open(scenes::kGameplay);
    frames->advanceSeconds(3);
    EXPECT_EQ(active(), scenes::kGameplay);
}

// The editor's data is made at the first start: the demo levels are in the levels folder (and in
// the list) before the player ever opens the editor.
TEST_F(MenuFixture, TheFirstStartCopiesTheDemoLevelsIntoTheLevelsFolder) {
    const std::string data = dir.file("data");
    std::filesystem::create_directories(data);
    wd::DataFolder::set(data);
    open(scenes::kMenu);
    EditorModeData* editor = EditorModeData::Instance();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(data + "/CustomLevels/Demo Saw Run.lvl"));
    EXPECT_TRUE(std::filesystem::is_regular_file(data + "/CustomLevels/Demo Bounce Park.lvl"));
    EXPECT_EQ(editor->EditorMaps.size(), 2u);
    EXPECT_EQ(wd::Prefs::getInt("IsFirstTime_" + editor->appVersion, 1), 0);
    wd::DataFolder::set("");
}
