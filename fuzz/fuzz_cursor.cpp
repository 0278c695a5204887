// shapeMouse on arbitrary bytes as a cursor picture, then the cursor shown,
// moved twice and hidden on a 640 x 480 screen. The first 6 bytes choose the
// hot spot and the two positions (signed bytes, the positions times 5, so
// that they reach past every edge); the rest is the picture, in memory of
// its length (shapeMouseMem), which reads what lies past it as 0.
#include <array>
#include <cstring>
#include <vector>

#include "bgi.h"
#include "bios/mouse_driver.h"
#include "dos.h"
#include "grlibpcx.h"
#include "machine/machine.h"
#include "runtime/console.h"
#include "runtime/graphics_library.h"
#include "runtime/heap.h"

namespace {

// The machine as the mode set leaves it, made once per fuzzing process (a
// mode set for each input would take most of its time): each input starts
// from a power-on given this adapter, BIOS data, mouse driver and graphics
// library.
struct AfterModeSet {
    pc::Vga vga;
    std::array<uint8_t, 256> biosData;
    pc::Mouse mouse;
    pc::GraphicsLibrary graphics;
};

const AfterModeSet& modeSet() {
    static const AfterModeSet state = [] {
        pc::replaceMachine();
        pc::console().echoToHost = false;
        bgi::registerbgidriver(bgi::EGAVGA_driver);
        int16_t driver = bgi::VGA, mode = bgi::VGAHI;
        bgi::initgraph(&driver, &mode, "");
        return AfterModeSet{pc::vga(), pc::biosData(), pc::mouse(), pc::graphicsLibrary()};
    }();
    return state;
}

// The last input's cursor buffers released as a program releases them:
// nothing else may be left on the heaps.
void releaseCursor() {
    using namespace grlibpcx;
    dos::farfree(bufMouse);
    dos::farfree(fonMouse);
    dos::free(andMouse);
    dos::free(orMouse);
    const pc::Heap& heap = pc::heap();
    if (heap.farInUse != 0 || heap.nearInUse != 0) __builtin_trap();
}

// A power-on (the cursor's state too) into the machine after the mode set.
void startAfterModeSet() {
    const AfterModeSet& start = modeSet();
    pc::replaceMachine();
    pc::console().echoToHost = false;
    pc::vga() = start.vga;
    pc::biosData() = start.biosData;
    pc::mouse() = start.mouse;
    pc::graphicsLibrary() = start.graphics;
}

int16_t signedByte(uint8_t b) { return static_cast<int8_t>(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace grlibpcx;
    if (size < 6) return 0;
    const std::vector<uint8_t> picture(data + 6, data + size);  // ASan sees any read past it

    releaseCursor();
    startAfterModeSet();
    const int16_t loaded = shapeMouseMem(picture.data(), static_cast<uint32_t>(picture.size()),
                                         signedByte(data[0]), signedByte(data[1]));
    if (loaded != shapeLoaded && loaded != shapeTruncated) return 0;
    showMouse();
    moveMouse(static_cast<int16_t>(signedByte(data[2]) * 5),
              static_cast<int16_t>(signedByte(data[3]) * 5), 0);
    moveMouse(static_cast<int16_t>(signedByte(data[4]) * 5),
              static_cast<int16_t>(signedByte(data[5]) * 5), 0);
    hideMouse();
    return 0;
}
