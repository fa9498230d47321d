// wreckdoll-level-pictures: renders each built-in level from its overview camera into the picture
// its data names (430 × 322, as the level list shows it), with the look of a fresh profile.
//   wreckdoll-level-pictures [ASSETS]      (default: the game's assets folder)
#include "content/Catalogue.h"
#include "content/ContentPaths.h"
#include "content/GameplayScene.h"
#include "core/Level.h"
#include "core/CustomizeManager.h"
#include "core/GameFlowData.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/GradientBackground.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenshotAndBlur.h"
#include "platform/store/PreferenceStore.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

constexpr int kWidth = 430, kHeight = 322;

// Each call makes its own engine, boots the game in it and lets it go on return. The result is
// false when there is no offscreen target, when the picture is empty or when the save fails.
bool render(const content::Catalogue& catalogue, const std::shared_ptr<LevelTemplate>& level, const std::string& out) {
    wd::Engine engine;
    auto& renderer = engine.emplaceSystem<wd::Renderer>();
    if (!renderer.createOffscreen(kWidth, kHeight)) return false;
    wd::HeadlessDriver driver(engine, 1.0 / 60.0);
    content::bootGame(catalogue);
    GameFlowData* hub = GameFlowData::gInstance();
    // buildGameplayScene takes no arguments, so the level and the play mode have to be in the hub
    // before it runs.
    hub->levelPrefab = level;
    hub->currentPlayMode = PlayMode::Normal;
    wd::Time::setTimeScale(1);
    wd::GameObject* cameraObject = wd::GameObject::create("Main Camera");
    cameraObject->setTag("MainCamera");
    // The overview the game frames the placers with.
    cameraObject->transform().setPosition(wd::Vec3(level->mapViewCamPos.x, level->mapViewCamPos.y, -10));
    auto* camera = cameraObject->addComponent<wd::Camera>();
    camera->orthographicSize = level->mapViewCamSize * Level::kOverviewZoomOut;
    auto* sky = wd::GameObject::create("Background")->addComponent<wd::GradientBackground>();
    const BackgroundColor look = CustomizeManager::backgroundColor();
    sky->top = look.gradientTop;
    sky->bottom = look.gradientBot;
    content::buildGameplayScene();
    // Three frames of 1/60 s let the new scene run for 0.05 s before its picture is taken.
    driver.step(3);
    const wd::Picture picture = ScreenshotAndBlur::GetScreenshot(*camera, kWidth, kHeight);
    std::string error;
    // An empty picture skips savePng and leaves `error` empty, which is how the message below
    // tells "nothing rendered" from a failed save.
    if (picture.empty() || !picture.savePng(out, &error)) {
        std::cerr << "wreckdoll-level-pictures: " << out << ": " << (error.empty() ? "nothing rendered" : error) << "\n";
        return false;
    }
    std::cout << out << "\n";
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: wreckdoll-level-pictures [ASSETS]\n";
        return 2;
    }
    try {
        const std::string assets = argc == 2 ? argv[1] : content::assetsDir();
        wd::Log::setMinimumLevel(wd::LogLevel::Warning);
        const content::Catalogue catalogue = content::loadCatalogue(assets);
        // A throwaway profile: the pictures show the default look, whatever this machine's player chose.
        const std::string dir = (std::filesystem::temp_directory_path() / "wreckdoll-pictures-prefs.sqlite").string();
        // The name is the same on each run, so a file left by a run that broke off is removed
        // first; remove does nothing when there is none.
        std::filesystem::remove(dir);
        auto store = wd::PreferenceStore::open(dir);
        wd::PreferenceStore::setCurrent(store.get());
        // A level that fails is counted and the others are still rendered. One failure is enough
        // for exit code 1; wrong usage gives 2.
        int failed = 0;
        for (const auto& level : catalogue.levels) {
            if (level->picture.empty()) continue;
            // The picture name is relative to the assets folder, so an existing picture there is
            // replaced.
            const std::string out = assets + "/" + level->picture;
            std::filesystem::create_directories(std::filesystem::path(out).parent_path());
            if (!render(catalogue, level, out)) ++failed;
        }
        // The current store is a bare pointer and `store` owns the object, so the pointer is
        // cleared before the object goes.
        wd::PreferenceStore::setCurrent(nullptr);
        store.reset();
        std::filesystem::remove(dir);
        return failed ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "wreckdoll-level-pictures: " << e.what() << "\n";
        return 1;
    }
}
