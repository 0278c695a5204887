// The plane-row routines in blocks of up to 32 bytes, built for hosts with AVX2.
#include "transfer_kernels.h"

namespace grlibpcx {

void transferRowsAvx2(const RowTransfer& t) { transferIn<Block32>(t); }

}  // namespace grlibpcx
