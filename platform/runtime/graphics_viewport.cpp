// The viewport: the screen rectangle drawing coordinates count from and,
// when it clips, the only pixels drawing reaches; and clearing it or the
// whole page to colour 0.
#include <cstdint>

#include "bgi.h"
#include "runtime/graphics_library.h"
#include "runtime/planar_writes.h"

namespace {

pc::GraphicsLibrary& state() { return pc::graphicsLibrary(); }

constexpr uint8_t emptyPattern[8] = {};

void clearRect(const pc::planar::Rect& r) {
    pc::planar::fillRect(pc::planar::intersection(r, pc::planar::screenRect()), 0, emptyPattern);
    bgi::moveto(0, 0);
}

}  // namespace

namespace bgi {

void setviewport(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t clip) {
    if (left < 0 || top < 0 || left > right || top > bottom || right > getmaxx() ||
        bottom > getmaxy())
        return pc::graphicsRefuse(grError);
    state().viewport = {left, top, right, bottom, clip};
    moveto(0, 0);
}

void getviewsettings(viewporttype* viewport) { *viewport = state().viewport; }

void clearviewport() {
    if (!pc::graphicsReady()) return;
    const viewporttype& v = state().viewport;
    clearRect({v.left, v.top, v.right, v.bottom});
}

void cleardevice() {
    if (!pc::graphicsReady()) return;
    clearRect(pc::planar::screenRect());
}

}  // namespace bgi
