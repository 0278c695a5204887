// The plane-row routines in blocks of up to 64 bytes, built for hosts with AVX-512.
#include "transfer_kernels.h"

namespace grlibpcx {

void transferRowsAvx512(const RowTransfer& t) { transferIn<Block64>(t); }

}  // namespace grlibpcx
