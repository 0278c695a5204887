// GRLIBPCX: a graphics library for the 640 x 480 16-colour planar VGA mode.
// Picture buffers and rectangle transfer, 16-colour PCX decoding, Graphics
// Controller set-up, the DAC palette and fades.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace grlibpcx {

// ---- Picture buffers ------------------------------------------------------
// A picture buffer: width - 1 and height - 1 as little-endian 16-bit words,
// then the rows from the top, each four plane rows of (width + 7) / 8 bytes
// for colour bits 3, 2, 1, 0; the leftmost pixel of a byte is its bit 7.

// Raster modes of movePic (the numbering of putimage's operation).
inline constexpr int16_t rasterCopy = 0;
inline constexpr int16_t rasterXor = 1;
inline constexpr int16_t rasterOr = 2;
inline constexpr int16_t rasterAnd = 3;
inline constexpr int16_t rasterNot = 4;

// A buffer of w x h pixels on the far heap with its header written, or null
// (after the message "Не хватает памяти!"; without it for w or h below 1).
uint8_t* memoPic(int16_t w, int16_t h);

// Transfers the dw x dh rectangle at (dx1, dy1) of Buf1 to (dx2, dy2) of Buf2
// under raster mode m, clipped to both buffers; -1 for dw or dh means as much
// as the source holds. 0 done, 1 refused (a position outside its buffer, or
// negative). An unknown mode, or a size of 0 or below -1, changes nothing.
// Each buffer needs 2 bytes of memory after its data.
int16_t movePic(const uint8_t* Buf1, uint8_t* Buf2, int16_t m, int16_t dx2, int16_t dy2,
                int16_t dx1, int16_t dy1, int16_t dw, int16_t dh);

// ---- PCX pictures ----------------------------------------------------------
// The 128-byte header at the start of a PCX file; multi-byte fields are
// little-endian in the file. The picture is x2 - x1 + 1 by y2 - y1 + 1 pixels;
// a scan line is nplanes plane rows of bplin bytes, plane k holding colour bit k.
inline constexpr size_t pcxHeaderSize = 128;

struct PCXheader {
    int8_t manuf;
    int8_t hard;
    int8_t encod;
    int8_t bitpx;
    int16_t x1, y1, x2, y2;
    int16_t hres, vres;
    uint8_t clrma[48];
    int8_t vmode;
    int8_t nplanes;
    int16_t bplin;
    int16_t palinfo;
    int16_t shres, svres;
    int8_t xtra[54];
};

// The header record the program and the cursor shape read pictures through.
extern PCXheader ph;

// Results of getPCX.
inline constexpr int16_t pcxDone = 0;
inline constexpr int16_t pcxNoMemory = 1;     // no scan-line buffer: nothing written
inline constexpr int16_t pcxBadGeometry = 2;  // header or window outside what the lines hold: nothing written
inline constexpr int16_t pcxTruncated = 3;    // the stream ended early: the bytes it lacked read as 0

// Reads the 128-byte header from the stream fp or, when fp is null, from the
// PCX file in memory at pic. 0 accepted (its palette copied to colorBuf[0..47]),
// 1 rejected: encod above 1, bitpx outside 1 to 2 or nplanes outside 0 to 4
// (each a signed byte), or a stream that ends within the header.
int16_t headerPCX(std::FILE* fp, const uint8_t* pic, PCXheader* ph, uint8_t* colorBuf);

// Decodes the w x h window at (dx, dy) of the picture (w or h -1 for the full
// size) into the picture buffer Buf, then leaves the Graphics Controller in
// its plain write state. Pixel x1 of the picture is bit 7 - (x1 mod 8) of the
// first byte of each plane row. Refused with pcxBadGeometry, before anything
// is written, unless 1 <= w, h <= 32767, dx, dy >= 0, x1 <= x2, y1 <= y2,
// nplanes >= 1, bplin >= 1 and the window's bytes lie within one plane row;
// planes beyond nplanes read as 0. Rows of the window below the picture are
// not written. A stream is left after the last scan line decoded; a memory
// source has no end, so the caller vouches for its length.
int16_t getPCX(std::FILE* fp, const uint8_t* pic, PCXheader ph, uint8_t* Buf, int16_t dx,
               int16_t dy, int16_t w, int16_t h);

// ---- Graphics Controller set-up, DAC palette and fades ---------------------
// Logical function of the colour writes: 0 replace, 1 AND, 2 OR, 3 XOR.
extern int8_t op;

// Set-up for colour writes: every plane takes colour col from Set/Reset,
// combined by op with the latches; the caller loads the latches and sets the
// Bit Mask. closeScreen returns to plain CPU writes (Bit Mask 0xFF, no
// set/reset, function op itself).
void openScreen(uint8_t col);
void closeScreen();

// DAC tables are red, green, blue triples of 6-bit values for consecutive DAC
// registers; a 16-colour table is 16 triples of 8-bit values, as a PCX header holds.
void setOverscan(int8_t i);                                       // border colour
void getColor(int8_t* colorBuf, int16_t fir, int16_t num);        // read DAC registers
void setColor256(const int8_t* colorBuf, int16_t fir, int16_t num);  // load them at a retrace
void setColor(const uint8_t* colorBuf);                           // the 16 colours from 8-bit RGB
void setColorOne(int8_t num, int8_t red, int8_t green, int8_t blue);  // one colour, 6-bit RGB

// Fades, one DAC load per display frame: screenPal from colOld to col over st
// steps (clamped to 1-63, then the exact target), screenOn from black to col,
// screenOff from the present colours to black; both over the DAC registers
// the logical palette uses. 0 done; 1 out of memory (message printed, DAC unchanged).
int16_t screenPal(const int8_t* col, const int8_t* colOld, int16_t st, int16_t beg, int16_t num);
int16_t screenOn(const int8_t* col, int16_t st);
int16_t screenOff(int16_t st);

}  // namespace grlibpcx
