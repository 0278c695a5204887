// The picture as the monitor's beam makes it. Each visible line is made from
// display memory and the registers as they are when the beam reaches the
// line, so a change shows below the beam in the frame being drawn and above
// it in the next; the CRT controller's counters go on from where they stand.
// The frame is presented at the end of its vertical retrace. Or, in frame
// mode, the whole picture is made at that moment.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "vga/crt_counters.h"
#include "vga/display_timing.h"
#include "vga/memory_map.h"
#include "vga/scanout.h"

namespace pc {

struct Machine;

enum class ScanOutMode : uint8_t { beam, frame };

// "beam", "frame" (the VGAPC_SCANOUT setting); nullopt for any other.
std::optional<ScanOutMode> scanOutModeNamed(std::string_view name);

inline constexpr uint64_t never = std::numeric_limits<uint64_t>::max();

// The rows of the picture of the frame being drawn (its lines, or pairs of
// them double-scanned). A row is stale when what display memory and the
// registers make of it differs from what the screen holds; only stale rows
// are made again.
struct Raster {
    // One bit a row, row y in bit y % 64 of word y / 64: a write marks its row
    // with one OR, where a byte a row would take a fill of memory.
    std::array<uint64_t, (maxPictureHeight + 63) / 64> stale = [] {
        std::array<uint64_t, (maxPictureHeight + 63) / 64> all{};
        all.fill(~uint64_t{0});
        return all;
    }();
    PictureFrame frame;       // the frame being drawn, as the monitor took it
    int linesMade = 0;        // rows of the frame being drawn, from the top
    uint64_t nextLineNs = 0;  // when the beam reaches row linesMade; never once all are made
    // Rows changed since the last frame shown; at power-on nothing has been shown.
    int changedFirst = 0, changedLast = maxPictureHeight;
    bool textBlinkShown = true, textCursorShown = true;  // the blink phases last made
    bool coloursValid = false;
    ColourTable colours{};  // what the colour registers make of each colour number
    bool rowMapValid = false;
    RowMap rowMap{};  // which lines show which bytes of display memory
    // The CRT controller's counters at the start of a line of this frame the
    // beam has reached, at most the last: they are moved on to it before a
    // CRT controller register is written, and the end of the line the beam
    // is on is counted with the registers as the next line finds them, since
    // a write while the beam is on a line acts at the line's end.
    CrtcCounters counters{};
    // A register the counters run against changed while the frame was being
    // drawn: its lines below the beam may show what no frame counted from the
    // top shows, so the next frame makes every line.
    bool countedFromMidFrame = false;
};

// The beam has reached the line due at raster.nextLineNs, perhaps more: the
// lines it has reached are made, as display memory and the registers are
// now. Called before any change of what the picture shows.
void makeLinesReached(Machine& m);

// A register the scan-out reads has changed: every line is stale.
void pictureRegistersChanged(Machine& m);

// A CRT controller register is about to be written: the counters are
// brought to the line the beam is on, with the registers they ran against.
void beforeCrtcWrite(Machine& m);

// A CRT controller register has changed, one the counters may run against.
void crtcRegisterChanged(Machine& m);

// Display memory at `offset` has changed, the bits `changed` of its planes
// (plane p in bits 8p to 8p + 7): the rows that show it are stale, and in
// text mode every row when the font in plane 2 changed.
void displayMemoryChanged(Machine& m, uint16_t offset, uint32_t changed);

// The vertical retrace begins: the CRTC takes the start address.
void verticalRetraceStarts(Machine& m);

// The vertical retrace ends at `ns`: the Attribute Controller takes the pixel
// panning, the frame's changed lines are presented (unless the timing
// changed during the frame), and the beam goes on to draw frame `nextFrame`.
void verticalRetraceEnds(Machine& m, uint64_t ns, uint64_t nextFrame);

}  // namespace pc
