// shiftWin of a 640 x 400 window down by one line, headless in the 640 x 480
// mode with the picture made as the beam goes, on each modelled bus (0 isa,
// 1 local, 2 instant): host time per call, and emulated_ms, the PC's time.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bios/power_on.h"
#include "dos.h"
#include "frontends/headless/headless.h"
#include "grlibpcx.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "runtime/console.h"

namespace {

void shiftDown(benchmark::State& state) {
    pc::resetMachine({static_cast<pc::BusModel>(state.range(0)), pc::ScanOutMode::beam});
    pc::console().echoToHost = false;
    pc::frontEnd() = std::make_unique<pc::HeadlessFrontEnd>(pc::HeadlessOptions{});
    dos::int86(0x10, 0x0012);
    for (uint32_t offset = 0; offset < 80 * 480; ++offset)
        dos::pokeb(0xA000, static_cast<uint16_t>(offset),
                   static_cast<uint8_t>(offset * 37 ^ offset >> 7));
    const uint64_t before = pc::now();
    for (auto _ : state) grlibpcx::shiftWin(0, 0, 640, 400, 0, 1);
    state.counters["emulated_ms"] =
        static_cast<double>(pc::now() - before) / 1e6 / static_cast<double>(state.iterations());
}

BENCHMARK(shiftDown)->ArgName("bus")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
