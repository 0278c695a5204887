// The graphics library's own state: its driver's registration, the mode and
// pages, every drawing setting, the logical palette and the result of its
// last refusal; and the modes it knows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "bgi.h"

namespace pc {

// The logical palette of the 16-colour VGA modes: the DAC register of each colour.
inline constexpr std::array<int8_t, 16> defaultLogicalPalette{0,  1,  2,  3,  4,  5,  20, 7,
                                                              56, 57, 58, 59, 60, 61, 62, 63};

// A mode of the VGA driver and the video BIOS mode it stands on. The pages
// follow each other in display memory, pageSize bytes apart (0040:004C);
// the aspect is the pixel's width over its height on a 4:3 monitor.
struct GraphicsMode {
    uint8_t biosMode;
    int16_t height;
    uint8_t pages;
    uint16_t pageSize;
    int16_t xAspect;
    const char* name;
};
inline constexpr int graphicsWidth = 640;
inline constexpr std::array<GraphicsMode, 3> graphicsModes{{
    {0x0E, 200, 4, 0x4000, 4167, "640 x 200 VGA"},
    {0x10, 350, 2, 0x8000, 7292, "640 x 350 VGA"},
    {0x12, 480, 1, 0xA000, 10000, "640 x 480 VGA"},
}};

struct GraphicsLibrary {
    bool driverRegistered = false;
    bool initialized = false;     // from initgraph to closegraph
    bool inGraphicsMode = false;  // not after restorecrtmode
    int16_t result = 0;
    int16_t mode = bgi::VGAHI;
    uint8_t modeBefore = 0x03;  // the BIOS mode initgraph found, for restorecrtmode
    uint8_t activePage = 0, visualPage = 0;
    uint8_t paletteSize = 16;
    std::array<int8_t, 16> palette = defaultLogicalPalette;
    bgi::palettetype defaultPalette{};  // what getdefaultpalette hands out
    int16_t color = 15, bkColor = 0;
    int16_t x = 0, y = 0;  // the current position, relative to the viewport
    bgi::linesettingstype line{bgi::SOLID_LINE, 0xFFFF, bgi::NORM_WIDTH};
    int16_t writeMode = bgi::COPY_PUT;
    bgi::fillsettingstype fill{bgi::SOLID_FILL, 15};
    std::array<uint8_t, 8> userFill{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    bgi::viewporttype viewport{0, 0, graphicsWidth - 1, 479, 1};
    bgi::textsettingstype text{bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 1, bgi::LEFT_TEXT, bgi::TOP_TEXT};
    int16_t xAspect = 10000, yAspect = 10000;
    bgi::arccoordstype arc{};
};

// The state; as above at power-on: a program registers the driver anew.
GraphicsLibrary& graphicsLibrary();

inline const GraphicsMode& currentGraphicsMode() {
    return graphicsModes[static_cast<std::size_t>(graphicsLibrary().mode)];
}

// A refusal: the code graphresult hands out next.
void graphicsRefuse(int16_t code);

// Whether a drawing call can draw: graphics initialised (else grNoInitGraph)
// and the display in the graphics mode.
bool graphicsReady();

// Every drawing setting to its default, the palette loaded (graphdefaults).
void resetGraphicsSettings();

}  // namespace pc
