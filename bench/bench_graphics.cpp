// The drawing calls against putimage of a prepared buffer holding the same
// pixels (getimage of the call's own result, over the rectangle it covers),
// in one run, headless with the picture made as the beam goes, on the isa
// and instant buses: a line across the screen (along a row, and
// corner to corner), a bar of the whole screen (solid and hatched), and a
// flood fill of the whole black screen. vs_putimage is the call's host time
// over putimage's; emulated_ms and putimage_emulated_ms the PC's time of each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bgi.h"
#include "bios/power_on.h"
#include "frontends/headless/headless.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "runtime/console.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Drawing {
    const char* name;
    std::function<void()> draw;
    int16_t left, top, right, bottom;  // what it covers
};

const Drawing drawings[] = {
    {"line/alongARow", [] { bgi::line(0, 240, 639, 240); }, 0, 240, 639, 240},
    {"line/cornerToCorner", [] { bgi::line(0, 0, 639, 479); }, 0, 0, 639, 479},
    {"bar/wholeScreenSolid", [] { bgi::bar(0, 0, 639, 479); }, 0, 0, 639, 479},
    {"bar/wholeScreenHatched",
     [] {
         bgi::setfillstyle(bgi::HATCH_FILL, 9);
         bgi::bar(0, 0, 639, 479);
     },
     0, 0, 639, 479},
    {"floodfill/wholeScreen", [] { bgi::floodfill(320, 240, 15); }, 0, 0, 639, 479},
};

void openGraphics(pc::BusModel bus) {
    pc::resetMachine({bus, pc::ScanOutMode::beam});
    pc::console().echoToHost = false;
    pc::frontEnd() = std::make_unique<pc::HeadlessFrontEnd>(pc::HeadlessOptions{});
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");
    bgi::setcolor(14);
    bgi::setfillstyle(bgi::SOLID_FILL, 9);
}

void drawingAgainstPutimage(benchmark::State& state, const Drawing& d, pc::BusModel bus) {
    openGraphics(bus);
    d.draw();
    std::vector<uint8_t> buffer(bgi::imagesize(d.left, d.top, d.right, d.bottom));
    bgi::getimage(d.left, d.top, d.right, d.bottom, buffer.data());
    double drawSeconds = 0, putSeconds = 0;
    uint64_t drawNs = 0, putNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bgi::cleardevice();
        uint64_t ns = pc::now();
        const auto t0 = Clock::now();
        bgi::putimage(d.left, d.top, buffer.data(), bgi::COPY_PUT);
        putSeconds += secondsOf(Clock::now() - t0);
        putNs += pc::now() - ns;
        bgi::cleardevice();
        ns = pc::now();
        state.ResumeTiming();
        const auto t1 = Clock::now();
        d.draw();
        drawSeconds += secondsOf(Clock::now() - t1);
        drawNs += pc::now() - ns;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["vs_putimage"] = drawSeconds / putSeconds;
    state.counters["emulated_ms"] = static_cast<double>(drawNs) / 1e6 / n;
    state.counters["putimage_emulated_ms"] = static_cast<double>(putNs) / 1e6 / n;
}

}  // namespace

int main(int argc, char** argv) {
    const struct {
        const char* name;
        pc::BusModel bus;
    } buses[] = {{"isa", pc::BusModel::isa}, {"instant", pc::BusModel::instant}};
    for (const Drawing& d : drawings)
        for (const auto& b : buses)
            benchmark::RegisterBenchmark((std::string(d.name) + "/" + b.name).c_str(),
                                         drawingAgainstPutimage, d, b.bus)
                ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
