// The mouse driver's own pointer in the 16-colour modes 0x0E, 0x10 and 0x12
// (the text pointer of mode 3 is a cell's colours inverted), drawn as a
// driver's interrupt handler draws it: into display memory through the VGA's
// ports, each pixel (screen AND screen mask) XOR cursor mask in every plane,
// the 16 x 16 area under it saved and put back before it moves or goes, and
// the registers it changes read back first and restored after. The latches
// it leaves hold the last byte it read, as on the hardware, which is why
// programs hide the pointer around their own drawing.
#pragma once

#include "bios/mouse_driver.h"

namespace pc {

// The driver's screen in the video mode of 0040:0049, in the coordinates of
// its services: 640 x 200 in text mode 3 (a cell 8 x 8) and mode 0x0E, 640 x
// 350 in 0x10, 640 x 480 in 0x12 and in a mode it does not know, where it
// draws no pointer.
enum class PointerKind { none, textCell, graphics };
struct DriverScreen {
    int16_t width, height;
    PointerKind pointer;
};
DriverScreen driverScreen();

// The standard arrow, white with a black outline, hot spot at its tip (0, 0),
// and the text pointer's masks 0xFFFF and 0x7700.
void loadStandardPointer(MousePointer& pointer);

// Brings the screen in line with the driver's state: the pointer is erased
// where it was drawn if it moved or is no longer shown, and drawn at the
// pointer position while the driver is installed, its counter is 0, the
// mode is one it draws in and the driver's page is one the mode has.
void updatePointer();

// Takes the pointer off the screen, whether or not it is shown: before its
// shape changes, before a reset, before a mode set.
void removePointer();

}  // namespace pc
