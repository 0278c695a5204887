// Display timing of the 640 x 480 mode, counted in dots of the 25.175 MHz
// clock. One dot lasts 1e9 / 25,175,000 = 40,000 / 1,007 ns; dot d begins in
// nanosecond floor(d * 40,000 / 1,007), and the beam at nanosecond n is at the
// last dot that has begun by then. A dot is longer than a nanosecond, so the
// two conversions are exact inverses at every dot's first nanosecond.
#include "machine/timing.h"

#include "vga/vga.h"

namespace pc {

namespace {

constexpr uint64_t nsPerDotNumerator = 40'000;  // ns per dot = 40,000 / 1,007
constexpr uint64_t nsPerDotDenominator = 1'007;
static_assert(nsPerDotNumerator * dotClockHz == 1'000'000'000ull * nsPerDotDenominator);

constexpr uint64_t dotsPerFrame = uint64_t{dotsPerLine} * linesPerFrame;

// Dots begun by the end of nanosecond ns, less one: ceil((ns + 1) * 1,007 /
// 40,000) - 1, split so that no product can overflow.
uint64_t dotAt(uint64_t ns) {
    const uint64_t whole = ns / nsPerDotNumerator;
    const uint64_t rest = ns % nsPerDotNumerator + 1;
    return whole * nsPerDotDenominator +
           (rest * nsPerDotDenominator + nsPerDotNumerator - 1) / nsPerDotNumerator - 1;
}

// The nanosecond in which dot `dot` begins: floor(dot * 40,000 / 1,007).
uint64_t dotStart(uint64_t dot) {
    const uint64_t whole = dot / nsPerDotDenominator;
    const uint64_t rest = dot % nsPerDotDenominator;
    return whole * nsPerDotNumerator + rest * nsPerDotNumerator / nsPerDotDenominator;
}

uint64_t lineDot(uint64_t frame, uint32_t line) {
    return frame * dotsPerFrame + uint64_t{line} * dotsPerLine;
}

}  // namespace

BeamPosition beamAt(uint64_t ns) {
    const uint64_t dot = dotAt(ns);
    const uint64_t inFrame = dot % dotsPerFrame;
    return {dot / dotsPerFrame, static_cast<uint32_t>(inFrame / dotsPerLine),
            static_cast<uint32_t>(inFrame % dotsPerLine)};
}

uint64_t frameStart(uint64_t frame) { return dotStart(lineDot(frame, 0)); }

uint64_t lineStart(uint64_t frame, uint32_t line) { return dotStart(lineDot(frame, line)); }

namespace {

// Below the displayed lines bit 0 stays set: only the retrace edges and the
// next frame's first line change the status.
uint64_t nextVerticalEdge(uint64_t frame, uint32_t line) {
    if (line < verticalRetraceStartLine) return lineStart(frame, verticalRetraceStartLine);
    if (line < verticalRetraceEndLine) return lineStart(frame, verticalRetraceEndLine);
    return frameStart(frame + 1);
}

// Bit 3 during the sync pulse only; bit 0 whenever the beam is outside the
// displayed picture: below the display end and at the end of every line.
uint8_t statusAt(const BeamPosition& beam, uint32_t displayEnd) {
    uint8_t status = 0;
    if (beam.line > displayEnd || beam.dot >= visibleDots) status |= inputStatus1::displayDisabled;
    if (beam.line >= verticalRetraceStartLine && beam.line < verticalRetraceEndLine)
        status |= inputStatus1::verticalRetrace;
    return status;
}

uint64_t nextStatusChange(const BeamPosition& beam, uint32_t displayEnd) {
    if (beam.line > displayEnd) return nextVerticalEdge(beam.frame, beam.line);
    if (beam.dot < visibleDots) return dotStart(lineDot(beam.frame, beam.line) + visibleDots);
    const uint32_t next = beam.line + 1;
    if (next == linesPerFrame) return frameStart(beam.frame + 1);
    if (next <= displayEnd) return lineStart(beam.frame, next);
    return nextVerticalEdge(beam.frame, beam.line);
}

}  // namespace

uint8_t inputStatus1At(uint64_t ns, uint32_t displayEnd) {
    return statusAt(beamAt(ns), displayEnd);
}

StatusSpan inputStatus1Span(uint64_t ns, uint32_t displayEnd) {
    const BeamPosition beam = beamAt(ns);
    return {statusAt(beam, displayEnd), nextStatusChange(beam, displayEnd)};
}

}  // namespace pc
