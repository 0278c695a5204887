// The graphics library's drawing calls with arbitrary arguments, as a program
// might pass them: each record of the input is a call's number and six
// 16-bit arguments (little-endian), up to 48 calls an input; a polygon takes
// its points, and text its characters, from the bytes after the record. Nothing
// may be written outside the active page's lines, and every call must leave
// the adapter in the plain write state.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bgi.h"
#include "dos.h"
#include "machine/machine.h"
#include "runtime/console.h"
#include "runtime/graphics_library.h"
#include "vga/vga.h"

namespace {

constexpr size_t recordSize = 13;
constexpr int maxCalls = 48;

// The machine as initgraph leaves it, made once a process.
struct AfterInitgraph {
    pc::Vga vga;
    std::array<uint8_t, 256> biosData;
    pc::GraphicsLibrary graphics;
};

const AfterInitgraph& opened() {
    static const AfterInitgraph state = [] {
        pc::replaceMachine();
        pc::console().echoToHost = false;
        bgi::registerbgidriver(bgi::EGAVGA_driver);
        int16_t driver = bgi::VGA, mode = bgi::VGAHI;
        bgi::initgraph(&driver, &mode, "");
        return AfterInitgraph{pc::vga(), pc::biosData(), pc::graphicsLibrary()};
    }();
    return state;
}

void startOpened() {
    const AfterInitgraph& start = opened();
    pc::replaceMachine();
    pc::console().echoToHost = false;
    pc::vga() = start.vga;
    pc::biosData() = start.biosData;
    pc::graphicsLibrary() = start.graphics;
}

// Display memory past the screen's 480 lines, in every plane.
bool offScreenAsAfterInitgraph() {
    const auto& now = pc::vga().planes;
    const auto& then = opened().vga.planes;
    for (size_t p = 0; p < 4; ++p)
        if (std::memcmp(now[p].data() + 80 * 480, then[p].data() + 80 * 480,
                        now[p].size() - 80 * 480) != 0)
            return false;
    return true;
}

bool plainWriteState() {
    const pc::Vga& v = pc::vga();
    return v.sequencer.mapMask == 0x0F && v.graphics.enableSetReset == 0 &&
           v.graphics.dataRotate == 0 && v.graphics.graphicsMode == 0 &&
           v.graphics.bitMask == 0xFF && v.graphics.readMapSelect == 0;
}

void call(uint8_t number, const int16_t* a, const uint8_t* rest, size_t restSize) {
    switch (number % 24) {
    case 0: bgi::setviewport(a[0], a[1], a[2], a[3], a[4]); break;
    case 1: bgi::setlinestyle(a[0], static_cast<uint16_t>(a[1]), a[2]); break;
    case 2: bgi::setwritemode(a[0]); break;
    case 3: bgi::setfillstyle(a[0], a[1]); break;
    case 4: bgi::setfillpattern(rest, a[0]); break;
    case 5: bgi::setcolor(a[0]); break;
    case 6: bgi::line(a[0], a[1], a[2], a[3]); break;
    case 7: bgi::rectangle(a[0], a[1], a[2], a[3]); break;
    case 8: bgi::circle(a[0], a[1], a[2]); break;
    case 9: bgi::arc(a[0], a[1], a[2], a[3], a[4]); break;
    case 10: bgi::ellipse(a[0], a[1], a[2], a[3], a[4], a[5]); break;
    case 11: bgi::fillellipse(a[0], a[1], a[2], a[3]); break;
    case 12: bgi::pieslice(a[0], a[1], a[2], a[3], a[4]); break;
    case 13: bgi::sector(a[0], a[1], a[2], a[3], a[4], a[5]); break;
    case 14: bgi::bar(a[0], a[1], a[2], a[3]); break;
    case 15: bgi::bar3d(a[0], a[1], a[2], a[3], a[4], a[5]); break;
    case 16:
    case 17: {
        // The points after the record, as many as there are (the count given may be more).
        std::vector<int16_t> points(restSize / 2);
        if (!points.empty()) std::memcpy(points.data(), rest, points.size() * 2);
        const auto n = static_cast<int16_t>(std::min<size_t>(points.size() / 2, 300));
        if (number % 24 == 16) bgi::fillpoly(n, points.data());
        else bgi::drawpoly(n, points.data());
        break;
    }
    case 18: bgi::floodfill(a[0], a[1], a[2]); break;
    case 19: {
        std::string text(std::min<size_t>(restSize, static_cast<uint16_t>(a[2]) % 64), ' ');
        if (!text.empty()) std::memcpy(text.data(), rest, text.size());
        bgi::outtextxy(a[0], a[1], text.c_str());
        break;
    }
    case 20: bgi::settextstyle(a[0], a[1], a[2]); break;
    case 21: bgi::settextjustify(a[0], a[1]); break;
    case 22: bgi::putpixel(a[0], a[1], a[2]); break;
    default: bgi::lineto(a[0], a[1]); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startOpened();
    size_t at = 0;
    for (int k = 0; k < maxCalls && at + recordSize <= size; ++k, at += recordSize) {
        int16_t args[6];
        for (int i = 0; i < 6; ++i)
            args[i] = static_cast<int16_t>(data[at + 1 + 2 * i] | data[at + 2 + 2 * i] << 8);
        const std::vector<uint8_t> rest(data + at + recordSize,
                                        data + std::min(size, at + recordSize + 64));
        std::vector<uint8_t> pattern(rest);
        pattern.resize(std::max<size_t>(pattern.size(), 8));  // setfillpattern reads 8 bytes
        call(data[at], args, data[at] % 24 == 4 ? pattern.data() : rest.data(), rest.size());
        if (!plainWriteState()) __builtin_trap();
    }
    if (!offScreenAsAfterInitgraph()) __builtin_trap();
    bgi::graphresult();
    return 0;
}
