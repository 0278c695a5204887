// The display's timing as the CRT controller, the Sequencer and Miscellaneous
// Output set it, and the picture a VGA monitor makes of it: its size in the
// mode's own pixels, and whether the monitor syncs to it at all.
#pragma once

#include <cstdint>

#include "vga/vga.h"

namespace pc {

// Miscellaneous Output bits 2-3 select the dot clock: 0 the 25.175 MHz
// crystal, 1 the 28.322 MHz one; 2 and 3 an external clock this card lacks.
inline constexpr uint32_t clock25MHz = 25'175'000;
inline constexpr uint32_t clock28MHz = 28'322'000;

// What the monitor takes: line rates of a VGA monitor (31.47 kHz, give or
// take 5 %) and frame rates of 50 to 75 Hz. Outside them it shows nothing.
inline constexpr uint32_t lowestLineHz = 30'000, highestLineHz = 33'000;
inline constexpr uint32_t lowestFrameHz = 50, highestFrameHz = 75;

// The largest picture a timing the monitor takes can have: every dot of a
// line at the fastest clock and slowest line rate, every line of a frame at
// the fastest line rate and slowest frame rate.
inline constexpr int maxPictureWidth = clock28MHz / lowestLineHz + 1;
inline constexpr int maxPictureHeight = highestLineHz / lowestFrameHz + 1;

// The picture shown while the monitor does not sync: black, of the 640 x 480 mode's size.
inline constexpr int unsyncedWidth = 640, unsyncedHeight = 480;

struct DisplayTiming {
    uint32_t dotClockHz;        // dots a second: the clock, halved by SR 1 bit 3
    uint8_t dotsPerCharacter;   // 9, or 8 with SR 1 bit 0
    uint32_t dotsPerLine;       // Horizontal Total (CR 0) + 5 characters
    uint32_t displayedDots;     // Horizontal Display End (CR 1) + 1 characters, at most a line
    uint32_t linesPerFrame;     // Vertical Total (CR 6, CR 7 bits 0 and 5) + 2
    uint32_t displayedLines;    // Vertical Display End + 1, at most a frame
    uint32_t retraceStartLine;  // Vertical Retrace Start (CR 0x10, CR 7 bits 2 and 7)
    uint32_t retraceEndLine;    // the next line whose low 4 bits are CR 0x11's
    bool doubleScan;            // CR 9 bit 7: each row of the picture is two lines
    bool monitorSyncs;          // within the monitor's rates, with a vertical retrace
    int pictureWidth, pictureHeight;  // the mode's pixels; unsynced: 640 x 480 of black

    bool operator==(const DisplayTiming&) const = default;
};

// The timing the registers give as they stand. A retrace start at or past the
// vertical total is taken at the frame's last line (and the monitor, which
// then gets no vertical sync, does not sync).
DisplayTiming displayTiming(const Vga& vga);

// The timing of the 640 x 480 mode (mode 0x12): 800 x 525 dots at 25.175 MHz.
DisplayTiming mode12Timing();

double lineRateHz(const DisplayTiming& t);
double frameRateHz(const DisplayTiming& t);

}  // namespace pc
