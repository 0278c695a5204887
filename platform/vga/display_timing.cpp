// The display timing from the registers: the horizontal counts in character
// clocks of 8 or 9 dots, the vertical counts in lines, 10 bits each with
// their high bits in the Overflow register (CR 7).
#include "vga/display_timing.h"

#include <algorithm>

namespace pc {

namespace {

constexpr uint8_t clockSelect = 0x0C;         // Misc Output bits 2-3
constexpr uint8_t eightDotCharacters = 0x01;  // SR 1 bit 0
constexpr uint8_t halfDotClock = 0x08;        // SR 1 bit 3

uint32_t bit(uint8_t reg, int from, int to) { return (reg >> from & 1u) << to; }

uint32_t verticalTotal(const Crtc& c) {
    return c.verticalTotal | bit(c.overflow, 0, 8) | bit(c.overflow, 5, 9);
}

uint32_t retraceStart(const Crtc& c) {
    return c.verticalRetraceStart | bit(c.overflow, 2, 8) | bit(c.overflow, 7, 9);
}

}  // namespace

DisplayTiming displayTiming(const Vga& vga) {
    const Crtc& c = vga.crtc;
    DisplayTiming t{};
    const uint8_t clock = (vga.miscOutput & clockSelect) >> 2;
    const bool knownClock = clock <= 1;
    t.dotClockHz = clock == 1 ? clock28MHz : clock25MHz;
    if (vga.sequencer.clockingMode & halfDotClock) t.dotClockHz /= 2;
    t.dotsPerCharacter = vga.sequencer.clockingMode & eightDotCharacters ? 8 : 9;
    t.dotsPerLine = (c.horizontalTotal + 5u) * t.dotsPerCharacter;
    t.displayedDots = std::min((c.horizontalDisplayEnd + 1u) * t.dotsPerCharacter, t.dotsPerLine);
    t.linesPerFrame = verticalTotal(c) + 2;
    t.displayedLines = std::min(vgaVerticalDisplayEnd(vga) + 1u, t.linesPerFrame);
    const uint32_t start = retraceStart(c);
    const bool retraces = start < t.linesPerFrame;
    t.retraceStartLine = retraces ? start : t.linesPerFrame - 1;
    const uint32_t pulse = ((c.verticalRetraceEnd - t.retraceStartLine - 1) & 0x0F) + 1;
    t.retraceEndLine = std::min(t.retraceStartLine + pulse, t.linesPerFrame);
    t.doubleScan = (c.maximumScanLine & Crtc::doubleScan) != 0;
    const double lineHz = lineRateHz(t), frameHz = frameRateHz(t);
    t.monitorSyncs = knownClock && retraces && lineHz >= lowestLineHz && lineHz <= highestLineHz &&
                     frameHz >= lowestFrameHz && frameHz <= highestFrameHz;
    if (t.monitorSyncs) {
        t.pictureWidth = static_cast<int>(t.displayedDots);
        t.pictureHeight =
            static_cast<int>(t.doubleScan ? (t.displayedLines + 1) / 2 : t.displayedLines);
    } else {
        t.pictureWidth = unsyncedWidth;
        t.pictureHeight = unsyncedHeight;
    }
    return t;
}

DisplayTiming mode12Timing() {
    return {clock25MHz, 8, 800, 640, 525, 480, 490, 492, false, true, 640, 480};
}

double lineRateHz(const DisplayTiming& t) { return double(t.dotClockHz) / t.dotsPerLine; }

double frameRateHz(const DisplayTiming& t) { return lineRateHz(t) / t.linesPerFrame; }

}  // namespace pc
