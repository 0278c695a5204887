// Picture buffers: allocation, and the transfer of a rectangle from one buffer
// into another under a raster mode, bit-exact at any pixel alignment.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "dos.h"
#include "grlibpcx.h"

namespace grlibpcx {

namespace {

// Width or height: the little-endian header word at `at` plus one.
int32_t sizeFromHeader(const uint8_t* buf, int at) {
    return (buf[at] | buf[at + 1] << 8) + 1;
}

// The raster functions of s (aligned source) and d (old destination), for
// single bytes and for words of several bytes alike.
struct Copy {
    template <class T> static T f(T s, T) { return s; }
};
struct Xor {
    template <class T> static T f(T s, T d) { return static_cast<T>(s ^ d); }
};
struct Or {
    template <class T> static T f(T s, T d) { return static_cast<T>(s | d); }
};
struct And {
    template <class T> static T f(T s, T d) { return static_cast<T>(s & d); }
};
struct Not {
    template <class T> static T f(T s, T) { return static_cast<T>(~s); }
};

// 16 bytes as two 64-bit lanes; the compiler maps it onto the host's vector
// registers. Every operation below acts on each byte alike, so the result
// does not depend on the order of bytes within a lane.
typedef uint64_t Block __attribute__((vector_size(16)));
constexpr int32_t blockBytes = sizeof(Block);

Block loadBlock(const uint8_t* p) {
    Block b;
    std::memcpy(&b, p, sizeof b);
    return b;
}

void storeBlock(uint8_t* p, Block b) { std::memcpy(p, &b, sizeof b); }

// What every plane row of one transfer shares.
struct Span {
    bool sh;         // the row lies inside one destination byte
    bool left;       // left-shift routines: the source stream starts at S[1], S[0] before it
    unsigned r;      // the aligned bytes are that stream moved right by r bits, 0 to 7
    int32_t K;       // whole byte pairs after the first destination byte
    uint8_t write;   // bits of D[0] the rectangle covers,
    uint8_t keep;    // and the others
    uint16_t lEn;    // bits of the closing pair the rectangle covers,
    uint16_t rEn;    // and the others
};

// The aligned source byte A[k] = ((256 * P[k - 1] + P[k]) >> r) & 0xFF of the
// stream P, `before` being P[k - 1].
uint8_t aligned(const uint8_t* P, int32_t k, unsigned before, unsigned r) {
    return static_cast<uint8_t>((before << 8 | P[k]) >> r);
}


// D[1] to D[count] become f(A[k], D[k]); reads P[0] to P[count]. Blocks of
// bytes first, the rest byte by byte, with the same result as byte pairs.
template <class F>
void wholeBytes(const uint8_t* P, uint8_t* D, int32_t count, unsigned r) {
    int32_t k = 1;
    if (r == 0) {
        if constexpr (std::is_same_v<F, Copy>) {
            std::memmove(D + 1, P + 1, static_cast<size_t>(count));
            return;
        }
        for (; k + blockBytes - 1 <= count; k += blockBytes)
            storeBlock(D + k, F::f(loadBlock(P + k), loadBlock(D + k)));
    } else {
        // Each byte's own bits moved right by r, and the low bits of the byte
        // before it moved into the top.
        const uint64_t ownBits = 0x0101010101010101u * (0xFFu >> r);
        for (; k + blockBytes - 1 <= count; k += blockBytes) {
            const Block a = ((loadBlock(P + k) >> r) & ownBits) |
                            ((loadBlock(P + k - 1) << (8 - r)) & ~ownBits);
            storeBlock(D + k, F::f(a, loadBlock(D + k)));
        }
    }
    for (; k <= count; ++k) D[k] = F::f(aligned(P, k, P[k - 1], r), D[k]);
}

// One plane row: S from the rectangle's first source byte, D from its first
// destination byte. Reads S[0] to S[2K + 2] (right shifts) or S[2K + 3] (left
// shifts), reads and writes D[0] to D[2K + 2]; bits outside the masks are
// written back as they were.
template <class F>
void planeRow(const uint8_t* S, uint8_t* D, const Span& s) {
    const uint8_t* P = s.left ? S + 1 : S;
    const uint8_t a0 = aligned(P, 0, s.left ? S[0] : 0u, s.r);
    D[0] = static_cast<uint8_t>((F::f(a0, D[0]) & s.write) | (D[0] & s.keep));
    if (s.sh) return;

    const int32_t last = 2 * s.K;
    wholeBytes<F>(P, D, last, s.r);

    const uint16_t a = static_cast<uint16_t>(aligned(P, last + 1, P[last], s.r) << 8 |
                                             aligned(P, last + 2, P[last + 1], s.r));
    const uint16_t old = static_cast<uint16_t>(D[last + 1] << 8 | D[last + 2]);
    const uint16_t pair = static_cast<uint16_t>((F::f(a, old) & s.lEn) | (old & s.rEn));
    D[last + 1] = static_cast<uint8_t>(pair >> 8);
    D[last + 2] = static_cast<uint8_t>(pair);
}

using PlaneRow = void (*)(const uint8_t*, uint8_t*, const Span&);

PlaneRow routineOf(int16_t m) {
    switch (m) {
        case rasterCopy: return planeRow<Copy>;
        case rasterXor: return planeRow<Xor>;
        case rasterOr: return planeRow<Or>;
        case rasterAnd: return planeRow<And>;
        case rasterNot: return planeRow<Not>;
        default: return nullptr;
    }
}

}  // namespace

uint8_t* memoPic(int16_t w, int16_t h) {
    // Sizes below 1 would give a header that claims more than the block holds.
    if (w < 1 || h < 1) return nullptr;
    const int32_t sizeBuf = ((int32_t{w} + 15) >> 3) * 4 * (int32_t{h} + 1) + 6;
    auto* buf = static_cast<uint8_t*>(dos::farmalloc(static_cast<uint32_t>(sizeBuf)));
    if (!buf) {
        dos::printf("\x8D\xA5 \xE5\xA2\xA0\xE2\xA0\xA5\xE2 \xAF\xA0\xAC\xEF\xE2\xA8!\n");
        return nullptr;
    }
    buf[0] = static_cast<uint8_t>((w - 1) & 0xFF);
    buf[1] = static_cast<uint8_t>(((w - 1) >> 8) & 0xFF);
    buf[2] = static_cast<uint8_t>((h - 1) & 0xFF);
    buf[3] = static_cast<uint8_t>(((h - 1) >> 8) & 0xFF);
    return buf;
}

int16_t movePic(const uint8_t* Buf1, uint8_t* Buf2, int16_t m, int16_t dx2, int16_t dy2,
                int16_t dx1, int16_t dy1, int16_t dw, int16_t dh) {
    if (!Buf1 || !Buf2) return 1;
    const int32_t wB1 = sizeFromHeader(Buf1, 0), hB1 = sizeFromHeader(Buf1, 2);
    const int32_t wB2 = sizeFromHeader(Buf2, 0), hB2 = sizeFromHeader(Buf2, 2);
    if (dx1 >= wB1 || dy1 >= hB1 || dx2 >= wB2 || dy2 >= hB2) return 1;
    // Negative positions would address bytes before the data: refused alike.
    if (dx1 < 0 || dy1 < 0 || dx2 < 0 || dy2 < 0) return 1;

    // Held in 32 bits: a buffer may be 65,536 pixels wide.
    int32_t w = dw, h = dh;
    if (w == -1 || w > wB1) w = wB1;
    if (h == -1 || h > hB1) h = hB1;
    if (dx1 + w > wB1) w = wB1 - dx1;
    if (dy1 + h > hB1) h = hB1 - dy1;
    if (dx2 + w > wB2) w = wB2 - dx2;
    if (dy2 + h > hB2) h = hB2 - dy2;

    // An unknown mode changes nothing, however narrow the rectangle.
    const PlaneRow routine = routineOf(m);
    if (!routine || w <= 0 || h <= 0) return 0;

    const bool sh = (dx2 & 7) + w < 8;
    const uint32_t n1 = static_cast<uint32_t>(wB1 + 7) >> 3;
    const uint32_t n2 = static_cast<uint32_t>(wB2 + 7) >> 3;
    const int32_t skipB1 = dx1 >> 3, skipB2 = dx2 >> 3;
    const uint8_t rBeg = static_cast<uint8_t>(0xFF >> (dx2 & 7));
    const uint8_t lBeg = static_cast<uint8_t>(~rBeg);
    const int32_t fullB = (w - (8 - (dx2 & 7))) >> 3;
    const uint8_t rEnd = static_cast<uint8_t>(0xFF >> ((dx2 + w) & 7));
    const uint8_t lEnd = static_cast<uint8_t>(~rEnd);
    uint16_t rEn = static_cast<uint16_t>(0xFFFF >> ((dx2 + w) & 7));
    if (fullB & 1) rEn = static_cast<uint16_t>(rEn >> 8);
    const uint16_t lEn = static_cast<uint16_t>(~rEn);
    int8_t l = static_cast<int8_t>((dx1 & 7) - (dx2 & 7));
    const bool left = l > 0;
    if (!left) l = static_cast<int8_t>(-l);
    const int8_t l1 = static_cast<int8_t>(8 - l);

    // A right shift by l; a left shift by l is a right shift by l1 of the
    // stream one byte on.
    const Span span{sh,
                    left,
                    static_cast<unsigned>(left ? l1 : l),
                    fullB >> 1,
                    static_cast<uint8_t>(sh ? rBeg & lEnd : rBeg),
                    static_cast<uint8_t>(sh ? lBeg | rEnd : lBeg),
                    lEn,
                    rEn};

    uint32_t ii1 = 4 * n1 * static_cast<uint32_t>(dy1) + static_cast<uint32_t>(skipB1) + 4;
    uint32_t ii2 = 4 * n2 * static_cast<uint32_t>(dy2) + static_cast<uint32_t>(skipB2) + 4;
    const uint32_t ii1a = 4 * n1, ii2a = 4 * n2;
    for (int32_t y = 0; y < h; ++y) {
        uint32_t i1 = ii1, i2 = ii2;
        for (int i = 0; i < 4; ++i) {
            routine(Buf1 + i1, Buf2 + i2, span);
            i1 += n1;
            i2 += n2;
        }
        ii1 += ii1a;
        ii2 += ii2a;
    }
    return 0;
}

}  // namespace grlibpcx
