// Graphics Controller set-up for colour writes, the DAC palette and fades;
// the same in every 16-colour mode (the fades take the DAC registers of the
// graphics library's logical palette).
#pragma once

#include <cstdint>

namespace grlibpcx {

// Logical function of the colour writes: 0 replace, 1 AND, 2 OR, 3 XOR.
extern int8_t& op;

// Set-up for colour writes: every plane takes colour col from Set/Reset,
// combined by op with the latches; the caller loads the latches and sets the
// Bit Mask. closeScreen returns to CPU writes of all eight bits (Bit Mask
// 0xFF, no set/reset) and writes op itself, not op x 8, into Data Rotate /
// Function Select: only op = 0, which the library ensures, gives plain
// replacing writes.
void openScreen(uint8_t col);
void closeScreen();

// The reset sequence the span writer and the PCX decoders end with: op <- 0,
// openScreen(1), closeScreen(). Set/Reset is left at 1 but disabled.
void resetWrites();

// DAC tables are red, green, blue triples of 6-bit values for consecutive DAC
// registers; a 16-colour table is 16 triples of 8-bit values, as a PCX header holds.
void setOverscan(int8_t i);                                          // border colour
void getColor(int8_t* colorBuf, int16_t fir, int16_t num);           // read DAC registers
void setColor256(const int8_t* colorBuf, int16_t fir, int16_t num);  // load them at a retrace
void setColor(const uint8_t* colorBuf);  // the 16 colours from 8-bit RGB
void setColorOne(int8_t num, int8_t red, int8_t green, int8_t blue);  // one colour, 6-bit RGB

// Fades, one DAC load per display frame: screenPal from colOld to col over st
// steps (clamped to 1-63, then the exact target), screenOn from black to col,
// screenOff from the present colours to black; both over the DAC registers
// the logical palette uses. 0 done; 1 out of memory (message printed, DAC unchanged).
int16_t screenPal(const int8_t* col, const int8_t* colOld, int16_t st, int16_t beg, int16_t num);
int16_t screenOn(const int8_t* col, int16_t st);
int16_t screenOff(int16_t st);

}  // namespace grlibpcx
