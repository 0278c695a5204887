// The inspector's window as one picture drawn from a snapshot: the clock's
// buttons and the frame; the registers of each unit with their fields read
// out and those changed since the frame before marked; the palette
// registers, the DAC index each leads to and its colour, and the 256 DAC
// colours; display memory in colour and plane by plane; the beam; the BIOS
// data area, the keyboard buffer and the mouse driver; the frame's port
// writes. The window shows it, saves it as its screenshot and asks it where
// a click or the wheel landed.
#pragma once

#include <cstdint>
#include <optional>

#include "frontends/inspector/canvas.h"
#include "inspect/snapshot.h"

namespace pc {

// 8 x 16 glyphs at one pixel a dot: 160 columns, 60 lines.
inline constexpr int inspectorWidth = 1280, inspectorHeight = 960;

enum class InspectorButton : uint8_t { pause, step, resume };
// The lists longer than their panels, scrolled a line at a time.
enum class InspectorList : uint8_t { registers, portWrites };

// What the window adds to the snapshot: where each list is scrolled to (its
// first line shown, kept within the list when drawn) and whether the clock
// is paused.
struct InspectorViewState {
    int registersTop = 0, portWritesTop = 0;
    bool paused = false;
};

// The panels of the picture, each drawn on its own: a window redraws those
// whose content changed.
enum InspectorPart : unsigned {
    barPart = 1,
    registersPart = 2,
    portWritesPart = 4,
    coloursPart = 8,
    memoryPart = 16,
    servicesPart = 32,
    beamPart = 64,
    allParts = 127,
};

// The inspector, inspectorWidth x inspectorHeight, into `canvas`: the parts
// asked for over what it holds, the whole of it into an empty canvas.
void drawInspector(Picture& canvas, const Snapshot& s, InspectorViewState& state,
                   unsigned parts = allParts);
// The parts that show something of `now` that `before` did not hold.
unsigned changedParts(const Snapshot& before, const Snapshot& now);

std::optional<InspectorButton> buttonAt(int x, int y);
Rect buttonRect(InspectorButton button);
std::optional<InspectorList> listAt(int x, int y);
int listLinesShown(InspectorList list);

// Where the swatch of colour number `colour` (0-15) and of DAC entry `index`
// lie: inside, every pixel is the colour alone.
Rect paletteSwatch(int colour);
Rect dacSwatch(int index);

}  // namespace pc
