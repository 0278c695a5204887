// floatPic of a whole 640 x 480 picture in 8 x 8 blocks, headless in the 640
// x 480 mode with the picture made as the beam goes, on each modelled bus
// (0 isa, 1 local, 2 instant). emulated_ms is the PC's time the dissolve
// takes, frames the frames presented meanwhile; vs_pairs is its host time
// against 4,800 movePic + putimage pairs of the same blocks in raster order,
// timed in the same run just before (they draw the complement, so that the
// dissolve changes every pixel).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bgi.h"
#include "bios/power_on.h"
#include "dos.h"
#include "frontends/headless/headless.h"
#include "grlibpcx.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "runtime/console.h"
#include "trace/trace.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int16_t width = 640, height = 480, block = 8;

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void headlessMode12(pc::BusModel bus) {
    pc::resetMachine({bus, pc::ScanOutMode::beam});
    pc::console().echoToHost = false;
    pc::frontEnd() = std::make_unique<pc::HeadlessFrontEnd>(pc::HeadlessOptions{});
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
}

// A whole-screen picture buffer of varied bytes, or its complement.
std::vector<uint8_t> picture(bool complement) {
    std::vector<uint8_t> b(4 + 4 * 80 * static_cast<size_t>(height) + 8);
    for (size_t i = 4; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>((i * 37 ^ i >> 7) ^ (complement ? 0xFF : 0));
    b[0] = (width - 1) & 0xFF, b[1] = (width - 1) >> 8, b[2] = (height - 1) & 0xFF,
    b[3] = (height - 1) >> 8;
    return b;
}

void pairs(const uint8_t* buf, uint8_t* blockBuf) {
    for (int16_t y = 0; y < height; y += block)
        for (int16_t x = 0; x < width; x += block) {
            grlibpcx::movePic(buf, blockBuf, grlibpcx::rasterCopy, 0, 0, x, y, block, block);
            bgi::putimage(x, y, blockBuf, bgi::COPY_PUT);
        }
}

void dissolve(benchmark::State& state) {
    headlessMode12(static_cast<pc::BusModel>(state.range(0)));
    const std::vector<uint8_t> shown = picture(false), other = picture(true);
    uint8_t* blockBuf = grlibpcx::memoPic(block, block);
    const pc::Trace& m = pc::trace();
    double pairSeconds = 0, alone = 0;
    uint64_t emulatedNs = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto t0 = Clock::now();
        pairs(other.data(), blockBuf);
        pairSeconds += secondsOf(Clock::now() - t0);
        const uint64_t ns = pc::now(), presented = m.framesPresented;
        state.ResumeTiming();
        const auto t1 = Clock::now();
        if (grlibpcx::floatPic(shown.data(), 0, 0, block, block) != grlibpcx::dissolveDone)
            std::abort();
        alone += secondsOf(Clock::now() - t1);
        emulatedNs += pc::now() - ns;
        frames += m.framesPresented - presented;
    }
    dos::farfree(blockBuf);
    const auto n = static_cast<double>(state.iterations());
    state.counters["emulated_ms"] = static_cast<double>(emulatedNs) / 1e6 / n;
    state.counters["frames"] = static_cast<double>(frames) / n;
    state.counters["vs_pairs"] = alone / pairSeconds;
}

BENCHMARK(dissolve)->ArgName("bus")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
