// A whole 640 x 480 picture onto the emulated screen, from memory of its
// length: writePCXMem straight through the span writer, beside getPCXMem
// into a picture buffer followed by putimage of that buffer. vs_buffer_and_putimage is the ratio to
// the pair, timed in the same run just before.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench_picture.h"
#include "bgi.h"
#include "bios/power_on.h"
#include "dos.h"
#include "grlibpcx.h"
#include "machine/machine.h"
#include "runtime/console.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> file;

uint32_t size() { return static_cast<uint32_t>(file.size()); }

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// getPCX of the whole picture into buf, then putimage of it at (xS, 0).
void throughBuffer(uint8_t* buf, int16_t xS) {
    uint8_t colours[48];
    grlibpcx::headerPCXMem(file.data(), size(), &grlibpcx::ph, colours);
    grlibpcx::getPCXMem(file.data(), size(), grlibpcx::ph, buf, 0, 0, -1, -1);
    bgi::putimage(xS, 0, buf, bgi::COPY_PUT);
}

void straight(int16_t xS) {
    uint8_t colours[48];
    grlibpcx::headerPCXMem(file.data(), size(), &grlibpcx::ph, colours);
    if (grlibpcx::writePCXMem(file.data(), size(), grlibpcx::ph, xS, 0, 0, 0, -1, -1) !=
        grlibpcx::pcxDone)
        std::abort();
}

// state.range(0): the screen column, so that 3 shifts every line right.
void writePcx(benchmark::State& state) {
    const auto xS = static_cast<int16_t>(state.range(0));
    uint8_t* buf = grlibpcx::memoPic(640, 480);
    double pair = 0, alone = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto t0 = Clock::now();
        throughBuffer(buf, xS);
        pair += secondsOf(Clock::now() - t0);
        state.ResumeTiming();
        const auto t1 = Clock::now();
        straight(xS);
        alone += secondsOf(Clock::now() - t1);
    }
    dos::farfree(buf);
    state.counters["vs_buffer_and_putimage"] = alone / pair;
    state.counters["buffer_and_putimage_ms"] = 1e3 * pair / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(writePcx)->Name("writePCX/whole640x480")->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    pc::resetMachine();
    pc::console().echoToHost = false;
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    file = benchpicture::makePicture(640, 480);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
