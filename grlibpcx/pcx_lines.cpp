// Run-length decoding of one PCX scan line from memory or from a stream.
#include "pcx_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace grlibpcx {

namespace {

constexpr uint8_t runTag = 0xC0;
constexpr uint8_t runCount = 0x3F;

// While the line still needs more than 8 x 63 bytes, the decoder is bound to
// read at least 8 more source bytes (each gives at most 63), so 8 can be
// looked at together: the literals among them are copied at once, and a run
// is stored as 8 copies and then the rest. Bytes stored past a literal
// stretch or a run are overwritten by what follows in the line.
void decodeMemoryLine(PcxSource& src, uint8_t* line, int32_t n) {
    constexpr int32_t longestRun = 63;
    constexpr uint64_t topBits = 0x8080808080808080;
    const uint8_t* p = src.pos;
    int32_t i = 0;
    while (n - i > 8 * longestRun) {
        uint64_t eight;
        std::memcpy(&eight, p, sizeof eight);
        std::memcpy(line + i, p, sizeof eight);
        const uint64_t tags = eight & eight << 1 & topBits;  // bit 7 of each byte with both top bits set
        const int literals = (std::endian::native == std::endian::little ? std::countr_zero(tags)
                                                                          : std::countl_zero(tags)) >> 3;
        p += literals;
        i += literals;
        if (literals == 8) continue;
        const int32_t count = p[0] & runCount;
        const uint8_t value = p[1];
        const uint64_t copies = value * uint64_t{0x0101010101010101};
        std::memcpy(line + i, &copies, sizeof copies);
        if (count > 8) std::memset(line + i + 8, value, static_cast<size_t>(count - 8));
        p += 2;
        i += count;
    }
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
void decodeStreamLine(PcxSource& src, uint8_t* __restrict line, int32_t n) {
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
