// Planar span output: one horizontal run of 16-colour pixels written straight
// into display memory from four plane rows, under a bit mask at each end.
#pragma once

#include <cstdint>

namespace grlibpcx {

// Writes one span of display line y: a begin byte under begMask (none when it
// is 0), then fullByte whole bytes (fullByte + 1 when begMask is 0), then an
// end byte under endMask (none when 0), from display byte y x L + x / 8 on,
// L being the bytes per line the BIOS keeps at 0040:004A. Source byte
// skipByte + i of plane row k (planes + k x widthStr) gives bit k of the
// pixels of the span's display byte i. Pixels outside the masks keep their
// colours; op is ignored and left at 0, the Graphics Controller in its plain
// write state. The caller keeps the span in display memory and provides the
// source bytes. In every 16-colour mode the same: display memory from its
// first byte (page 0 of VGALO and VGAMED, whatever the graphics library's
// active page), a line past the mode's last running on into the next page.
void LinePixel(const uint8_t* planes, int16_t widthStr, int16_t skipByte, uint8_t begMask,
               int16_t fullByte, uint8_t endMask, uint16_t x, uint16_t y);

}  // namespace grlibpcx
