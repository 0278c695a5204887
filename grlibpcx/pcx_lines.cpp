// Run-length decoding of one PCX scan line from memory or from a stream.
#include "pcx_lines.h"

#include <algorithm>
#include <cstring>

namespace grlibpcx {

namespace {

constexpr uint8_t runTag = 0xC0;
constexpr uint8_t runCount = 0x3F;

void decodeMemoryLine(PcxSource& src, uint8_t* line, int32_t n) {
    const uint8_t* p = src.pos;
    int32_t i = 0;
    while (i < n) {
        const uint8_t c = *p++;
        if ((c & runTag) != runTag) {
            line[i++] = c;
            continue;
        }
        const int32_t count = std::min<int32_t>(c & runCount, n - i);
        std::memset(line + i, *p++, static_cast<size_t>(count));
        i += count;
    }
    src.pos = p;
}

// One byte at a time through the stream's own buffer, so that the stream
// stands right after the line's last byte when the line is complete.
void decodeStreamLine(PcxSource& src, uint8_t* line, int32_t n) {
    int32_t i = 0;
    if (!src.ended) {
        flockfile(src.fp);
        while (i < n) {
            const int c = getc_unlocked(src.fp);
            if (c == EOF) break;
            if ((c & runTag) != runTag) {
                line[i++] = static_cast<uint8_t>(c);
                continue;
            }
            const int value = getc_unlocked(src.fp);
            if (value == EOF) break;  // a run of zeros, then zeros: the same as the fill below
            const int32_t count = std::min<int32_t>(c & runCount, n - i);
            std::memset(line + i, value, static_cast<size_t>(count));
            i += count;
        }
        funlockfile(src.fp);
    }
    if (i < n) {
        src.ended = true;
        std::memset(line + i, 0, static_cast<size_t>(n - i));
    }
}

}  // namespace

void decodeLine(PcxSource& src, uint8_t* line, int32_t n) {
    if (src.fp == nullptr)
        decodeMemoryLine(src, line, n);
    else
        decodeStreamLine(src, line, n);
}

}  // namespace grlibpcx
