// 16-colour PCX pictures decoded straight onto the screen: a window of the
// picture drawn at a screen position, scan line by scan line, with no
// picture buffer in between.
#pragma once

#include <cstdint>
#include <cstdio>

#include "pcx_reader.h"

namespace grlibpcx {

// Draws the dw x dh window at (dx, dy) of the picture (dw or dh -1 for the
// full width or height) with its top-left pixel at screen pixel (xS, yS),
// from the same sources as getPCX (writePCXMem: the size bytes of a file in
// memory, as pcx_reader.h says). The window is clipped against the
// picture: a negative dx or dy shrinks it without moving (xS, yS), and it is
// cut at the picture's right edge. Each drawn line replaces the screen's
// pixels with the picture's colours and leaves the rest alone; planes beyond
// nplanes draw as 0, and so does the part of the window past the end of a
// plane row (as getPCX decodes it). Lines below the picture are never
// reached. Results:
//   pcxDone         drawn (also when nothing of it remained to draw)
//   pcxNoMemory     no scan-line buffer: nothing read or drawn
//   pcxBadGeometry  refused: dw or dh below -1, nothing of the window left
//                   in the picture, or no planes or no bytes per line;
//                   nothing read, the screen and op untouched
//   pcxTruncated    the source ended early: the bytes it lacked draw as 0
// Apart from a refusal, the Graphics Controller is left in its plain write
// state and op at 0. A stream is left after the last scan line decoded:
// line dy + dh, or the picture's last line.
//
// Nothing is drawn outside display memory as the BIOS lays it out: lines of
// L bytes (the word at 0040:004A, 80 in the 640 x 480 mode), 8 x L pixels
// wide, as many whole lines as a 64 KB plane holds (819 at 80 bytes). Parts
// of the window beyond it are decoded all the same but not drawn. So too in
// VGALO and VGAMED: from display memory's first byte, page 0, whatever the
// graphics library's active page; lines past the mode's last go on into the next page.
int16_t writePCX(std::FILE* fp, const uint8_t* pic, PCXheader ph, int16_t xS, int16_t yS,
                 int16_t dx, int16_t dy, int16_t dw, int16_t dh);
int16_t writePCXMem(const uint8_t* pic, uint32_t size, PCXheader ph, int16_t xS, int16_t yS,
                    int16_t dx, int16_t dy, int16_t dw, int16_t dh);

}  // namespace grlibpcx
