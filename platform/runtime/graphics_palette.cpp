// The logical palette and the DAC through the video BIOS, as the driver
// reaches them: interrupt 0x10 AX = 0x1000 sets one Attribute Controller
// palette register (the DAC register a colour shows), AX = 0x1010 one DAC
// register's red, green and blue.
#include <cstdint>

#include "bgi.h"
#include "dos.h"
#include "runtime/graphics_library.h"

namespace {

constexpr int16_t highestDacOfPalette = 63;  // palette registers hold 6 bits
constexpr int16_t highestDacRegister = 255;

pc::GraphicsLibrary& state() { return pc::graphicsLibrary(); }

void setPaletteRegister(uint8_t colornum, uint8_t dacRegister) {
    dos::int86(0x10, 0x1000, dos::word(dacRegister, colornum));
    state().palette[colornum] = static_cast<int8_t>(dacRegister);
}

bool validEntry(int v) { return v >= 0 && v <= highestDacOfPalette; }

}  // namespace

namespace bgi {

void setpalette(int16_t colornum, int16_t color) {
    if (colornum < 0 || colornum > MAXCOLORS || !validEntry(color))
        return pc::graphicsRefuse(grError);
    if (!pc::graphicsReady()) return;
    setPaletteRegister(static_cast<uint8_t>(colornum), static_cast<uint8_t>(color));
}

void setallpalette(const palettetype* palette) {
    const int count = palette->size < MAXCOLORS + 1 ? palette->size : MAXCOLORS + 1;
    for (int i = 0; i < count; ++i)
        if (palette->colors[i] != -1 && !validEntry(palette->colors[i]))
            return pc::graphicsRefuse(grError);
    if (!pc::graphicsReady()) return;
    for (int i = 0; i < count; ++i)
        if (palette->colors[i] != -1)
            setPaletteRegister(static_cast<uint8_t>(i), static_cast<uint8_t>(palette->colors[i]));
}

void setbkcolor(int16_t color) {
    if (color < 0 || color > MAXCOLORS) return pc::graphicsRefuse(grError);
    if (!pc::graphicsReady()) return;
    state().bkColor = color;
    setPaletteRegister(0,
                       static_cast<uint8_t>(pc::defaultLogicalPalette[static_cast<size_t>(color)]));
}

int16_t getbkcolor() { return state().bkColor; }

// Of each component only the low byte counts, and of it the six high bits,
// which the DAC keeps.
void setrgbpalette(int16_t colornum, int16_t red, int16_t green, int16_t blue) {
    if (colornum < 0 || colornum > highestDacRegister) return pc::graphicsRefuse(grError);
    if (!pc::graphicsReady()) return;
    const auto six = [](int16_t v) { return static_cast<uint8_t>((v & 0xFF) >> 2); };
    dos::int86(0x10, 0x1010, static_cast<uint16_t>(colornum), dos::word(six(green), six(blue)),
               dos::word(six(red), 0));
}

void getpalette(palettetype* palette) {
    palette->size = state().paletteSize;
    for (size_t i = 0; i < state().palette.size(); ++i) palette->colors[i] = state().palette[i];
}

palettetype* getdefaultpalette() {
    palettetype& p = state().defaultPalette;
    p.size = static_cast<uint8_t>(pc::defaultLogicalPalette.size());
    for (size_t i = 0; i < pc::defaultLogicalPalette.size(); ++i)
        p.colors[i] = pc::defaultLogicalPalette[i];
    return &p;
}

int16_t getpalettesize() { return MAXCOLORS + 1; }

}  // namespace bgi
