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

// Blocks of 16 and 8 bytes as 64-bit lanes; the compiler maps the first onto
// the host's vector registers. Every operation below acts on each byte alike,
// so the result does not depend on the order of bytes within a lane.
typedef uint64_t Block16 __attribute__((vector_size(16)));
using Block8 = uint64_t;

template <class B>
B loadBlock(const uint8_t* p) {
    B b;
    std::memcpy(&b, p, sizeof b);
    return b;
}

template <class B>
void storeBlock(uint8_t* p, B b) {
    std::memcpy(p, &b, sizeof b);
}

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
    Block16 lEn16;   // lEn as the last two bytes of a block of otherwise whole bytes
    Block8 lEn8;
};

template <class B>
B closingMask(uint16_t lEn) {
    uint8_t bytes[sizeof(B)];
    std::memset(bytes, 0xFF, sizeof bytes);
    bytes[sizeof bytes - 2] = static_cast<uint8_t>(lEn >> 8);
    bytes[sizeof bytes - 1] = static_cast<uint8_t>(lEn);
    return loadBlock<B>(bytes);
}

// The aligned source byte A[k] = ((256 * P[k - 1] + P[k]) >> r) & 0xFF of the
// stream P, `before` being P[k - 1].
uint8_t aligned(const uint8_t* P, int32_t k, unsigned before, unsigned r) {
    return static_cast<uint8_t>((before << 8 | P[k]) >> r);
}

// Each byte's own bits moved right by r = 1 to 7, and the low bits of the
// byte before it moved into the top: blocks of A[k] from P[k] and P[k - 1].
template <class B>
B shifted(B own, B before, unsigned r) {
    const uint64_t ownBits = 0x0101010101010101u * (0xFFu >> r);
    return ((own >> r) & ownBits) | ((before << (8 - r)) & ~ownBits);
}

// E[k] = f(A[k], E[k]) for k from 0 to n - 1, n at least the block size,
// the last block only within `write`; A[k] is Q[k], or with `shift` the
// stream Q moved right by r bits (reads Q[-1]). The last block, which may
// overlap the one before it, is computed from the old bytes first and stored
// last.
template <class F, class B, bool shift>
void combineBlocks(const uint8_t* Q, uint8_t* E, int32_t n, unsigned r, B write) {
    auto source = [&](int32_t k) {
        const B own = loadBlock<B>(Q + k);
        if constexpr (shift) return shifted(own, loadBlock<B>(Q + k - 1), r);
        else return own;
    };
    const int32_t end = n - static_cast<int32_t>(sizeof(B));
    const B old = loadBlock<B>(E + end);
    const B last = (F::f(source(end), old) & write) | (old & ~write);
    for (int32_t k = 0; k < end; k += static_cast<int32_t>(sizeof(B)))
        storeBlock(E + k, F::f(source(k), loadBlock<B>(E + k)));
    storeBlock(E + end, last);
}

template <class F, class B>
void combineBlocks(const uint8_t* Q, uint8_t* E, int32_t n, unsigned r, B write) {
    if (r == 0) combineBlocks<F, B, false>(Q, E, n, r, write);
    else combineBlocks<F, B, true>(Q, E, n, r, write);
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

    // The whole byte pairs D[1] to D[2K] and the closing pair, a block at a
    // time when they fill one.
    const int32_t n = 2 * s.K + 2;
    if (n >= static_cast<int32_t>(sizeof(Block16))) return combineBlocks<F>(P + 1, D + 1, n, s.r, s.lEn16);
    if (n >= static_cast<int32_t>(sizeof(Block8))) return combineBlocks<F>(P + 1, D + 1, n, s.r, s.lEn8);
    for (int32_t k = 1; k < n - 1; ++k) D[k] = F::f(aligned(P, k, P[k - 1], s.r), D[k]);
    const uint16_t a = static_cast<uint16_t>(aligned(P, n - 1, P[n - 2], s.r) << 8 | aligned(P, n, P[n - 1], s.r));
    const uint16_t old = static_cast<uint16_t>(D[n - 1] << 8 | D[n]);
    const uint16_t pair = static_cast<uint16_t>((F::f(a, old) & s.lEn) | (old & s.rEn));
    D[n - 1] = static_cast<uint8_t>(pair >> 8);
    D[n] = static_cast<uint8_t>(pair);
}

// D[k] = f(S[k], D[k]) for k from 0 to n - 1.
template <class F>
void combineRun(const uint8_t* S, uint8_t* D, int32_t n) {
    if constexpr (std::is_same_v<F, Copy>) {
        std::memmove(D, S, static_cast<size_t>(n));
    } else {
        int32_t k = 0;
        for (; k + static_cast<int32_t>(sizeof(Block16)) <= n; k += static_cast<int32_t>(sizeof(Block16)))
            storeBlock(D + k, F::f(loadBlock<Block16>(S + k), loadBlock<Block16>(D + k)));
        for (; k < n; ++k) D[k] = F::f(S[k], D[k]);
    }
}

// Where the plane rows of a transfer lie: the rectangle's first byte in plane
// row 0 of its first row, the length of a plane row and the number of rows.
struct Walk {
    uint32_t ii1, ii2, n1, n2;
    int32_t rows;
};

// Rows top to bottom, plane rows in storage order; the mode's routine is
// chosen once for them all. When the rectangle covers whole plane rows of
// equal length at the same alignment, its rows are one run of bytes.
template <class F>
void transfer(const uint8_t* Buf1, uint8_t* Buf2, Walk w, const Span& s, bool oneRun) {
    if (oneRun) {
        combineRun<F>(Buf1 + w.ii1, Buf2 + w.ii2, static_cast<int32_t>(4 * w.n1) * w.rows);
        return;
    }
    const uint32_t ii1a = 4 * w.n1, ii2a = 4 * w.n2;
    for (int32_t y = 0; y < w.rows; ++y) {
        uint32_t i1 = w.ii1, i2 = w.ii2;
        for (int i = 0; i < 4; ++i) {
            planeRow<F>(Buf1 + i1, Buf2 + i2, s);
            i1 += w.n1;
            i2 += w.n2;
        }
        w.ii1 += ii1a;
        w.ii2 += ii2a;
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

    if (w <= 0 || h <= 0) return 0;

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
                    rEn,
                    closingMask<Block16>(lEn),
                    closingMask<Block8>(lEn)};
    const Walk walk{4 * n1 * static_cast<uint32_t>(dy1) + static_cast<uint32_t>(skipB1) + 4,
                    4 * n2 * static_cast<uint32_t>(dy2) + static_cast<uint32_t>(skipB2) + 4, n1, n2, h};
    const bool oneRun = dx1 == 0 && dx2 == 0 && w == wB1 && w == wB2 && (w & 7) == 0;
    switch (m) {
        case rasterCopy: transfer<Copy>(Buf1, Buf2, walk, span, oneRun); break;
        case rasterXor: transfer<Xor>(Buf1, Buf2, walk, span, oneRun); break;
        case rasterOr: transfer<Or>(Buf1, Buf2, walk, span, oneRun); break;
        case rasterAnd: transfer<And>(Buf1, Buf2, walk, span, oneRun); break;
        case rasterNot: transfer<Not>(Buf1, Buf2, walk, span, oneRun); break;
        default: break;  // an unknown mode changes nothing, however narrow the rectangle
    }
    return 0;
}

}  // namespace grlibpcx
