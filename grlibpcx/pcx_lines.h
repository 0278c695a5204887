// PCX scan lines as the decoders that write picture buffers and the screen
// both read them: run-length decoding, the walk over a window's lines, and
// the shifts that align a line's bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "pcx_reader.h"

namespace grlibpcx {

// Bytes read ahead from a stream by one decoder call.
struct ReadAhead {
    static constexpr size_t size = 32 * 1024;
    uint8_t bytes[size];
};

// Where encoded bytes come from, each kind read by the one run-length rule:
// the bytes from pos to limit, and more as they run out.
//   Memory: from pos to limit, or without an end when limit is null (the
//     calls that take no length, whose callers vouch for it).
//   A stream that can be set back to where it stood (a regular file, or one
//     of the C library's streams in memory): read a block at a time into
//     `ahead`; endSource gives back by seeking what was read past the end.
//   Any other stream (a pipe, a terminal, a device): read only as far as
//     the line surely reaches, so that it never stands past the last byte
//     decoded.
// Past the end of a source every byte reads as 0 and `ended` is set.
struct PcxSource {
    std::FILE* fp;  // null: memory
    const uint8_t* pos;
    const uint8_t* limit;
    ReadAhead* ahead;  // a stream's blocks
    bool inBlocks;     // a stream that can be set back
    bool ended;
};

// The data of the picture: a stream from where it stands (just after the
// header), or the file in memory at pic from byte 128 on, without an end.
PcxSource pcxSource(std::FILE* fp, const uint8_t* pic, ReadAhead& ahead);

// The data of the picture that is the `size` bytes of a PCX file at pic.
PcxSource pcxMemorySource(const uint8_t* pic, uint32_t size);

// Leaves a stream exactly where reading it a byte at a time would have: after
// the last byte decoded, the bytes read ahead given back; at its end, if it
// ended. Called once a decoder has decoded its last line.
void endSource(PcxSource& src);

// Decodes the next scan line into line[0..n-1], n >= 1. A byte c with both
// top bits set is a run of c & 0x3F copies of the byte after it (0 copies
// possible); any other byte stands for itself. A run never carries over into
// the next line: its surplus copies are dropped. No byte is taken from the
// source that the run format does not make part of this line.
void decodeLine(PcxSource& src, uint8_t* line, int32_t n);

// Bytes after the decoded line in a scan-line buffer, for the alignment shifts.
inline constexpr int32_t lineSlack = 4;

// The line's n bytes, all planes together as one string of bits, shifted by
// 1 to 7 bits: left, the last byte taking its low bits from line[n]; or
// right, zeros entering at the front and the bits pushed out of the last
// byte going on into the slack, line[n] to line[n + 3].
void shiftLineLeft(uint8_t* line, int32_t n, int bits);
void shiftLineRight(uint8_t* line, int32_t n, int bits);

// Each of `rows` plane rows of bplin bytes shifted left by 1 to 7 bits on
// its own, zeros entering at its end: the bits past a plane row read as 0,
// never as the first bits of the next.
void shiftRowsLeft(uint8_t* line, int32_t bplin, int32_t rows, int bits);

// The scan lines of a window, lines first to stop - 1 of the picture's
// lines 0 to last, decoded one by one into `line`: n bytes, and `cleared`
// more after them that are zeroed before each line is decoded. Lines above
// the window are decoded and dropped; line stop is decoded and dropped, and
// decoding ends there or after the picture's last line.
struct WindowLines {
    PcxSource src;
    uint8_t* line;
    int32_t n, cleared;
    int32_t last, first, stop;
    int32_t y;   // the line in `line`
    bool blank;  // the source ended before line y: it is all zero, as are the lines after it
};

inline WindowLines windowLines(PcxSource src, uint8_t* line, int32_t n, int32_t cleared,
                               int32_t last, int32_t first, int32_t stop) {
    return {src, line, n, cleared, last, first, stop, -1, false};
}

// Decodes on to the window's next line; false once the window is complete.
bool nextWindowLine(WindowLines& lines);

}  // namespace grlibpcx
