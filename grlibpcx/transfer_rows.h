// The plane-row work of movePic, once the rectangle is clipped: what it
// hands to the row routines, and the variants of those routines, one per
// vector width the build holds, of which the widest the host runs is used.
// Private to the library's sources and its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace grlibpcx {

// One transfer, plane row by plane row. The destination bytes of a plane row
// that hold rectangle bits are D[0] to D[rowBytes - 1], D = destination, and
// only those are read and written. The aligned source bytes are A[k] = ((256
// * P[k - 1] + P[k]) >> rightShift) & 0xFF of the stream P = source +
// sourceLead: a right shift reads the source itself (P[-1], the byte
// before the rectangle and at worst a header byte, only feeds bits outside
// D[0]'s mask), a left shift by n is a right shift by 8 - n of the stream one
// on, which reads at most one byte past the rectangle's last source byte.
struct RowTransfer {
    const uint8_t* source;  // the rectangle's first source byte in its first plane row
    uint8_t* destination;   // the same in the destination
    size_t sourceStride;    // plane-row lengths: from one plane row to the next
    size_t destinationStride;
    int32_t planeRows;
    int32_t rowBytes;     // destination bytes a plane row touches, at least 1
    int32_t sourceLead;   // 0, or 1 when the source bits move left
    unsigned rightShift;  // 0 to 7
    uint8_t firstMask;    // the bits of D[0] from the rectangle's left edge on
    uint8_t lastMask;     // the bits of D[rowBytes - 1] up to its right edge
    int16_t rasterMode;   // 0 to 4
};

struct RowVariant {
    const char* name;
    bool (*runsHere)();  // whether this host has the instructions it uses
    void (*transfer)(const RowTransfer&);
};

// Every variant the build holds, widest first; the last runs on any host.
std::span<const RowVariant> rowVariants();

// The variant movePic uses from now on, until the next power-on; null for
// the widest the host runs, the one chosen at the first transfer.
void useRowVariant(const RowVariant* variant);
const RowVariant* rowVariantInUse();

void transferRows(const RowTransfer& t);

#if GRLIBPCX_X86_VARIANTS
// The variants built for x86 hosts with AVX2 and with AVX-512.
void transferRowsAvx2(const RowTransfer& t);
void transferRowsAvx512(const RowTransfer& t);
#endif

}  // namespace grlibpcx
