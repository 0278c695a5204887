// The drawing settings: colour, current position, line style and write
// mode, the aspect ratio, and their defaults.
#include <cstdint>

#include "bgi.h"
#include "runtime/graphics_library.h"

namespace {

pc::GraphicsLibrary& state() { return pc::graphicsLibrary(); }

bool validColour(int16_t color) { return color >= 0 && color <= bgi::MAXCOLORS; }

}  // namespace

namespace pc {

void resetGraphicsSettings() {
    GraphicsLibrary& g = graphicsLibrary();
    const GraphicsMode& mode = currentGraphicsMode();
    g.viewport = {0, 0, graphicsWidth - 1, static_cast<int16_t>(mode.height - 1), 1};
    g.x = g.y = 0;
    g.color = bgi::MAXCOLORS;
    g.bkColor = bgi::BLACK;
    g.line = {bgi::SOLID_LINE, 0xFFFF, bgi::NORM_WIDTH};
    g.writeMode = bgi::COPY_PUT;
    g.fill = {bgi::SOLID_FILL, bgi::MAXCOLORS};
    g.userFill.fill(0xFF);
    g.text = {bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 1, bgi::LEFT_TEXT, bgi::TOP_TEXT};
    g.xAspect = mode.xAspect;
    g.yAspect = 10000;
    g.paletteSize = 16;
    g.palette = defaultLogicalPalette;
}

}  // namespace pc

namespace bgi {

void graphdefaults() {
    if (!pc::graphicsReady()) return;
    pc::resetGraphicsSettings();
    setallpalette(getdefaultpalette());
}

void setcolor(int16_t color) {
    if (!validColour(color)) return pc::graphicsRefuse(grError);
    state().color = color;
}

int16_t getcolor() { return state().color; }
int16_t getmaxcolor() { return MAXCOLORS; }

void moveto(int16_t x, int16_t y) {
    state().x = x;
    state().y = y;
}

void moverel(int16_t dx, int16_t dy) {
    moveto(static_cast<int16_t>(state().x + dx), static_cast<int16_t>(state().y + dy));
}

int16_t getx() { return state().x; }
int16_t gety() { return state().y; }

void setlinestyle(int16_t linestyle, uint16_t upattern, int16_t thickness) {
    if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE ||
        (thickness != NORM_WIDTH && thickness != THICK_WIDTH))
        return pc::graphicsRefuse(grError);
    state().line = {linestyle, upattern, thickness};
}

void getlinesettings(linesettingstype* lineinfo) { *lineinfo = state().line; }

void setwritemode(int16_t mode) {
    if (mode != COPY_PUT && mode != XOR_PUT) return pc::graphicsRefuse(grError);
    state().writeMode = mode;
}

void getaspectratio(int16_t* xasp, int16_t* yasp) {
    *xasp = state().xAspect;
    *yasp = state().yAspect;
}

void setaspectratio(int16_t xasp, int16_t yasp) {
    if (xasp <= 0 || yasp <= 0) return pc::graphicsRefuse(grError);
    state().xAspect = xasp;
    state().yAspect = yasp;
}

}  // namespace bgi
