// Run-length decoding of one PCX scan line, and the sources it reads from:
// memory, with or without an end, and streams.
#include "pcx_lines.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace grlibpcx {

namespace {

constexpr uint8_t runTag = 0xC0;
constexpr uint8_t runCount = 0x3F;
constexpr int32_t longestRun = 63;

// The rule itself: a byte with both top bits set is the tag of a run of
// c & 0x3F copies of the byte after it, which the end of the line cuts.
constexpr bool isRunTag(unsigned c) { return (c & runTag) == runTag; }

inline uint8_t* storeRun(uint8_t* out, uint8_t* end, unsigned tag, uint8_t value) {
    const int32_t count =
        std::min<int32_t>(static_cast<int32_t>(tag & runCount), static_cast<int32_t>(end - out));
    std::memset(out, value, static_cast<size_t>(count));
    return out + count;
}

// The number of line bytes that an item beginning with byte c stands for.
constexpr std::array<uint8_t, 256> itemCount = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned c = 0; c < 256; ++c)
        table[c] = static_cast<uint8_t>(isRunTag(c) ? c & runCount : 1);
    return table;
}();

// Stores the rest of a run longer than 8 bytes, out of line to keep the
// common case short.
[[gnu::noinline]] void fillOn(uint8_t* out, uint64_t copies, int32_t count) {
    for (int32_t k = 8; k < count - 8; k += 8) std::memcpy(out + k, &copies, sizeof copies);
    std::memcpy(out + count - 8, &copies, sizeof copies);
}

// Stores the run or literal at q at out, where at least 8 bytes of the line
// remain, and gives the position after it. No branch tells runs from
// literals, which alternate unpredictably.
inline uint8_t* putItem(const uint8_t* q, uint8_t* out) {
    const unsigned c = q[0];
    const uint64_t copies = q[(c + 0x40) >> 8] * uint64_t{0x0101010101010101};  // q[1] after a tag
    const int32_t count = itemCount[c];
    std::memcpy(out, &copies, sizeof copies);
    if (count > 8) fillOn(out, copies, count);
    return out + count;
}

// Where items 1 to 3 of eight source bytes begin and where item 3 ends, in
// four nibbles, indexed by the bits tagBits gives; item 0 begins at byte 0.
constexpr std::array<uint16_t, 256> fourItems = [] {
    std::array<uint16_t, 256> table{};
    for (unsigned tags = 0; tags < 256; ++tags) {
        unsigned at = 0, entry = 0;
        for (unsigned item = 0; item < 4; ++item) {
            at += 1 + (tags >> at & 1);
            entry |= at << 4 * item;
        }
        table[tags] = static_cast<uint16_t>(entry);
    }
    return table;
}();

// Bit k is set when q[k], k < 8, has both top bits set.
inline unsigned tagBits(const uint8_t* q) {
    uint64_t eight = 0;
    for (int k = 7; k >= 0; --k) eight = eight << 8 | q[k];
    const uint64_t tops = eight & eight << 1 & 0x8080808080808080;
    return static_cast<unsigned>(tops * 0x0002040810204081 >> 56);  // bit 8k + 7 to bit 56 + k
}

// Stores the four items at q whose places fourItems gave.
inline uint8_t* putFour(const uint8_t* q, unsigned at, uint8_t* out) {
    out = putItem(q, out);
    out = putItem(q + (at & 15), out);
    out = putItem(q + (at >> 4 & 15), out);
    return putItem(q + (at >> 8 & 15), out);
}

// Bytes one at a time for decodeEach: take() gives the next, or -1 at the
// end; giveBack() returns the last one taken, a run's tag whose value byte
// lies past the end, to be taken again once more is read.
template <bool bounded>
struct MemoryBytes {
    const uint8_t* p;
    const uint8_t* limit;
    int take() { return !bounded || p < limit ? *p++ : -1; }
    void giveBack() { --p; }
};

// A stream read with its lock held: it never stands past the byte taken last.
struct StreamBytes {
    std::FILE* fp;
    int take() { return getc_unlocked(fp); }
    void giveBack() {}  // at the stream's end: the tag is read, and then nothing
};

// The run-length rule item by item, to the end of the line or of the bytes.
template <class Bytes>
uint8_t* decodeEach(Bytes& in, uint8_t* out, uint8_t* end) {
    while (out < end) {
        const int c = in.take();
        if (c < 0) break;
        if (!isRunTag(static_cast<unsigned>(c))) {
            *out++ = static_cast<uint8_t>(c);
            continue;
        }
        const int value = in.take();
        if (value < 0) {
            in.giveBack();
            break;
        }
        out = storeRun(out, end, static_cast<unsigned>(c), static_cast<uint8_t>(value));
    }
    return out;
}

// The run-length rule, for every source. An item takes one or two source
// bytes and stands for at most 63 line bytes, so while the line needs
// m x 63 more, its next m items lie within the next 2m source bytes, all of
// which the byte-by-byte decoder would read, and none of them is cut. Bytes
// stored past an item are overwritten by the items that follow. From memory
// without an end every byte is there (`bounded` false); otherwise decoding
// stops before an item whose bytes run past limit, and the position of that
// item is returned.
template <bool bounded>
const uint8_t* decodeItems(const uint8_t* p, const uint8_t* limit, uint8_t*& out, uint8_t* end) {
    const auto has = [&p, limit](ptrdiff_t bytes) { return !bounded || limit - p >= bytes; };
    while (end - out >= 8 * longestRun && has(16)) {
        const unsigned tags = tagBits(p) | tagBits(p + 8) << 8;
        const unsigned first = fourItems[tags & 0xFF];
        const unsigned second = fourItems[tags >> (first >> 12) & 0xFF];
        out = putFour(p, first, out);
        p += first >> 12;
        out = putFour(p, second, out);
        p += second >> 12;
    }
    while (end - out >= 4 * longestRun && has(8)) {
        const unsigned at = fourItems[tagBits(p)];
        out = putFour(p, at, out);
        p += at >> 12;
    }
    while (end - out >= longestRun && has(2)) {
        const uint8_t* q = p;
        p += 1 + ((*p + 0x40) >> 8);
        out = putItem(q, out);
    }
    MemoryBytes<bounded> rest{p, limit};
    out = decodeEach(rest, out, end);
    return rest.p;
}

// Reads on behind what is left of the block (at most a run's tag whose
// value byte is still to come); false when the source has no more.
bool readOn(PcxSource& src) {
    if (!src.inBlocks) return false;
    const bool tagLeft = src.pos < src.limit;
    uint8_t* bytes = src.ahead->bytes;
    if (tagLeft) bytes[0] = *src.pos;
    const size_t left = tagLeft ? 1 : 0;
    const size_t read = std::fread(bytes + left, 1, ReadAhead::size - left, src.fp);
    src.pos = bytes;
    src.limit = bytes + left + read;
    return read > 0;
}

// The rest of a line once the source has ended: zeros.
void endLine(PcxSource& src, uint8_t* out, uint8_t* end) {
    src.ended = true;
    std::memset(out, 0, static_cast<size_t>(end - out));
}

void decodeBoundedLine(PcxSource& src, uint8_t* out, uint8_t* end) {
    for (;;) {
        src.pos = decodeItems<true>(src.pos, src.limit, out, end);
        if (out == end) return;
        if (src.ended || !readOn(src)) break;
    }
    src.pos = src.limit;  // a run's tag at the very end is read, and then nothing
    endLine(src, out, end);
}

// A stream that cannot give bytes back, one item at a time through its own
// buffer, so that it stands right after the line's last byte when the line
// is complete.
void decodeByteLine(PcxSource& src, uint8_t* out, uint8_t* end) {
    if (!src.ended) {
        flockfile(src.fp);
        StreamBytes in{src.fp};
        out = decodeEach(in, out, end);
        funlockfile(src.fp);
    }
    if (out < end) endLine(src, out, end);
}

// Whether bytes read ahead can be given back by seeking: for a stream on a
// file descriptor only when it is a regular file (a device may accept a seek
// and still not give its bytes again), for one of the C library's streams in
// memory when it can tell its position.
bool seeksBack(std::FILE* fp) {
    const int fd = fileno(fp);
    if (fd < 0) return ftello(fp) >= 0;
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// What a memory source of no bytes points at.
constexpr uint8_t noBytes[1] = {};

}  // namespace

PcxSource pcxSource(std::FILE* fp, const uint8_t* pic, ReadAhead& ahead) {
    if (fp == nullptr) return {nullptr, pic + pcxHeaderSize, nullptr, nullptr, false, false};
    return {fp, ahead.bytes, ahead.bytes, &ahead, seeksBack(fp), false};
}

PcxSource pcxMemorySource(const uint8_t* pic, uint32_t size) {
    if (pic == nullptr) return {nullptr, noBytes, noBytes, nullptr, false, false};
    const uint8_t* end = pic + size;
    return {nullptr, size > pcxHeaderSize ? pic + pcxHeaderSize : end, end, nullptr, false, false};
}

void decodeLine(PcxSource& src, uint8_t* line, int32_t n) {
    uint8_t* out = line;
    if (src.fp == nullptr && src.limit == nullptr)
        src.pos = decodeItems<false>(src.pos, nullptr, out, line + n);
    else if (src.fp != nullptr && !src.inBlocks) decodeByteLine(src, out, line + n);
    else decodeBoundedLine(src, out, line + n);
}

// Seeking also clears the end-of-file mark that reading ahead may have set;
// a stream that ended keeps it, as it would have a byte at a time.
void endSource(PcxSource& src) {
    if (src.inBlocks && !src.ended)
        fseeko(src.fp, -static_cast<off_t>(src.limit - src.pos), SEEK_CUR);
}

void shiftLineLeft(uint8_t* line, int32_t n, int bits) {
    for (int32_t i = 0; i < n; ++i)
        line[i] = static_cast<uint8_t>(line[i] << bits | line[i + 1] >> (8 - bits));
}

void shiftRowsLeft(uint8_t* line, int32_t bplin, int32_t rows, int bits) {
    for (uint8_t* row = line; row < line + rows * bplin; row += bplin) {
        for (int32_t i = 0; i + 1 < bplin; ++i)
            row[i] = static_cast<uint8_t>(row[i] << bits | row[i + 1] >> (8 - bits));
        row[bplin - 1] = static_cast<uint8_t>(row[bplin - 1] << bits);
    }
}

// Backwards, so that it works in place: each byte hands its low bits on to
// the next before it is shifted.
void shiftLineRight(uint8_t* line, int32_t n, int bits) {
    for (int32_t i = n + lineSlack - 2; i >= 0; --i) {
        line[i + 1] = static_cast<uint8_t>(line[i + 1] | line[i] << (8 - bits));
        line[i] = static_cast<uint8_t>(line[i] >> bits);
    }
}

bool nextWindowLine(WindowLines& lines) {
    while (++lines.y <= lines.last) {
        if (!lines.blank) {
            lines.blank = lines.src.ended;
            std::memset(lines.line + lines.n, 0, static_cast<size_t>(lines.cleared));
            decodeLine(lines.src, lines.line, lines.n);
        }
        if (lines.y == lines.stop) return false;
        if (lines.y >= lines.first) return true;
    }
    return false;
}

}  // namespace grlibpcx
