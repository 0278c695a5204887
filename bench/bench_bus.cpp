// The host's cost of one emulated access on the bus, headless, in the 640 x
// 480 mode: display-memory writes and reads sweeping the screen (every write
// changes a byte, so the picture is made again as time passes) or display
// memory below it (the access alone), the latched read-then-write of a
// driver's putimage, and port writes and status reads.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bios/power_on.h"
#include "dos.h"
#include "frontends/headless/headless.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "runtime/console.h"
#include "vga/memory_map.h"
#include "vga/vga.h"

namespace {

constexpr uint32_t screenBytes = 80 * 480;
constexpr uint32_t offScreenBytes = pc::planeSize - screenBytes;

void headlessMode12() {
    pc::resetMachine();
    pc::console().echoToHost = false;
    pc::frontEnd() = std::make_unique<pc::HeadlessFrontEnd>(pc::HeadlessOptions{});
    dos::int86(0x10, 0x0012);
}

// Writes sweeping `bytes` of display memory from `first`.
void sweepWrites(benchmark::State& state, uint32_t first, uint32_t bytes) {
    headlessMode12();
    uint32_t offset = 0;
    uint8_t value = 0x55;
    for (auto _ : state) {
        pc::memoryWrite(pc::displaySegment, static_cast<uint16_t>(first + offset), value);
        if (++offset == bytes) offset = 0, value = static_cast<uint8_t>(~value);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DisplayWrite(benchmark::State& state) { sweepWrites(state, 0, screenBytes); }
BENCHMARK(BM_DisplayWrite);

void BM_DisplayWriteOffScreen(benchmark::State& state) {
    sweepWrites(state, screenBytes, offScreenBytes);
}
BENCHMARK(BM_DisplayWriteOffScreen);

void BM_DisplayRead(benchmark::State& state) {
    headlessMode12();
    uint32_t offset = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pc::memoryRead(pc::displaySegment, static_cast<uint16_t>(offset)));
        if (++offset == screenBytes) offset = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DisplayRead);

// Two accesses an iteration: the read loads the latches, the write goes through them.
void BM_DisplayReadThenWrite(benchmark::State& state) {
    headlessMode12();
    uint32_t offset = 0;
    uint8_t value = 0x0F;
    for (auto _ : state) {
        const auto at = static_cast<uint16_t>(offset);
        benchmark::DoNotOptimize(pc::memoryRead(pc::displaySegment, at));
        pc::memoryWrite(pc::displaySegment, at, value);
        if (++offset == screenBytes) offset = 0, value = static_cast<uint8_t>(~value);
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_DisplayReadThenWrite);

// The Bit Mask (GC 8) written with the value it has: nothing changes on the screen.
void BM_PortWrite(benchmark::State& state) {
    headlessMode12();
    pc::portOut(pc::graphicsIndexPort, pc::gc::bitMask);
    for (auto _ : state) pc::portOut(pc::graphicsDataPort, 0xFF);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PortWrite);

void BM_StatusRead(benchmark::State& state) {
    headlessMode12();
    for (auto _ : state) benchmark::DoNotOptimize(pc::portIn(pc::inputStatus1Port));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StatusRead);

}  // namespace

BENCHMARK_MAIN();
