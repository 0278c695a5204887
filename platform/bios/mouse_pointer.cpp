// The mouse driver's pointer: saving the screen under it, drawing it in two
// passes through the Graphics Controller's logical functions (AND with the
// screen mask, then XOR with the cursor mask, each combining the CPU byte with
// the latches the read before it loaded), and putting the saved bytes back
// plane by plane under the Bit Mask, so that pixels beside the pointer in the
// same bytes keep whatever a program drew there meanwhile. In text mode, the
// software text cursor: the cell's word (AND screen mask) XOR cursor mask.
#include "bios/mouse_pointer.h"

#include <array>

#include "bios/video_bios.h"
#include "machine/bus.h"
#include "vga/memory_map.h"
#include "vga/vga.h"

namespace pc {

namespace {

constexpr int rows = 16;
constexpr int rowBytes = 3;       // 16 pixels at any alignment touch at most 3 bytes
constexpr int bytesPerLine = 80;  // 640 pixels in each of the 16-colour modes

constexpr uint8_t modeText80x25 = 0x03, modeGraphics640x200 = 0x0E, modeGraphics640x350 = 0x10,
                  modeGraphics640x480 = 0x12;

// The text pointer: the cell's word kept, its colours inverted.
constexpr uint16_t defaultTextScreenMask = 0xFFFF, defaultTextCursorMask = 0x7700;

// GC 3 bits 3-4.
constexpr uint8_t functionReplace = 0x00, functionAnd = 0x08, functionXor = 0x18;

// '.' the screen shows through, 'X' black, 'W' white.
constexpr const char* standardArrow[rows] = {
    "X...............", "XX..............", "XWX.............", "XWWX............",
    "XWWWX...........", "XWWWWX..........", "XWWWWWX.........", "XWWWWWWX........",
    "XWWWWWWWX.......", "XWWWWWXXXX......", "XWWXWWX.........", "XWX.XWWX........",
    "XX..XWWX........", "X....XWWX.......", ".....XWWX.......", "......XX........"};

// The registers the drawing changes: GC 1, 3, 4, 5, 8, SR 2, and both index registers.
constexpr std::array<uint8_t, 5> changedGraphics = {
    gc::enableSetReset, gc::dataRotate, gc::readMapSelect, gc::graphicsMode, gc::bitMask};

struct Registers {
    uint8_t graphicsIndex, sequencerIndex, mapMask;
    std::array<uint8_t, changedGraphics.size()> graphics;
};

void writeMapMask(uint8_t planes) { writeSequencer(sr::mapMask, planes); }

uint8_t readIndexed(uint16_t indexPort, uint8_t index) {
    portOut(indexPort, index);
    return portIn(static_cast<uint16_t>(indexPort + 1));
}

Registers saveRegisters() {
    Registers r{};
    r.graphicsIndex = portIn(graphicsIndexPort);
    r.sequencerIndex = portIn(sequencerIndexPort);
    for (size_t i = 0; i < changedGraphics.size(); ++i)
        r.graphics[i] = readIndexed(graphicsIndexPort, changedGraphics[i]);
    r.mapMask = readIndexed(sequencerIndexPort, sr::mapMask);
    return r;
}

void restoreRegisters(const Registers& r) {
    for (size_t i = 0; i < changedGraphics.size(); ++i)
        writeGraphics(changedGraphics[i], r.graphics[i]);
    writeMapMask(r.mapMask);
    portOut(graphicsIndexPort, r.graphicsIndex);
    portOut(sequencerIndexPort, r.sequencerIndex);
}

// Where the shape lies in display memory: its rows from `top`, and 3 byte
// columns from the one holding its left pixel, which is `shift` pixels into
// it, on the page at `start` of a screen `lines` high.
struct Place {
    int top, firstByte, shift;
    uint16_t start;
    int lines;
};

Place placeOf(int left, int top, uint16_t start, int lines) {
    const int firstByte = left >= 0 ? left / 8 : (left - 7) / 8;
    return {top, firstByte, left - 8 * firstByte, start, lines};
}

// The pages follow each other by the page size of 0040:004C (16 KB in mode
// 0x0E, 32 KB in 0x10, 0xA000 in 0x12, 4 KB in text mode), as many as fit in
// a plane's 64 KB or the text buffer's 32 KB.
uint16_t pageSize() { return memoryReadWord(biosDataSegment, bdaPageSize); }

bool hasPage(uint16_t page, PointerKind kind) {
    const uint32_t size = pageSize(), memory = kind == PointerKind::textCell ? 0x8000 : 0x10000;
    return size != 0 && (uint32_t{page} + 1) * size <= memory;
}

// The bits of a row word that fall into byte column k of the place.
uint8_t rowByte(uint16_t word, const Place& place, int k) {
    const uint32_t wide = uint32_t{word} << (8 - place.shift);
    return static_cast<uint8_t>(wide >> (16 - 8 * k));
}

// Calls f(row, k, offset, cover) for every byte of the place on the screen,
// by byte column, so that the Bit Mask changes three times, not every byte.
template <class F>
void forEachByte(const Place& place, F f) {
    for (int k = 0; k < rowBytes; ++k) {
        const int column = place.firstByte + k;
        const uint8_t cover = rowByte(0xFFFF, place, k);
        if (column < 0 || column >= bytesPerLine || cover == 0) continue;
        for (int row = 0; row < rows; ++row) {
            const int y = place.top + row;
            if (y < 0 || y >= place.lines) continue;
            f(row, k, static_cast<uint16_t>(place.start + y * bytesPerLine + column), cover);
        }
    }
}

void save(MousePointer& p, const Place& place) {
    writeGraphics(gc::graphicsMode, 0x00);  // read mode 0: one plane a read
    for (uint8_t plane = 0; plane < 4; ++plane) {
        writeGraphics(gc::readMapSelect, plane);
        forEachByte(place, [&](int row, int k, uint16_t offset, uint8_t) {
            p.saved[plane][row * rowBytes + k] = memoryRead(displaySegment, offset);
        });
    }
}

// One pass: every covered pixel combined with `masks` under the function.
void combine(const Place& place, const std::array<uint16_t, rows>& masks, uint8_t function) {
    writeGraphics(gc::dataRotate, function);
    forEachByte(place, [&](int row, int k, uint16_t offset, uint8_t cover) {
        writeGraphics(gc::bitMask, cover);
        memoryRead(displaySegment, offset);  // the latches: the screen as it is
        memoryWrite(displaySegment, offset, rowByte(masks[row], place, k));
    });
}

// Where the state puts the pointer: on the driver's page (service 0x1D), not
// the one the BIOS or the CRT controller shows, so a program that flips pages
// moves the pointer itself; in graphics modes the shape's top-left pixel, in
// text mode the cell under the position, (x / 8, y / 8).
struct Spot {
    int left, top;
    uint16_t start;
    bool text;
};

Spot spotOf(const Mouse& mouse) {
    const uint16_t start = static_cast<uint16_t>(mouse.page * pageSize());
    if (driverScreen().pointer == PointerKind::textCell)
        return {mouse.x & ~7, mouse.y & ~7, start, true};
    return {mouse.x - mouse.pointer.hotX, mouse.y - mouse.pointer.hotY, start, false};
}

// A range set past the screen takes the pointer off it, as in graphics modes.
bool cellOnScreen(const MousePointer& p) {
    return p.left >= 0 && p.left < 640 && p.top >= 0 && p.top < p.lines;
}

// The character and attribute word of the cell, in lines of 0040:004A columns.
uint16_t cellOffset(const MousePointer& p) {
    const int columns = memoryReadWord(biosDataSegment, bdaColumns);
    return static_cast<uint16_t>(p.pageStart + (p.top / 8 * columns + p.left / 8) * 2);
}

void draw(MousePointer& p, const Spot& spot) {
    p.drawn = true;
    p.left = spot.left;
    p.top = spot.top;
    p.pageStart = spot.start;
    p.text = spot.text;
    p.lines = driverScreen().height;
    if (p.text) {
        if (!cellOnScreen(p)) return;
        const uint16_t offset = cellOffset(p);
        p.savedCell = memoryReadWord(textSegment, offset);
        memoryWriteWord(textSegment, offset,
                        static_cast<uint16_t>((p.savedCell & p.textScreenMask) ^ p.textCursorMask));
        return;
    }
    const Place place = placeOf(p.left, p.top, p.pageStart, p.lines);
    save(p, place);
    writeGraphics(gc::enableSetReset, 0x00);
    writeMapMask(0x0F);
    combine(place, p.screenMask, functionAnd);
    combine(place, p.cursorMask, functionXor);
}

// The cell gets back the word it had, as a driver puts it back: a program
// that writes under a shown pointer loses what it wrote there.
void erase(MousePointer& p) {
    p.drawn = false;
    if (p.text) {
        if (cellOnScreen(p)) memoryWriteWord(textSegment, cellOffset(p), p.savedCell);
        return;
    }
    const Place place = placeOf(p.left, p.top, p.pageStart, p.lines);
    writeGraphics(gc::enableSetReset, 0x00);
    writeGraphics(gc::graphicsMode, 0x00);
    writeGraphics(gc::dataRotate, functionReplace);
    for (uint8_t plane = 0; plane < 4; ++plane) {
        writeMapMask(static_cast<uint8_t>(1 << plane));
        forEachByte(place, [&](int row, int k, uint16_t offset, uint8_t cover) {
            writeGraphics(gc::bitMask, cover);
            memoryRead(displaySegment, offset);  // bits outside the pointer come from the latches
            memoryWrite(displaySegment, offset, p.saved[plane][row * rowBytes + k]);
        });
    }
}

bool shown(const Mouse& mouse) {
    const PointerKind kind = driverScreen().pointer;
    return mouse.installed && mouse.cursorLevel == 0 && kind != PointerKind::none &&
           hasPage(mouse.page, kind);
}

// The screen shows the pointer where the state says, or no pointer.
bool settled(const Mouse& mouse) {
    const MousePointer& p = mouse.pointer;
    if (!shown(mouse)) return !p.drawn;
    const Spot spot = spotOf(mouse);
    return p.drawn && p.left == spot.left && p.top == spot.top && p.pageStart == spot.start &&
           p.text == spot.text;
}

// A change that arrives while the pointer is being drawn (the host mouse
// moves on as time passes) is taken up by the next round; a few rounds at
// most, the next event takes up the rest.
constexpr int rounds = 4;

}  // namespace

DriverScreen driverScreen() {
    switch (memoryRead(biosDataSegment, bdaVideoMode)) {
    case modeText80x25: return {640, 200, PointerKind::textCell};
    case modeGraphics640x200: return {640, 200, PointerKind::graphics};
    case modeGraphics640x350: return {640, 350, PointerKind::graphics};
    case modeGraphics640x480: return {640, 480, PointerKind::graphics};
    default: return {640, 480, PointerKind::none};
    }
}

void loadStandardPointer(MousePointer& p) {
    p.hotX = p.hotY = 0;
    for (int row = 0; row < rows; ++row) {
        uint16_t screen = 0, cursor = 0;
        for (int x = 0; x < 16; ++x) {
            const char c = standardArrow[row][x];
            const auto bit = static_cast<uint16_t>(0x8000 >> x);
            if (c == '.') screen |= bit;
            if (c == 'W') cursor |= bit;
        }
        p.screenMask[row] = screen;
        p.cursorMask[row] = cursor;
    }
    p.textScreenMask = defaultTextScreenMask;
    p.textCursorMask = defaultTextCursorMask;
}

void updatePointer() {
    Mouse& mouse = pc::mouse();
    MousePointer& p = mouse.pointer;
    if (p.busy || settled(mouse)) return;
    p.busy = true;
    const Registers registers = saveRegisters();
    for (int round = 0; round < rounds && !settled(mouse); ++round) {
        if (p.drawn) erase(p);
        if (shown(mouse)) draw(p, spotOf(mouse));
    }
    restoreRegisters(registers);
    p.busy = false;
}

void removePointer() {
    MousePointer& p = pc::mouse().pointer;
    if (!p.drawn || p.busy) return;
    p.busy = true;
    const Registers registers = saveRegisters();
    erase(p);
    restoreRegisters(registers);
    p.busy = false;
}

}  // namespace pc
