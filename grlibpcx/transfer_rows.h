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
// that hold rectangle bits are D[0] to D[W - 1], and only those are read and
// written. The aligned source bytes are A[k] = ((256 * P[k - 1] + P[k]) >> r)
// & 0xFF of the stream P = S + lead: a right shift by l reads S itself (P[-1],
// the byte before the rectangle and at worst a header byte, only feeds bits
// outside D[0]'s mask), a left shift by l is a right shift by 8 - l of the
// stream one on, which reads at most one byte past the rectangle's last
// source byte.
struct RowTransfer {
    const uint8_t* S;  // the rectangle's first source byte in its first plane row
    uint8_t* D;        // the same in the destination
    size_t n1, n2;     // plane-row lengths: the strides from one plane row to the next
    int32_t planeRows;
    int32_t W;         // at least 1
    int32_t lead;      // 0 or 1
    unsigned r;        // 0 to 7
    uint8_t first;     // the bits of D[0] from the rectangle's left edge on
    uint8_t last;      // the bits of D[W - 1] up to its right edge
    int16_t m;         // the raster mode, 0 to 4
};

struct RowVariant {
    const char* name;
    bool (*runsHere)();  // whether this host has the instructions it uses
    void (*transfer)(const RowTransfer&);
};

// Every variant the build holds, widest first; the last runs on any host.
std::span<const RowVariant> rowVariants();

// The variant movePic uses from now on; null for the widest the host runs,
// the one chosen at the first transfer.
void useRowVariant(const RowVariant* variant);

void transferRows(const RowTransfer& t);

#if GRLIBPCX_X86_VARIANTS
// The variants built for x86 hosts with AVX2 and with AVX-512.
void transferRowsAvx2(const RowTransfer& t);
void transferRowsAvx512(const RowTransfer& t);
#endif

}  // namespace grlibpcx
