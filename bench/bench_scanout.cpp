// Scan-out of a whole 640 x 480 frame, of the 61 lines a TIRLO frame
// changes, and of a whole 720 x 400 text frame, from display memory filled
// with a varied pattern.
#include <benchmark/benchmark.h>

#include <memory>

#include "vga/scanout.h"
#include "vga/vga.h"

namespace {

std::unique_ptr<pc::Vga> patternedVga() {
    auto vga = std::make_unique<pc::Vga>();
    pc::vgaReset(*vga);
    for (int p = 0; p < 4; ++p)
        for (uint32_t i = 0; i < pc::planeSize; ++i)
            vga->planes[p][i] = static_cast<uint8_t>(i * (2 * p + 3) ^ (i >> 5));
    for (int c = 0; c < 16; ++c) vga->attribute.palette[c] = static_cast<uint8_t>(c);
    vga->attribute.modeControl = 0x01;
    vga->attribute.colorPlaneEnable = 0x0F;
    vga->attribute.index = 0x20;
    // The 640 x 480 mode's timing: 25 MHz, 8-dot characters, 80 of 100 shown,
    // 525 lines, byte addressing.
    vga->miscOutput = 0xE3;
    vga->sequencer.clockingMode = 0x01;
    vga->crtc.horizontalTotal = 0x5F;
    vga->crtc.horizontalDisplayEnd = 0x4F;
    vga->crtc.verticalTotal = 0x0B;
    vga->crtc.verticalRetraceStart = 0xEA;
    vga->crtc.verticalRetraceEnd = 0x8C;
    vga->crtc.modeControl = 0xE3;
    vga->crtc.offset = 0x28;
    vga->crtc.overflow = 0x3E;  // the 480 lines of the mode, no split, each row once
    vga->crtc.maximumScanLine = 0x40;
    vga->crtc.verticalDisplayEnd = 0xDF;
    vga->crtc.lineCompare = 0xFF;
    for (int i = 0; i < 256; ++i)
        vga->dac.rgb[i] = {uint8_t(i & 63), uint8_t(i >> 2), uint8_t(~i & 63)};
    return vga;
}

void scanOutLines(benchmark::State& state, const pc::Vga& vga, const pc::DisplayLatch& latch,
                  int firstLine, int lastLine) {
    auto screen = std::make_unique<pc::Screen>();
    for (auto _ : state) {
        pc::scanOut(vga, latch, *screen, firstLine, lastLine);
        benchmark::DoNotOptimize(screen->rgb.data());
        benchmark::ClobberMemory();
    }
}

// Text mode 0x03's registers over the same memory: 720 x 400, 9-dot cells of
// characters and attributes, the glyphs from plane 2.
std::unique_ptr<pc::Vga> textVga() {
    auto vga = patternedVga();
    vga->miscOutput = 0x67;
    vga->sequencer.clockingMode = 0x00;
    vga->crtc.verticalTotal = 0xBF;
    vga->crtc.overflow = 0x1F;
    vga->crtc.maximumScanLine = 0x4F;
    vga->crtc.verticalRetraceStart = 0x9C;
    vga->crtc.verticalRetraceEnd = 0x8E;
    vga->crtc.verticalDisplayEnd = 0x8F;
    vga->crtc.modeControl = 0xA3;
    vga->crtc.cursorStart = 0x0D;
    vga->crtc.cursorEnd = 0x0E;
    vga->attribute.modeControl = 0x0C;
    return vga;
}

// A whole frame of each in one run: the text frame should cost at most 1.5
// times the graphics one.
void BM_ScanOutTextFrame(benchmark::State& state) {
    scanOutLines(state, *textVga(), {0x0123, 8}, 0, 400);
}

void BM_ScanOutFullFrame(benchmark::State& state) {
    scanOutLines(state, *patternedVga(), {0x0123, 3}, 0, pc::screenHeight);
}
void BM_ScanOutSpriteLines(benchmark::State& state) {
    scanOutLines(state, *patternedVga(), {0x0123, 3}, 180, 241);
}

}  // namespace

BENCHMARK(BM_ScanOutFullFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanOutSpriteLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanOutTextFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
