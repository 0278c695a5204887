// The PC's counters and traces.
#include "trace/trace.h"

namespace pc {

namespace {

Trace record;

}  // namespace

Trace& trace() { return record; }

void resetTrace() { record = Trace{}; }

void countImagePut(uint64_t ns, int16_t left, int16_t top) {
    if (record.imagesPut++ == 0) record.firstImageNs = ns;
    record.lastImageNs = ns;
    if (record.tracing) record.imageTrace.push_back({ns, left, top});
}

}  // namespace pc
