// The level editor on its real scene, software renderer at 1280 × 720 but not drawing (the engine's
// and the editor's own work): a frame of a level of 500 objects of every kind while one of them is
// dragged by the mouse (the views, the overlap check, the frames and handles follow it each frame).
#include "content/EditorPropPrefabs.h"
#include "editor/EditorModeData.h"
#include "platform/base/DataFolder.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "support/BenchScene.h"
#include "camera/CameraScrollAndZoom.h"
#include "ui/EditorModeController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

struct EditorBenchScene : wdbench::BenchScene {
    explicit EditorBenchScene(int objects) {
        const std::string data = dir.file("data");
        std::filesystem::create_directories(data);
        wd::DataFolder::set(data);
        openMenu(2);
        auto map = std::make_shared<EditorMap>("Bench");
        const auto& templates = content::editorPropPrefabs();
        for (int i = 0; i < objects; ++i) {
            const EditorObjectTemplate& t = templates[size_t(i) % templates.size()];
            EditorObjectParameter p;
            p.id = t.id;
            p.objectName = toString(t.propType);
            p.pos = {float(i % 25) * 12.0f - 150, float(i / 25) * 12.0f - 120};
            p.scale = p.baseScale = t.baseScale;
            p.speed = t.hasSpeed() ? t.defaultSpeed : EditorObjectParameter::kNoSpeed;
            map->param.emplace_back(p);
        }
        EditorModeData::Instance()->currentEditorMap = map;
        engine->scenes().loadScene(scenes::kEditor);
        driver->step(2);
    }
    ~EditorBenchScene() { wd::DataFolder::set(""); }
};

void BM_EditorFrameDragging(benchmark::State& state) {
    EditorBenchScene scene(int(state.range(0)));
    EditorModeController* editor = EditorModeController::instance();
    editor->scroll()->SetZoom(60);
    editor->scroll()->MoveTo({0, 0});
    scene.driver->step(1);
    scene.renderer->enabled = false;
    wd::InputSystem* input = scene.engine->findSystem<wd::InputSystem>();
    const wd::Vec2 at = editor->level().at(1).param.pos.toVector();
    auto screen = [&](wd::Vec2 world) {
        const wd::Vec3 s = editor->scroll()->camera()->worldToScreenPoint({world, 0});
        return wd::Vec2(s.x, s.y);
    };
    input->moveMouse(screen(at));
    scene.driver->step(1);
    input->pressMouse();
    scene.driver->step(1);
    int frame = 0;
    for (auto _ : state) {
        // Round and round, so the object meets and leaves its neighbours.
        const float a = float(frame++) * 0.05f;
        input->moveMouse(screen(at + wd::Vec2(std::cos(a), std::sin(a)) * 14.0f));
        scene.driver->step(1);
    }
    const bool moved = !(editor->level().at(1).param.pos.toVector() == at);
    input->releaseMouse();
    scene.driver->step(1);
    if (!moved) state.SkipWithError("the object did not follow the mouse");
    state.counters["overlapping"] =
        double(std::count(editor->level().colliding().begin(), editor->level().colliding().end(), true));
    state.SetLabel(std::to_string(editor->level().size() - 1) + " objects, one dragged");
}
BENCHMARK(BM_EditorFrameDragging)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
