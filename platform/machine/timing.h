// Display timing of the 640 x 480 mode: 25.175 MHz dot clock, 800 dots a line,
// 525 lines a frame (59.94 Hz). Time is emulated nanoseconds since power-on;
// frame f begins with line 0 at frameStart(f). Dot d (counted from power-on)
// begins in nanosecond floor(d * 10^9 / 25,175,000), and beamAt(ns) is the
// last dot begun by nanosecond ns.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint64_t dotClockHz = 25'175'000;
inline constexpr uint32_t dotsPerLine = 800;
inline constexpr uint32_t visibleDots = 640;
inline constexpr uint32_t linesPerFrame = 525;
inline constexpr uint32_t visibleLines = 480;
inline constexpr uint32_t verticalRetraceStartLine = 490;  // sync pulse: lines 490-491
inline constexpr uint32_t verticalRetraceEndLine = 492;

struct BeamPosition {
    uint64_t frame;
    uint32_t line;  // 0-524
    uint32_t dot;   // 0-799
};

BeamPosition beamAt(uint64_t ns);
uint64_t frameStart(uint64_t frame);                // ns of line 0, dot 0
uint64_t lineStart(uint64_t frame, uint32_t line);  // ns of the line's dot 0

// Bits 0 and 3 of Input Status 1 at that instant, when `displayEnd` is the
// last line the CRT controller displays (its Vertical Display End).
uint8_t inputStatus1At(uint64_t ns, uint32_t displayEnd = visibleLines - 1);

// The status at `ns` and the first instant after it at which inputStatus1At
// reads otherwise: the end of the line's display (dot 640), the next line,
// or a vertical edge.
struct StatusSpan {
    uint8_t status;
    uint64_t untilNs;
};
StatusSpan inputStatus1Span(uint64_t ns, uint32_t displayEnd = visibleLines - 1);

}  // namespace pc
