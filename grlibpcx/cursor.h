// The software mouse cursor on the screen, with save-under: it follows the
// pointer positions a program hands to moveMouse, and is shown and hidden
// under a nesting counter. The library reads no pointer itself: a program
// reads the mouse driver and calls moveMouse with each new position, also
// while the cursor is hidden. Whatever a program draws under the visible
// cursor is overwritten when the cursor moves away or is hidden, so programs
// hide it around their own drawing there. The shape comes from shapeMouse.
// The screen is the graphics library's, in any of its modes: positions are
// kept within getmaxx and getmaxy, and the cursor is drawn and saved with
// putimage and getimage, on the active page, relative to the viewport.
#pragma once

#include <cstdint>

namespace grlibpcx {

// The pointer is at (x, y). While the cursor is shown (countMouse 0, a shape
// loaded, flagMoveMouse 0) it is erased where it was drawn, by putting the
// saved background back, and drawn at (x, y): in one screen read and one
// screen write when both places lie within a 2 wM x 2 hM area, so that it is
// never missing in between, else erased and drawn apart. sh other than 0:
// no cursor image is on the screen, nothing is erased. Positions outside the
// screen are drawn at the nearest screen position. Always records (x, y) in
// xMouse, yMouse; after a drawing also in xMCur, yMCur.
void moveMouse(int16_t x, int16_t y, int16_t sh);

// Undoes one hideMouse; at a count of 0 the cursor is drawn at (xMouse, yMouse).
void showMouse();

// Puts the saved background back if the cursor was shown, or deepens the hiding.
void hideMouse();

// The pointer is placed at (x, y), in the cursor state and in the mouse
// driver (interrupt 0x33 service 4); nothing is drawn. Call it while the
// cursor is hidden.
void setMouseCursor(int16_t x, int16_t y);

}  // namespace grlibpcx
