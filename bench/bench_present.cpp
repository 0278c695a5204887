// The cost of showing frames: the clock passing a retrace with nothing
// changed, a whole picture scanned out and presented headless, and the
// window front end's part (the blit and the update of the changed
// rectangle, which needs an X display, e.g. Xvfb).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bios/power_on.h"
#include "dos.h"
#include "frontends/headless/headless.h"
#include "frontends/window/window.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine/timing.h"

namespace {

void graphicsMode() { dos::int86(0x10, 0x0012); }

void headlessMachine() {
    pc::resetMachine();
    pc::frontEnd() = std::make_unique<pc::HeadlessFrontEnd>(pc::HeadlessOptions{});
    graphicsMode();
}

// One microsecond of emulated time, about an I/O read's: mostly no retrace.
void BM_AdvanceIdle(benchmark::State& state) {
    headlessMachine();
    for (auto _ : state) pc::advance(1'000);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AdvanceIdle);

// A frame of emulated time with nothing changed on the screen.
void BM_FrameUnchanged(benchmark::State& state) {
    headlessMachine();
    for (auto _ : state) pc::advance(16'683'000);
}
BENCHMARK(BM_FrameUnchanged);

// A frame in which `range(0)` lines changed: scanned out and presented headless.
void BM_FrameChangedHeadless(benchmark::State& state) {
    headlessMachine();
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int y = 180; y < 180 + lines; ++y)
            dos::pokeb(0xA000, static_cast<uint16_t>(y * 80 + 35), 0x55);
        pc::advance(16'683'000);
    }
}
BENCHMARK(BM_FrameChangedHeadless)->Arg(61)->Arg(480);

// The window's part of presenting: `range(0)` changed lines at scale range(1),
// or, when range(2) is not 0, in a window resized to range(2) x range(3),
// where a picture that is no whole multiple is scaled and sent whole.
void BM_WindowPresent(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X display");
        return;
    }
    pc::resetMachine();
    auto window = pc::WindowFrontEnd::open("BENCH", static_cast<int>(state.range(1)));
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    if (state.range(2) != 0) {
        SDL_SetWindowSize(window->sdlWindow(), static_cast<int>(state.range(2)),
                          static_cast<int>(state.range(3)));
        window->pollInput();
    }
    graphicsMode();
    pc::Machine& m = pc::machine();
    pc::scanOut(m.vga, m.latch, m.screen);
    window->present({&pc::screen(), 0, 0, pc::screenHeight});
    window->pollInput();
    const int first = 180, last = 180 + static_cast<int>(state.range(0));
    for (auto _ : state) window->present({&pc::screen(), 0, first, last});
    window->finish();
}
BENCHMARK(BM_WindowPresent)
    ->Args({61, 1, 0, 0})
    ->Args({480, 1, 0, 0})
    ->Args({61, 2, 0, 0})
    ->Args({480, 2, 0, 0})
    ->Args({61, 1, 1000, 700});

}  // namespace

BENCHMARK_MAIN();
