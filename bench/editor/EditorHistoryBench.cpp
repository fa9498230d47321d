// The editor's undo history: 1,000 steps (moves, resizes, adds and deletes of a level of 500
// objects) undone and redone, all 1,000 of each.
#include "editor/CommandHandle.h"
#include "editor/EditorLevel.h"

#include <benchmark/benchmark.h>

namespace {

// Fills a level with a grid of objects, applies 1,000 edits and additions to it while recording
// each in a history, then times walking that history back to its start and forward again. Only the
// walking is timed; the level and history are built once per run.
EditorLevel benchLevel(int objects) {
    std::vector<EditorObjectTemplate> kinds(3);
    for (int i = 0; i < 3; ++i) {
        kinds[size_t(i)].id = i;
        kinds[size_t(i)].propType = i == 0 ? PropType::GROUND : i == 1 ? PropType::SAW : PropType::TNT;
    }
    EditorObjectTemplate doll;
    doll.id = -1;
    doll.propType = PropType::DOLL;
    EditorLevel level(kinds, doll);
    level.load(EditorMap("Bench"));
    // Rows of 25, six units apart: object 27 is kind 0 at (12, 6).
    for (int i = 0; i < objects; ++i) level.create(level.newObject(i % 3, {float(i % 25) * 6, float(i / 25) * 6}));
    return level;
}

void BM_UndoRedo1000(benchmark::State& state) {
    EditorLevel level = benchLevel(500);
    CommandHandle history;
    for (int i = 0; i < 1000; ++i) {
        // Stays within 1 to 500, stepping by 7 and wrapping: i = 72 gives 504 % 500 + 1 = 5.
        const size_t slot = 1 + size_t(i * 7) % 500;
        if (i % 10 == 9) {
            history.AddCommand({{level.create(level.newObject(i % 3, {0, 0}))}, "Add"});
            continue;
        }
        EditorObjectParameter p = level.at(slot).param;
        p.pos.X += 1;
        p.scale.X *= 1.01f;
        history.AddCommand({{level.setParam(slot, p)}, "Edit"});
    }
    for (auto _ : state) {
        // Each loop runs until the history reports nothing left, so every iteration starts with
        // all steps applied again.
        while (history.ClickUndo(level)) {}
        while (history.ClickRedo(level)) {}
        benchmark::DoNotOptimize(level.version());
    }
    state.SetLabel("1000 undos and 1000 redos");
}
BENCHMARK(BM_UndoRedo1000)->Unit(benchmark::kMillisecond);

} // namespace
