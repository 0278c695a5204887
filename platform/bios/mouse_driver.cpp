// The mouse driver, interrupt 0x33: the pointer position the host mouse
// moves, kept inside the range the program set, the button state, and the
// driver's own pointer on the screen.
#include "bios/mouse_driver.h"

#include <algorithm>
#include <array>
#include <utility>

#include "bios/mouse_pointer.h"
#include "machine/machine.h"

namespace {

// Service numbers in AX.
constexpr uint16_t resetDriver = 0x0000;
constexpr uint16_t showCursor = 0x0001;
constexpr uint16_t hideCursor = 0x0002;
constexpr uint16_t getPositionAndButtons = 0x0003;
constexpr uint16_t setPosition = 0x0004;
constexpr uint16_t buttonPresses = 0x0005;
constexpr uint16_t buttonReleases = 0x0006;
constexpr uint16_t setHorizontalRange = 0x0007;
constexpr uint16_t setVerticalRange = 0x0008;
constexpr uint16_t setGraphicsPointer = 0x0009;
constexpr uint16_t setTextPointer = 0x000A;
constexpr uint16_t setDisplayPage = 0x001D;
constexpr uint16_t getDisplayPage = 0x001E;

constexpr uint16_t driverInstalled = 0xFFFF;
constexpr uint16_t softwareTextPointer = 0;  // BX of service 0x0A
constexpr uint16_t buttonCount = 2;
constexpr uint16_t buttonBits = 0x0007;  // left, right, middle

// The host's position is given on a picture of this size.
constexpr int hostWidth = 640, hostHeight = 480;

void clampPosition(pc::Mouse& mouse) {
    mouse.x = std::clamp(mouse.x, mouse.minX, mouse.maxX);
    mouse.y = std::clamp(mouse.y, mouse.minY, mouse.maxY);
}

// Service 9: BX, CX the hot spot, ES:DX 16 words of screen mask, then 16 of
// cursor mask, little-endian.
void setPointerShape(pc::MousePointer& pointer, const dos::Regs& regs) {
    if (!regs.esdx) return;
    const auto word = [&](int i) {
        return static_cast<uint16_t>(regs.esdx[2 * i] | regs.esdx[2 * i + 1] << 8);
    };
    pointer.hotX = static_cast<int16_t>(regs.bx);
    pointer.hotY = static_cast<int16_t>(regs.cx);
    for (int row = 0; row < 16; ++row) {
        pointer.screenMask[row] = word(row);
        pointer.cursorMask[row] = word(16 + row);
    }
}

// Services 5 and 6: BX = button (0 left, 1 right, 2 middle); AX the buttons
// held, BX how often that one went down (up) since the last call, CX, DX
// where the pointer was the last time.
void takeEvents(std::array<pc::ButtonEvents, 3>& events, const pc::Mouse& mouse, dos::Regs& regs) {
    const uint16_t button = regs.bx;
    regs.ax = mouse.buttons;
    if (button >= events.size()) {
        regs.bx = regs.cx = regs.dx = 0;
        return;
    }
    pc::ButtonEvents& e = events[button];
    regs.bx = e.count;
    regs.cx = static_cast<uint16_t>(e.x);
    regs.dx = static_cast<uint16_t>(e.y);
    e.count = 0;
}

void setRange(int16_t& min, int16_t& max, uint16_t cx, uint16_t dx) {
    min = static_cast<int16_t>(cx);
    max = static_cast<int16_t>(dx);
    if (min > max) std::swap(min, max);
}

}  // namespace

namespace pc {

Mouse& mouse() { return powerOnState<Mouse>(); }

void mouseDriver(dos::Regs& regs) {
    Mouse& mouse = pc::mouse();
    switch (regs.ax) {
    case resetDriver: {
        // The whole screen of the mode it finds, the pointer in its middle, on page 0.
        removePointer();
        loadStandardPointer(mouse.pointer);
        const DriverScreen screen = driverScreen();
        mouse.installed = true;
        mouse.minX = 0;
        mouse.maxX = static_cast<int16_t>(screen.width - 1);
        mouse.minY = 0;
        mouse.maxY = static_cast<int16_t>(screen.height - 1);
        mouse.x = static_cast<int16_t>(screen.width / 2);
        mouse.y = static_cast<int16_t>(screen.height / 2);
        mouse.cursorLevel = -1;
        mouse.page = 0;
        mouse.presses = mouse.releases = {};
        regs.ax = driverInstalled;
        regs.bx = buttonCount;
        break;
    }
    case showCursor:
        if (mouse.cursorLevel < 0) ++mouse.cursorLevel;
        break;
    case hideCursor: --mouse.cursorLevel; break;
    case getPositionAndButtons:
        regs.bx = mouse.buttons;
        regs.cx = static_cast<uint16_t>(mouse.x);
        regs.dx = static_cast<uint16_t>(mouse.y);
        break;
    case setPosition:
        mouse.x = static_cast<int16_t>(regs.cx);
        mouse.y = static_cast<int16_t>(regs.dx);
        clampPosition(mouse);
        break;
    case buttonPresses: takeEvents(mouse.presses, mouse, regs); break;
    case buttonReleases: takeEvents(mouse.releases, mouse, regs); break;
    case setHorizontalRange:
        setRange(mouse.minX, mouse.maxX, regs.cx, regs.dx);
        clampPosition(mouse);
        break;
    case setVerticalRange:
        setRange(mouse.minY, mouse.maxY, regs.cx, regs.dx);
        clampPosition(mouse);
        break;
    case setGraphicsPointer:
        removePointer();
        setPointerShape(mouse.pointer, regs);
        break;
    case setTextPointer:
        if (regs.bx != softwareTextPointer) break;
        removePointer();
        mouse.pointer.textScreenMask = regs.cx;
        mouse.pointer.textCursorMask = regs.dx;
        break;
    case setDisplayPage:
        removePointer();
        mouse.page = regs.bx;
        break;
    case getDisplayPage: regs.bx = mouse.page; break;
    default: break;  // services the system does not use are not provided
    }
    updatePointer();
}

void mouseMovedTo(int x, int y) {
    Mouse& mouse = pc::mouse();
    const DriverScreen screen = driverScreen();
    x = x * screen.width / hostWidth;
    y = y * screen.height / hostHeight;
    mouse.x = static_cast<int16_t>(std::clamp<int>(x, mouse.minX, mouse.maxX));
    mouse.y = static_cast<int16_t>(std::clamp<int>(y, mouse.minY, mouse.maxY));
    updatePointer();
}

// A click shorter than the time between two of a program's questions still
// counts: each change is counted for services 5 and 6.
void mouseButtons(uint16_t buttons) {
    Mouse& mouse = pc::mouse();
    buttons &= buttonBits;
    for (size_t b = 0; b < mouse.presses.size(); ++b) {
        const uint16_t bit = static_cast<uint16_t>(1 << b);
        if ((buttons ^ mouse.buttons) & bit) {
            ButtonEvents& e = buttons & bit ? mouse.presses[b] : mouse.releases[b];
            if (e.count < 0xFFFF) ++e.count;
            e.x = mouse.x;
            e.y = mouse.y;
        }
    }
    mouse.buttons = buttons;
}

}  // namespace pc
