// 16-colour PCX pictures: the 128-byte header, and decoding a window of a
// picture into a picture buffer, from a stream or from a PCX file in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace grlibpcx {

// The 128-byte header at the start of a PCX file; multi-byte fields are
// little-endian in the file. The picture is x2 - x1 + 1 by y2 - y1 + 1 pixels
// (widthPCX, heightPCX); a scan line is nplanes plane rows of bplin bytes,
// plane k holding colour bit k.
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

// The picture's width and height in pixels from the header's corners: up to
// 65,536, and below 1 for corners the wrong way round, which checkPCX refuses.
inline int32_t widthPCX(const PCXheader& h) { return int32_t{h.x2} - h.x1 + 1; }
inline int32_t heightPCX(const PCXheader& h) { return int32_t{h.y2} - h.y1 + 1; }

// The header record the program and the cursor shape read pictures through.
extern PCXheader& ph;

// Results of getPCX and writePCX, which return them as int16_t.
enum PcxResult : int16_t {
    pcxDone = 0,
    pcxNoMemory = 1,  // no scan-line buffer: nothing written
    // The header or the window outside what the lines hold: nothing written.
    pcxBadGeometry = 2,
    // The source ended early: the bytes it lacked read as 0.
    pcxTruncated = 3,
};

// A picture comes from a source: the stream fp or, when fp is null, a whole
// PCX file in memory at pic. The calls that take no length read memory as
// far as the picture's lines take them: the caller vouches that the file is
// that long. Each of them has a twin of the same name ending in Mem that
// takes the file's length in bytes instead of a stream, and reads what lies
// past it as a stream that ends there: as 0, with the same results.
//
// A stream is read from where it stands, and each call leaves it exactly
// where reading it a byte at a time would: after the last byte it used, its
// end-of-file mark set only when it ended. A stream that can be set back (a
// regular file, or one of the C library's streams in memory such as
// fmemopen's) is read in blocks of 32 KB and what was read past the last
// line given back by seeking; a pipe, a terminal or a device is read only as
// far as each line surely reaches, with what follows still to be read.

// The rules of a header, in the order checkHeaderPCX checks them (encod,
// bitpx and nplanes each a signed byte).
enum PcxHeaderRule : int16_t {
    pcxHeaderFits = 0,
    pcxHeaderCut = 1,     // the source ends within the 128 bytes
    pcxNotRunLength = 2,  // encod above 1
    pcxPixelBits = 3,     // bitpx outside 1 to 2
    pcxPlaneCount = 4,    // nplanes outside 0 to 4
};

// Reads the 128-byte header from the stream fp or, when fp is null, from the
// first `size` bytes of the file at pic (any past them as 0) into *ph, and
// gives the first rule it breaks, or pcxHeaderFits; only a header that fits
// has its palette copied to colorBuf[0..47]. A stream is left after the
// header, or at its end.
PcxHeaderRule checkHeaderPCX(std::FILE* fp, const uint8_t* pic, uint32_t size, PCXheader* ph,
                             uint8_t* colorBuf);

// Reads the header as checkHeaderPCX does, the whole 128 bytes at pic from
// memory: 0 accepted (its palette copied to colorBuf[0..47]), 1 rejected,
// whichever rule it breaks.
int16_t headerPCX(std::FILE* fp, const uint8_t* pic, PCXheader* ph, uint8_t* colorBuf);
int16_t headerPCXMem(const uint8_t* pic, uint32_t size, PCXheader* ph, uint8_t* colorBuf);

// The rules of a window that getPCX decodes, in the order they are checked:
// checkPCX gives the first one the header and window break, or pcxWindowFits.
// w or h -1 stand for the picture's full width or height.
enum PcxWindowRule : int16_t {
    pcxWindowFits = 0,
    pcxNoColumns = 1,       // x2 lies left of x1
    pcxNoRows = 2,          // y2 lies above y1
    pcxWindowSize = 3,      // w or h outside 1 to 32767
    pcxWindowPosition = 4,  // dx or dy negative
    pcxNoPlanes = 5,        // nplanes below 1
    pcxNoLineBytes = 6,     // bplin below 1
};
PcxWindowRule checkPCX(const PCXheader& header, int16_t dx, int16_t dy, int16_t w, int16_t h);

// For a program's message, the text of a decoder's result, of a rule that
// checkHeaderPCX gave for `header` or of one that checkPCX gave, with the
// value of the field where it names one: "8 bits per pixel (1 or 2
// accepted)". Written to text, cut to `size` bytes with its ending 0; a value
// outside its list gets "no such result" or "no such rule".
void textPCX(PcxResult result, char* text, size_t size);
void textHeaderPCX(PcxHeaderRule rule, const PCXheader& header, char* text, size_t size);
void textCheckPCX(PcxWindowRule rule, const PCXheader& header, char* text, size_t size);

// Decodes the w x h window at (dx, dy) of the picture (w or h -1 for the full
// size) into the picture buffer Buf, then leaves the Graphics Controller in
// its plain write state. Pixel x1 of the picture is bit 7 - (x1 mod 8) of the
// first byte of each plane row. Refused with pcxBadGeometry, before anything
// is read or written, when checkPCX finds a rule broken; planes beyond
// nplanes read as 0, and so does the part of the window past the end of a
// plane row (its bits are never taken from the next plane). Rows of the
// window below the picture are not written. A stream is left after the last
// scan line decoded.
int16_t getPCX(std::FILE* fp, const uint8_t* pic, PCXheader ph, uint8_t* Buf, int16_t dx,
               int16_t dy, int16_t w, int16_t h);
int16_t getPCXMem(const uint8_t* pic, uint32_t size, PCXheader ph, uint8_t* Buf, int16_t dx,
                  int16_t dy, int16_t w, int16_t h);

}  // namespace grlibpcx
