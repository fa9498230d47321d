// The menu shop on the real menu scene, software renderer at 1280 × 720, every catalogue item:
// - the first opening: every category's tiles built, every picture captured from its item;
// - opening it again in the same menu (tiles kept) and in a new menu (pictures kept, tiles rebuilt);
// - a frame while the vehicles scroll, against a still frame of the same shop, drawn and not.
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "shop/ItemPictures.h"
#include "support/BenchScene.h"
#include "ui/ScreenStack.h"
#include "ui/MenuShopUI.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct ShopScene : wdbench::BenchScene {
    ShopScene() { openMenu(10); }
    static MenuShopUI& shop() { return *ScreenStack::gInstance()->panelAs<MenuShopUI>(ShopScreen::kPanel); }
    // Every category shown once: what a player who looks through the whole shop makes it build.
    static void openEveryCategory() {
        for (SHOP_TYPE kind : {SHOP_TYPE::DOLL, SHOP_TYPE::VEHICLE, SHOP_TYPE::KIT, SHOP_TYPE::PROP}) shop().ShowCategory(kind);
    }
};

void BM_ShopOpenFirstTime(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<ShopScene>();
        ItemPictures::clear();
        state.ResumeTiming();
        ShopScene::openEveryCategory();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShopOpenFirstTime)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ShopOpenAgain(benchmark::State& state) {
    ShopScene scene;
    ShopScene::openEveryCategory();
    for (auto _ : state) ShopScene::openEveryCategory();
}
BENCHMARK(BM_ShopOpenAgain)->Unit(benchmark::kMillisecond);

void BM_ShopOpenInANewMenu(benchmark::State& state) {
    {
        ShopScene warm;
        ShopScene::openEveryCategory();
    } // pictures kept for the process
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<ShopScene>();
        state.ResumeTiming();
        ShopScene::openEveryCategory();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShopOpenInANewMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

// First arg 1: the vehicles scroll a little every frame; 0: the same shop standing still.
// Second arg 1: the software renderer draws each frame; 0: the engine's own work only.
void BM_ShopFrame(benchmark::State& state) {
    ShopScene scene;
    wd::Renderer* renderer = scene.engine->findSystem<wd::Renderer>();
    if (renderer) renderer->enabled = state.range(1) == 1;
    ScreenStack::gInstance()->open(std::make_unique<ShopScreen>());
    scene.driver->step(30);
    ShopScene::shop().ShowCategory(SHOP_TYPE::VEHICLE);
    wd::Transform& content = ShopScene::shop().scrollView->content()->transform();
    float step = 3;
    for (auto _ : state) {
        if (state.range(0) == 1) {
            wd::Vec3 p = content.localPosition();
            if (p.y > 200 || p.y < 0) step = -step;
            p.y += step;
            content.setLocalPosition(p);
        }
        scene.driver->step(1);
    }
}
BENCHMARK(BM_ShopFrame)->Args({1, 1})->Args({0, 1})->Args({1, 0})->Args({0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
