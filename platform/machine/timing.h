// Display timing over emulated time. Time is emulated nanoseconds since the
// program's start; the timing the registers give is taken by the CRT
// controller's frames from one frame's start on (a timeline), so each frame
// keeps the timing it began with. Within a timeline, dot d (counted from its
// first frame's start) begins in nanosecond startNs + floor(d * 10^9 /
// dot clock), and beamAt(ns) is the last dot begun by nanosecond ns.
#pragma once

#include <cstdint>

#include "vga/display_timing.h"

namespace pc {

// The 640 x 480 mode's timing (mode12Timing): 800 dots a line, 525 lines a
// frame, the vertical retrace on lines 490-491.
inline constexpr uint32_t dotsPerLine = 800;
inline constexpr uint32_t visibleDots = 640;
inline constexpr uint32_t linesPerFrame = 525;
inline constexpr uint32_t visibleLines = 480;
inline constexpr uint32_t verticalRetraceStartLine = 490;
inline constexpr uint32_t verticalRetraceEndLine = 492;

struct Timeline {
    uint64_t firstFrame = 0;  // the frame whose start began it
    uint64_t startNs = 0;     // that frame's line 0, dot 0
    DisplayTiming timing = mode12Timing();
    uint64_t dotNs = 40'000, dotNsDivisor = 1'007;  // a dot lasts dotNs / dotNsDivisor ns
};

// The timeline of `timing` from frame `firstFrame`, which starts at `startNs`.
Timeline timelineFrom(uint64_t firstFrame, uint64_t startNs, const DisplayTiming& timing);

struct BeamPosition {
    uint64_t frame;
    uint32_t line;  // 0 to linesPerFrame - 1
    uint32_t dot;   // 0 to dotsPerLine - 1
};

// For times and frames of the timeline (ns >= startNs, frame >= firstFrame).
BeamPosition beamAt(const Timeline& t, uint64_t ns);
uint64_t frameStart(const Timeline& t, uint64_t frame);                // ns of line 0, dot 0
uint64_t lineStart(const Timeline& t, uint64_t frame, uint32_t line);  // ns of the line's dot 0

// Bits 0 and 3 of Input Status 1 at that instant, when `displayEnd` is the
// last line the CRT controller displays (its Vertical Display End, which it
// compares as the beam goes).
uint8_t inputStatus1At(const Timeline& t, uint64_t ns, uint32_t displayEnd);

// The status at `ns` and the first instant after it at which inputStatus1At
// reads otherwise: the end of the line's display, the next line, or a
// vertical edge.
struct StatusSpan {
    uint8_t status;
    uint64_t untilNs;
};
StatusSpan inputStatus1Span(const Timeline& t, uint64_t ns, uint32_t displayEnd);

}  // namespace pc
