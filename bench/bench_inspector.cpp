// The cost of the inspector open: the snapshot of a frame's end, the
// pictures of display memory, and the window's inspector drawn whole, on a
// screen of TIRLO's kind (mode 12h, a picture in every plane) with a
// frame's worth of port writes.
#include <benchmark/benchmark.h>

#include "bios/power_on.h"
#include "dos.h"
#include "frontends/inspector/inspector_view.h"
#include "inspect/memory_pictures.h"
#include "inspect/snapshot.h"
#include "machine/machine.h"
#include "trace/trace.h"

namespace {

constexpr int portWritesAFrame = 600;  // TIRLO's, a putimage's Bit Mask and Map Mask writes

pc::Snapshot frameSnapshot() {
    pc::resetMachine();
    dos::int86(0x10, 0x0012);
    for (size_t p = 0; p < 4; ++p)
        for (size_t i = 0; i < pc::planeSize; ++i)
            pc::vga().planes[p][i] = static_cast<uint8_t>(i * (p + 3) >> 5);
    pc::Snapshot s = pc::takeSnapshot(pc::machine(), {nullptr, true});
    for (int i = 0; i < portWritesAFrame; ++i)
        s.portWrites.push_back(
            {s.ns - 1000u * static_cast<uint64_t>(i), 0x3CF, static_cast<uint8_t>(i), false, 8, 0});
    return s;
}

void BM_Snapshot(benchmark::State& state) {
    frameSnapshot();
    for (auto _ : state) benchmark::DoNotOptimize(pc::takeSnapshot(pc::machine(), {nullptr, true}));
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMicrosecond);

// As the window shows them: colour at 1/2, the planes at 1/4.
void BM_ColourPicture(benchmark::State& state) {
    const pc::Snapshot s = frameSnapshot();
    for (auto _ : state) benchmark::DoNotOptimize(pc::colourPicture(s, 2));
}
BENCHMARK(BM_ColourPicture)->Unit(benchmark::kMicrosecond);

void BM_PlanePictures(benchmark::State& state) {
    const pc::Snapshot s = frameSnapshot();
    for (auto _ : state)
        for (int plane = 0; plane < 4; ++plane)
            benchmark::DoNotOptimize(pc::planePicture(s, plane, 4));
}
BENCHMARK(BM_PlanePictures)->Unit(benchmark::kMicrosecond);

void BM_DrawInspector(benchmark::State& state) {
    const pc::Snapshot s = frameSnapshot();
    pc::Picture canvas;
    pc::InspectorViewState view;
    for (auto _ : state) {
        pc::drawInspector(canvas, s, view);
        benchmark::DoNotOptimize(canvas.rgb.data());
    }
}
BENCHMARK(BM_DrawInspector)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
