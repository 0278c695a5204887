// The mouse driver (interrupt 0x33), fed by the front end's real mouse.
#pragma once

#include <array>
#include <cstdint>

#include "dos.h"

namespace pc {

// The driver's own pointer in the 16-colour graphics modes: a 16 x 16 shape of
// screen and cursor masks, one word a row with bit 15 the leftmost pixel, and
// while it is drawn the display memory under it, 3 bytes a row in each plane;
// in text mode the masks of a cell's character and attribute word.
struct MousePointer {
    int16_t hotX = 0, hotY = 0;
    std::array<uint16_t, 16> screenMask{}, cursorMask{};
    bool drawn = false;
    int left = 0, top = 0;   // screen position of the shape's top-left pixel as drawn
    uint16_t pageStart = 0;  // where in display memory the page it was drawn on begins
    int lines = 0;           // and that screen's height
    std::array<std::array<uint8_t, 16 * 3>, 4> saved{};
    uint16_t textScreenMask = 0xFFFF, textCursorMask = 0x7700;  // text mode's (service 0x0A)
    bool text = false;  // drawn as the text pointer, over a cell whose word was
    uint16_t savedCell = 0;
    bool busy = false;  // being drawn or erased: a change meanwhile is drawn after it
};

// Presses or releases of one button since a program last asked (services 5 and 6).
struct ButtonEvents {
    uint16_t count = 0;
    int16_t x = 0, y = 0;  // the pointer at the last of them
};

// The driver's state: not installed until a program resets it.
struct Mouse {
    bool installed = false;
    int16_t x = 0, y = 0;
    int16_t minX = 0, maxX = 639, minY = 0, maxY = 479;
    uint16_t buttons = 0;      // bit 0 left, bit 1 right, bit 2 middle
    int16_t cursorLevel = -1;  // driver cursor shown at 0: AX 1 raises it, AX 2 lowers it
    uint16_t page = 0;         // the display page it draws on (AX 0x1D), 0 after a reset
    MousePointer pointer;
    std::array<ButtonEvents, 3> presses{}, releases{};  // left, right, middle
};

// The state; as above at power-on.
Mouse& mouse();

// AX = 0 reset, 1/2 show/hide the driver's pointer (counted), 3 position
// and buttons, 4 set position, 5/6 presses/releases of a button since the
// last call, 7/8 horizontal/vertical range, 9 the pointer's shape and hot
// spot in graphics modes, 0x0A the text pointer's masks (BX = 0, the software
// pointer; the hardware cursor, BX = 1, is not provided), 0x1D/0x1E set/get
// the display page it draws on.
void mouseDriver(dos::Regs& regs);

// The front end reports host motion in pixels of a 640 x 480 picture of the
// screen, which the driver scales to its screen of the mode, and the buttons;
// the pointer, if shown, follows the motion at once, as the driver's
// interrupt handler moves it.
void mouseMovedTo(int x, int y);
void mouseButtons(uint16_t buttons);

}  // namespace pc
