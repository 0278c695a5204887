// Scan-out: what the monitor shows of display memory, in any mode the CRT
// controller sets: the planar graphics of mode 0x12, the text of mode 0x03.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vga/crt_counters.h"
#include "vga/display_timing.h"
#include "vga/memory_map.h"
#include "vga/vga.h"

namespace pc {

// The values the CRTC and Attribute Controller take once a frame: the start
// address at the start of vertical retrace, the pixel panning after it.
struct DisplayLatch {
    uint16_t startAddress = 0;
    uint8_t pixelPanning = 0;
};

// One picture as the monitor shows it: the DAC index and the 8-bit RGB of
// every pixel, row by row, in the mode's own pixels (640 x 480 in mode 0x12,
// 720 x 400 in text mode 3).
struct Screen {
    int width = screenWidth, height = screenHeight;
    std::vector<uint8_t> dacIndex = std::vector<uint8_t>(screenWidth * screenHeight);
    std::vector<uint32_t> rgb = std::vector<uint32_t>(screenWidth * screenHeight);  // 0x00RRGGBB
};

// A picture of the new size, all black (DAC index 0).
void resizeScreen(Screen& screen, int width, int height);

// The frame being drawn as the monitor took it at its start: the picture's
// size, how many scan lines make a row of it (2 double-scanned), whether the
// monitor syncs, and the frame's number, which the blink of text mode counts.
struct PictureFrame {
    int width = screenWidth, height = screenHeight;
    int linesPerRow = 1;
    bool syncs = true;
    uint64_t number = 0;
};
PictureFrame pictureFrame(const DisplayTiming& timing, uint64_t number);

// Text mode's blink, counted in frames: the cursor is shown for 16 frames and
// hidden for 16, blinking characters shown for 32 and hidden for 32.
bool cursorShown(uint64_t frame);
bool blinkingShown(uint64_t frame);

// What each colour number (0-15), and the border below the displayed lines,
// become on the screen as the registers stand. No display memory is shown
// while AR index bit 5 (palette address source) is 0: every colour is the
// overscan colour AR 0x11. With the screen disabled (SR 1 bit 5) everything
// is black with DAC index 0.
struct ColourTable {
    std::array<uint8_t, 16> dacIndex;
    std::array<uint32_t, 16> rgb;
    uint8_t borderDacIndex;
    uint32_t borderRgb;
};
ColourTable colourTable(const Vga& vga);

// DAC register -> 0x00RRGGBB, each 6-bit component widened as v << 2 | v >> 4.
std::array<uint32_t, 256> dacColours(const Vga& vga);

struct LineRange {
    int first, last;  // [first, last); empty when first >= last
};

// Scan out the rows of `frame` from the one the counters `from` stand at (the
// first line of a row) up to `lastRow`, into `screen` (of the frame's size),
// with colours as `colours` says, the registers as they stand. Each row shows
// the border below the Vertical Display End, else display memory from the
// row address on, shifted left by the panning (0 after the Line Compare when
// AR 0x10 bit 5 is set): in graphics mode (AR 0x10 bit 0) eight pixels a byte
// of the four planes, in text mode a character cell a character clock.
// Returns the rows whose pixels changed, from the first to the last of them.
LineRange scanOutLines(const Vga& vga, const DisplayLatch& latch, const ColourTable& colours,
                       Screen& screen, const PictureFrame& frame, const CrtcCounters& from,
                       int lastRow);

// Rows [firstRow, lastRow) of the picture of the registers' own timing,
// counted from the top of frame `frameNumber` with the registers and colours
// as they stand; the screen takes that picture's size.
void scanOut(const Vga& vga, const DisplayLatch& latch, Screen& screen, int firstRow = 0,
             int lastRow = maxPictureHeight, uint64_t frameNumber = 0);

// Which lines of the picture show which bytes of display memory, for the
// CRT controller's layout and the latched start address as they stand: made
// once, then asked for each byte written.
struct RowMap {
    struct Part {
        uint16_t base;           // offset of the part's first row
        int16_t firstRowEnd;     // where its second row begins, as Preset Row Scan has it
        int firstLine, endLine;  // the lines it covers
        uint32_t rows;
    };
    bool everyLine;  // the rows wrap around the plane, or are 0 bytes wide
    int partCount;   // 1, or 2 when a Line Compare splits the picture
    std::array<Part, 2> parts;
    uint32_t width;       // bytes a row
    uint32_t fetched;     // bytes a row's line reads from its start
    uint64_t reciprocal;  // 2^32 / width rounded up: n / width = n * reciprocal >> 32 for n < 2^17
    int perRow;           // lines a row
};
RowMap rowMapOf(const Vga& vga, const DisplayLatch& latch, const PictureFrame& frame);

// The lines [first, last) of the picture that show the display-memory byte
// at `offset`: at most one range above the Line Compare and one below it,
// or every line when the rows wrap around a plane (then a byte may show twice).
struct LinesShowing {
    bool everyLine;
    int count;
    std::array<LineRange, 2> ranges;
};
LinesShowing linesShowing(const RowMap& map, uint16_t offset);

// The colour number (0-15, the attribute input before the palette registers)
// of pixel (x, y) of the 640 x 480 graphics picture as scanned out with
// `latch`; 0 on the border and outside the picture.
uint8_t colourNumberAt(const Vga& vga, const DisplayLatch& latch, int x, int y);

}  // namespace pc
