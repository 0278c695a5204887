// The plane-row routines of movePic, as templates over the widest block of
// bytes a variant moves at once. Each variant's source includes this file
// and is compiled for its own instructions; everything here has internal
// linkage, and nothing calls an inline function of the standard library,
// whose one out-of-line copy the linker could take from any variant, so that
// no variant's code can stand in for another's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "picture_buffer.h"
#include "transfer_rows.h"

namespace grlibpcx {

namespace {

// The raster functions of s (aligned source) and d (old destination), for
// single bytes and for words of several bytes alike.
struct Copy {
    template <class T>
    static T f(T s, T) {
        return s;
    }
};
struct Xor {
    template <class T>
    static T f(T s, T d) {
        return static_cast<T>(s ^ d);
    }
};
struct Or {
    template <class T>
    static T f(T s, T d) {
        return static_cast<T>(s | d);
    }
};
struct And {
    template <class T>
    static T f(T s, T d) {
        return static_cast<T>(s & d);
    }
};
struct Not {
    template <class T>
    static T f(T s, T) {
        return static_cast<T>(~s);
    }
};

// Blocks of 16, 32 and 64 bytes as 64-bit lanes; the compiler maps them onto
// the vector registers the variant is built for. Every operation below acts
// on each byte alike, so the result does not depend on the order of bytes
// within a lane or a word.
typedef uint64_t Block16 __attribute__((vector_size(16)));
typedef uint64_t Block32 __attribute__((vector_size(32)));
typedef uint64_t Block64 __attribute__((vector_size(64)));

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

// The bits of D[k] the rectangle covers: from the left edge in D[0], up to
// the right edge in D[rowBytes - 1], all of the bytes in between.
uint8_t writeMask(int32_t k, const RowTransfer& t) {
    uint8_t m = 0xFF;
    if (k == 0) m &= t.firstMask;
    if (k == t.rowBytes - 1) m &= t.lastMask;
    return m;
}

// A transfer's masks and shift as blocks of type B, formed once per transfer.
template <class B>
struct Lanes {
    unsigned rightShift;
    B own;   // in each byte, the bits that come from P[k] itself
    B head;  // write masks of the block at D[0]
    B tail;  // write masks of the block that ends at D[rowBytes - 1]
};

template <class B>
Lanes<B> lanes(const RowTransfer& t) {
    constexpr int32_t size = sizeof(B);
    uint8_t own[size], head[size], tail[size];
    std::memset(own, 0xFF >> t.rightShift, sizeof own);
    for (int32_t k = 0; k < size; ++k) {
        head[k] = writeMask(k, t);
        tail[k] = writeMask(t.rowBytes - size + k, t);
    }
    return {t.rightShift, loadBlock<B>(own), loadBlock<B>(head), loadBlock<B>(tail)};
}

// For two 8-byte windows in one block: head (and tail alike) holds the head
// masks of the first window beside the tail masks of the second.
Lanes<Block16> halvesLanes(const RowTransfer& t) {
    const Lanes<uint64_t> c = lanes<uint64_t>(t);
    return {t.rightShift, Block16{c.own, c.own}, Block16{c.head, c.tail}, Block16{c.head, c.tail}};
}

// The aligned bytes A[k] to A[k + sizeof(B) - 1] from own = P[k] to P[k +
// sizeof(B) - 1] and before = P[k - 1] to P[k + sizeof(B) - 2]: each byte's
// own bits moved right by r, the low bits of the byte before it moved into
// the top.
template <class B>
B shifted(B own, B before, const Lanes<B>& c) {
    const unsigned shift = c.rightShift;
    return static_cast<B>(((own >> shift) & c.own) | ((before << (8 - shift)) & ~c.own));
}

template <class B, bool shift>
B aligned(const uint8_t* P, const Lanes<B>& c) {
    if constexpr (shift) return shifted(loadBlock<B>(P), loadBlock<B>(P - 1), c);
    else return loadBlock<B>(P);
}

// x where the mask m is set, d elsewhere.
template <class B>
B blend(B x, B d, B m) {
    return static_cast<B>(d ^ ((x ^ d) & m));
}

// A plane row of sizeof(B) to 2 * sizeof(B) bytes as two blocks, at D[0] and
// ending at D[rowBytes - 1]. Both are formed from the old bytes and share their
// masks where they overlap, so they agree there.
template <class F, class B, bool shift>
void pairRow(const uint8_t* P, uint8_t* D, int32_t hi, const Lanes<B> c) {
    const B d0 = loadBlock<B>(D), d1 = loadBlock<B>(D + hi);
    const B b0 = blend(F::f(aligned<B, shift>(P, c), d0), d0, c.head);
    const B b1 = blend(F::f(aligned<B, shift>(P + hi, c), d1), d1, c.tail);
    storeBlock(D, b0);
    storeBlock(D + hi, b1);
}

// A plane row of 9 to 16 bytes as two 8-byte windows, at D[0] and ending at
// D[rowBytes - 1], held as the halves of one block; stored low half first, they
// agree where they overlap.
Block16 loadHalves(const uint8_t* p, int32_t hi) {
    return Block16{loadBlock<uint64_t>(p), loadBlock<uint64_t>(p + hi)};
}

template <class F, bool shift>
void halvesRow(const uint8_t* P, uint8_t* D, int32_t hi, const Lanes<Block16> c) {
    const Block16 own = loadHalves(P, hi);
    Block16 a = own;
    if constexpr (shift) a = shifted(own, loadHalves(P - 1, hi), c);
    const Block16 d = loadHalves(D, hi);
    const Block16 b = blend(F::f(a, d), d, c.head);
    storeBlock(D, b[0]);
    storeBlock(D + hi, b[1]);
}

// A plane row of more than 2 * sizeof(B) bytes: a masked block at D[0], whole
// blocks from the first address after it that is a multiple of the block's
// size (a store that spans two cache lines costs twice), and a masked block
// ending at D[rowBytes - 1]. Blocks that overlap one stored before them are formed
// from the old bytes first, so that they agree where they overlap.
template <class F, class B, bool shift>
void longRow(const uint8_t* P, uint8_t* D, int32_t rowBytes, const Lanes<B> c) {
    constexpr int32_t size = sizeof(B);
    const int32_t end = rowBytes - size;
    const int32_t k0 = size - static_cast<int32_t>(reinterpret_cast<uintptr_t>(D) & (size - 1));
    const B dEnd = loadBlock<B>(D + end), d0 = loadBlock<B>(D), dk0 = loadBlock<B>(D + k0);
    const B last = blend(F::f(aligned<B, shift>(P + end, c), dEnd), dEnd, c.tail);
    const B firstBlock = blend(F::f(aligned<B, shift>(P, c), d0), d0, c.head);
    storeBlock(D + k0, F::f(aligned<B, shift>(P + k0, c), dk0));
    storeBlock(D, firstBlock);
    for (int32_t k = k0 + size; k < end; k += size)
        storeBlock(D + k, F::f(aligned<B, shift>(P + k, c), loadBlock<B>(D + k)));
    storeBlock(D + end, last);
}

template <class F, class B, bool shift>
void pairRows(const RowTransfer& t) {
    const Lanes<B> c = lanes<B>(t);
    const int32_t hi = t.rowBytes - static_cast<int32_t>(sizeof(B));
    const uint8_t* P = t.source + t.sourceLead;
    uint8_t* D = t.destination;
    for (int32_t i = 0; i < t.planeRows; ++i, P += t.sourceStride, D += t.destinationStride)
        pairRow<F, B, shift>(P, D, hi, c);
}

template <class F, bool shift>
void halvesRows(const RowTransfer& t) {
    const Lanes<Block16> c = halvesLanes(t);
    const int32_t hi = t.rowBytes - static_cast<int32_t>(sizeof(uint64_t));
    const uint8_t* P = t.source + t.sourceLead;
    uint8_t* D = t.destination;
    for (int32_t i = 0; i < t.planeRows; ++i, P += t.sourceStride, D += t.destinationStride)
        halvesRow<F, shift>(P, D, hi, c);
}

template <class F, class B, bool shift>
void longRows(const RowTransfer& t) {
    const Lanes<B> c = lanes<B>(t);
    const uint8_t* P = t.source + t.sourceLead;
    uint8_t* D = t.destination;
    for (int32_t i = 0; i < t.planeRows; ++i, P += t.sourceStride, D += t.destinationStride)
        longRow<F, B, shift>(P, D, t.rowBytes, c);
}

// The routine for the plane-row width, chosen once per transfer: the widest
// block that fits the row, up to the variant's Wide.
template <class F, bool shift, class Wide>
void rows(const RowTransfer& t) {
    if (t.rowBytes <= 2) pairRows<F, uint8_t, shift>(t);
    else if (t.rowBytes <= 4) pairRows<F, uint16_t, shift>(t);
    else if (t.rowBytes <= 8) pairRows<F, uint32_t, shift>(t);
    else if (t.rowBytes <= 16) halvesRows<F, shift>(t);
    else if (t.rowBytes <= 32) pairRows<F, Block16, shift>(t);
    else if constexpr (sizeof(Wide) == 16) longRows<F, Block16, shift>(t);
    else if (t.rowBytes <= 64) pairRows<F, Block32, shift>(t);
    else if constexpr (sizeof(Wide) == 32) longRows<F, Block32, shift>(t);
    else if (t.rowBytes <= 128) pairRows<F, Block64, shift>(t);
    else longRows<F, Block64, shift>(t);
}

// The write masks of a run of plane rows (see runRow), masks[i] for run byte
// k1 + i, repeating after `period` bytes: a multiple of rowBytes, and of the block
// size as well where that fits, so that the loop's blocks load their masks
// from one cache line each.
template <int32_t size>
struct RunMasks {
    static constexpr int32_t capacity = 8192 + size;  // a row of 65,536 pixels, and a block
    alignas(64) uint8_t masks[capacity];
    int32_t rowBytes, start, period;

    RunMasks(const RowTransfer& t, int32_t k1Phase) : rowBytes(t.rowBytes), start(k1Phase) {
        int32_t a = rowBytes, b = size;
        while (b != 0) {
            const int32_t rest = a % b;
            a = b;
            b = rest;
        }
        const int32_t common = rowBytes / a * size;  // the least common multiple
        period = common + size <= capacity ? common : rowBytes;
        for (int32_t i = 0, phase = start; i < period + size; ++i) {
            masks[i] = writeMask(phase, t);
            if (++phase == rowBytes) phase = 0;
        }
    }

    // The masks of the block at run byte k.
    const uint8_t* at(size_t k) const {
        return masks + (static_cast<int32_t>(k % rowBytes) - start + rowBytes) % rowBytes;
    }
};

// Plane rows that follow each other without a gap in both buffers (n1 = n2 =
// rowBytes) are one run of rowBytes x planeRows bytes, transferred as one long row whose
// write masks repeat every rowBytes bytes; `masked` is false where they are all
// 0xFF. The run holds at least two blocks. Whole blocks are stored from the
// first address after D that is a multiple of their size (a store that spans
// two cache lines costs twice); a block that overlaps one stored before it
// is formed from the old bytes first.
template <class F, class B, bool shift, bool masked>
void runRow(const RowTransfer& t) {
    constexpr int32_t size = sizeof(B);
    const Lanes<B> c = lanes<B>(t);
    const uint8_t* P = t.source + t.sourceLead;
    uint8_t* D = t.destination;
    const size_t end = static_cast<size_t>(t.rowBytes) * static_cast<size_t>(t.planeRows) - size;
    const size_t k0 = size - (reinterpret_cast<uintptr_t>(D) & (size - 1)), k1 = k0 + size;
    struct Unmasked {
        Unmasked(const RowTransfer&, int32_t) {}
    };
    const std::conditional_t<masked, RunMasks<size>, Unmasked> runMasks(
        t, static_cast<int32_t>(k1 % t.rowBytes));
    const auto at = [&](size_t k, const uint8_t* m, B d) {
        B x = F::f(aligned<B, shift>(P + k, c), d);
        if constexpr (masked) x = blend(x, d, loadBlock<B>(m));
        return x;
    };
    const auto masksAt = [&](size_t k) -> const uint8_t* {
        if constexpr (masked) return runMasks.at(k);
        else return nullptr;
    };
    const B dEnd = loadBlock<B>(D + end), d0 = loadBlock<B>(D), dk0 = loadBlock<B>(D + k0);
    const B last = at(end, masksAt(end), dEnd);
    const B first = at(0, masksAt(0), d0);
    storeBlock(D + k0, at(k0, masksAt(k0), dk0));
    storeBlock(D, first);
    const uint8_t* m = masksAt(k1);
    const uint8_t* wrap = nullptr;
    int32_t period = 0;
    if constexpr (masked) {
        wrap = runMasks.masks + runMasks.period;
        period = runMasks.period;
    }
    for (size_t k = k1; k < end; k += size) {
        storeBlock(D + k, at(k, m, loadBlock<B>(D + k)));
        if constexpr (masked) {
            m += size;
            if (m >= wrap) m -= period;
        }
    }
    storeBlock(D + end, last);
}

// The widest block, up to the variant's Wide, that a plane row holds (16
// bytes at least).
template <class F, bool shift, bool masked, class Wide>
void runBlocks(const RowTransfer& t) {
    if (t.rowBytes < 32) runRow<F, Block16, shift, masked>(t);
    else if constexpr (sizeof(Wide) == 16) runRow<F, Block16, shift, masked>(t);
    else if (t.rowBytes < 64) runRow<F, Block32, shift, masked>(t);
    else if constexpr (sizeof(Wide) == 32) runRow<F, Block32, shift, masked>(t);
    else runRow<F, Block64, shift, masked>(t);
}

template <class F, bool shift, class Wide>
void runMasked(const RowTransfer& t) {
    if (t.firstMask == 0xFF && t.lastMask == 0xFF) runBlocks<F, shift, false, Wide>(t);
    else runBlocks<F, shift, true, Wide>(t);
}

// A run of at least two blocks of 16 bytes (see runRow); a copy of whole
// bytes at the same bit position is memmove.
template <class F, class Wide>
void run(const RowTransfer& t) {
    const bool whole = t.rightShift == 0 && t.firstMask == 0xFF && t.lastMask == 0xFF;
    if (std::is_same_v<F, Copy> && whole)
        std::memmove(t.destination, t.source, t.sourceStride * static_cast<size_t>(t.planeRows));
    else if (t.rightShift == 0) runMasked<F, false, Wide>(t);
    else runMasked<F, true, Wide>(t);
}

// Plane rows that follow each other are moved as one run where that saves
// work: always when whole bytes are combined unshifted, otherwise for rows of
// up to four of the widest blocks, where the blocks a row takes besides its
// whole ones (at its start, its aligned start and its end) cost more than
// the masks a run loads for each block.
template <class F, class Wide>
void transfer(const RowTransfer& t) {
    const bool oneRun = t.sourceStride == t.destinationStride &&
                        t.destinationStride == static_cast<size_t>(t.rowBytes);
    const bool plain = t.rightShift == 0 && t.firstMask == 0xFF && t.lastMask == 0xFF;
    const bool fewBlocks = t.rowBytes <= 4 * static_cast<int32_t>(sizeof(Wide));
    const bool twoBlocks = int64_t{t.rowBytes} * t.planeRows >= 2 * int64_t{sizeof(Block16)};
    if (oneRun && twoBlocks && (plain || fewBlocks)) run<F, Wide>(t);
    else if (t.rightShift == 0) rows<F, false, Wide>(t);
    else rows<F, true, Wide>(t);
}

// The raster mode is chosen once per transfer, outside every byte loop.
template <class Wide>
void transferIn(const RowTransfer& t) {
    switch (t.rasterMode) {
    case rasterCopy: transfer<Copy, Wide>(t); break;
    case rasterXor: transfer<Xor, Wide>(t); break;
    case rasterOr: transfer<Or, Wide>(t); break;
    case rasterAnd: transfer<And, Wide>(t); break;
    default: transfer<Not, Wide>(t); break;  // rasterNot: movePic passes no other mode
    }
}

}  // namespace

}  // namespace grlibpcx
