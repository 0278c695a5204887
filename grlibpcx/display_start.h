// Moving pictures by hardware in the 640 x 480 16-colour mode: the display
// panned over a virtual screen to the pixel, the virtual screen's line width,
// and windows of display memory scrolled through the VGA's latches. In VGALO
// and VGAMED they work alike from the BIOS data of the mode set (8- and
// 14-line characters), on display memory from its first byte: the start
// address screenBegin writes replaces the graphics library's visual page.
#pragma once

#include <cstdint>

namespace grlibpcx {

// Makes pixel (x, y) of the virtual screen the display's top-left pixel:
// start address y x L + x / 8 in 16 bits (L the bytes per line the BIOS
// keeps at 0040:004A), written after a vertical retrace has ended, and pixel
// panning x mod 8, written in the next retrace, so that both apply from the
// same frame; each stretch of writes with interrupts masked. Takes one to
// two display frames. Refused, with nothing written or waited for: x below
// 0 or from 2048 on (x / 8 must fit in a byte), y below 0.
void screenBegin(int16_t x, int16_t y);

// Lays display memory out as a virtual screen of x x y pixels: x / 8 bytes a
// line in the BIOS's columns (low byte of 0040:004A), its rows y / character
// height less one (0040:0084), the page size rows x columns (0040:004C), and
// (x / 8) / 2 words a line in the CRT controller's Offset (CR 0x13), which
// the display takes at once. With x not a multiple of 16 the CRT controller's
// line is one byte shorter than the columns. Nothing is moved. Refused, with
// nothing written: x below 0 or from 2048 on, y below 0, or y / character
// height above 255 (or a character height of 0).
void screenChange(int16_t x, int16_t y);

// Copies the sw x sh window at (sx, sy) to (sx + sdx, sy + sdy) in display
// memory at 80 bytes a line, whatever screenChange set: sx, sw and sdx are
// taken in whole bytes of 8 pixels (an arithmetic shift right by 3, so -4
// pixels is -1 byte). Each byte is read into the latches and written back in
// write mode 1, all four planes at once; a move down, or right on the same
// lines, runs from the last byte backward, any other from the first forward,
// so that overlapping windows are copied whole. The place the window leaves
// keeps its pixels; the Graphics Controller ends in write mode 0. Refused,
// with nothing written: a width below 8 pixels or a height below 1, or a
// window or its destination not wholly within display memory (offsets 0 to
// 65,535).
void shiftWin(int16_t sx, int16_t sy, int16_t sw, int16_t sh, int16_t sdx, int16_t sdy);

}  // namespace grlibpcx
