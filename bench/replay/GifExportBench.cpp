// Writing a replay's export: five seconds at 25 frames a second, 640 × 360, each frame a real
// gameplay frame (Double Stairs with its sky, hills, trees, doll and HUD) drawn by the software
// renderer, given its own palette and compressed; the file is flushed and renamed as the game
// does. The drawing of the frames is measured apart, as what stepping the replay adds.
#include "platform/render/ScreenshotAndBlur.h"
#include "replay/AnimatedGifWriter.h"
#include "support/BenchScene.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr int kFrames = 125;

wd::Picture gameplayFrame() {
    static wd::Picture frame = [] {
        wdbench::BenchScene scene;
        scene.open(scenes::kGameplay, 240);
        return ScreenshotAndBlur::GetScreenshot(*wd::Camera::main(), 640, 360);
    }();
    return frame;
}

void BM_ExportFiveSecondsAt640(benchmark::State& state) {
    wd::Picture frame = gameplayFrame();
    wdtest::TempDir dir;
    std::string path = dir.file("export.gif");
    for (auto _ : state) {
        std::string error;
        if (!AnimatedGifWriter::write(
                path, kFrames, [&](int) { return frame; }, 0.04, {}, &error))
            state.SkipWithError(error.c_str());
    }
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    state.counters["colours_in_frame"] = double(frame.distinctColors());
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_ExportFiveSecondsAt640)->Unit(benchmark::kMillisecond);

void BM_DrawGameplayFrameAt640(benchmark::State& state) {
    wdbench::BenchScene scene;
    scene.open(scenes::kGameplay, 240);
    for (auto _ : state) benchmark::DoNotOptimize(ScreenshotAndBlur::GetScreenshot(*wd::Camera::main(), 640, 360));
}
BENCHMARK(BM_DrawGameplayFrameAt640)->Unit(benchmark::kMillisecond);

} // namespace
