// The plane-row routines in blocks of up to 16 bytes, which every host runs,
// and the choice among the variants the build holds: the widest one the
// host has the instructions for, found once.
#include "transfer_rows.h"

#include <iterator>

#include "library_state.h"
#include "transfer_kernels.h"

namespace grlibpcx {

namespace {

void transferRows16(const RowTransfer& t) { transferIn<Block16>(t); }
bool anyHost() { return true; }

#if GRLIBPCX_X86_VARIANTS
bool hasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
// The AVX-512 variant hands unshifted rows to the AVX2 routines.
bool hasAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx2");
}
#endif

constexpr RowVariant variants[] = {
#if GRLIBPCX_X86_VARIANTS
    {"avx512", hasAvx512, transferRowsAvx512},
    {"avx2", hasAvx2, transferRowsAvx2},
#endif
    {"blocks16", anyHost, transferRows16},
};

const RowVariant* widestHere() {
    for (const RowVariant& v : variants)
        if (v.runsHere()) return &v;
    return std::end(variants) - 1;
}

}  // namespace

std::span<const RowVariant> rowVariants() { return variants; }

void useRowVariant(const RowVariant* variant) { library.rowVariant = variant; }

const RowVariant* rowVariantInUse() {
    static const RowVariant* const widest = widestHere();
    return library.rowVariant ? library.rowVariant : widest;
}

void transferRows(const RowTransfer& t) { rowVariantInUse()->transfer(t); }

}  // namespace grlibpcx
