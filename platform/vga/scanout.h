// Scan-out: what the monitor shows of display memory in the 640 x 480 mode.
#pragma once

#include <array>
#include <cstdint>

#include "vga/crt_counters.h"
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
// every pixel, row by row.
struct Screen {
    std::array<uint8_t, screenWidth * screenHeight> dacIndex{};
    std::array<uint32_t, screenWidth * screenHeight> rgb{};  // 0x00RRGGBB
};

// What each colour number (0-15), and the border below the displayed lines,
// become on the screen as the registers stand. No display memory is shown
// while AR index bit 5 (palette address source) is 0 or in text mode (AR 0x10
// bit 0 = 0, not rendered): every colour is the overscan colour AR 0x11. With
// the screen disabled (SR 1 bit 5) everything is black with DAC index 0.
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
    int first, last;  // lines [first, last); empty when first >= last
};

// Scan out the lines from `from.line` up to `lastLine` (clipped to the
// picture) into `screen`, with colours as `colours` says and the CRT
// controller's counters at `from`, the registers as they stand. Each line
// shows the border below the Vertical Display End, else display memory from
// the row address on, shifted left by the panning (0 after the Line Compare
// when AR 0x10 bit 5 is set). Returns the lines whose pixels changed, from
// the first to the last of them.
LineRange scanOutLines(const Vga& vga, const DisplayLatch& latch, const ColourTable& colours,
                       Screen& screen, const CrtcCounters& from, int lastLine);

// Lines [firstLine, lastLine) of the picture, counted from the top of the
// frame with the registers and colours as they stand.
void scanOut(const Vga& vga, const DisplayLatch& latch, Screen& screen, int firstLine = 0,
             int lastLine = screenHeight);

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
    uint64_t reciprocal;  // 2^32 / width rounded up: n / width = n * reciprocal >> 32 for n < 2^17
    int perRow;           // lines a row
};
RowMap rowMapOf(const Vga& vga, const DisplayLatch& latch);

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
// of pixel (x, y) as scanned out with `latch`; 0 on the border and outside
// the picture.
uint8_t colourNumberAt(const Vga& vga, const DisplayLatch& latch, int x, int y);

}  // namespace pc
