// moveMouse of a 16 x 16 cursor on the emulated PC in the 640 x 480 mode:
// small moves (the joint redraw: one screen read, one screen write) and long
// jumps (the separate redraw), per move, with the pointer going to and fro.
// emulated_us is the emulated time each move costs the program.
#include <benchmark/benchmark.h>

#include <vector>

#include "bgi.h"
#include "bios/power_on.h"
#include "grlibpcx.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "pcx_encoder/pcx_encoder.h"
#include "runtime/console.h"

namespace {

void cursorOnTheScreen(std::vector<uint8_t>& picture) {
    pc::resetMachine();
    pc::console().echoToHost = false;
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    // An AND half of colour 0 and an OR half of colour 15: a white square.
    std::vector<uint8_t> pixels(32 * 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x) pixels[y * 32 + x] = 15;
    picture = pcxencoder::encodePicture(pixels, {32, 16});
    grlibpcx::shapeMouseMem(picture.data(), static_cast<uint32_t>(picture.size()), 0, 0);
    grlibpcx::moveMouse(100, 100, 0);
    grlibpcx::showMouse();
}

void moves(benchmark::State& state, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    std::vector<uint8_t> picture;
    cursorOnTheScreen(picture);
    const uint64_t before = pc::now();
    bool there = false;
    for (auto _ : state) {
        there = !there;
        grlibpcx::moveMouse(there ? x2 : x1, there ? y2 : y1, 0);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["emulated_us"] = benchmark::Counter(
        static_cast<double>(pc::now() - before) / 1e3 / static_cast<double>(state.iterations()));
}

BENCHMARK_CAPTURE(moves, joint, 100, 100, 105, 103);
BENCHMARK_CAPTURE(moves, separate, 100, 100, 400, 300);

}  // namespace

BENCHMARK_MAIN();
