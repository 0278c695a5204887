// Display timing counted in dots of the timeline's clock. One dot lasts
// 10^9 / clock ns = num / den in lowest terms (40,000 / 1,007 at 25.175 MHz,
// 500,000 / 14,161 at 28.322 MHz); dot d begins in nanosecond floor(d * num
// / den), and the beam at nanosecond n is at the last dot that has begun by
// then. A dot is longer than a nanosecond, so the two conversions are exact
// inverses at every dot's first nanosecond.
#include "machine/timing.h"

#include <numeric>

#include "vga/vga.h"

namespace pc {

namespace {

uint64_t dotsPerFrame(const DisplayTiming& t) { return uint64_t{t.dotsPerLine} * t.linesPerFrame; }

// Dots begun by the end of nanosecond ns of the timeline, less one:
// ceil((ns + 1) * den / num) - 1, split so that no product can overflow.
uint64_t dotAt(const Timeline& t, uint64_t ns) {
    const uint64_t num = t.dotNs, den = t.dotNsDivisor;
    const uint64_t since = ns - t.startNs;
    const uint64_t whole = since / num;
    const uint64_t rest = since % num + 1;
    return whole * den + (rest * den + num - 1) / num - 1;
}

// The nanosecond in which dot `dot` of the timeline begins.
uint64_t dotStart(const Timeline& t, uint64_t dot) {
    const uint64_t num = t.dotNs, den = t.dotNsDivisor;
    return t.startNs + dot / den * num + dot % den * num / den;
}

uint64_t lineDot(const Timeline& t, uint64_t frame, uint32_t line) {
    return (frame - t.firstFrame) * dotsPerFrame(t.timing) + uint64_t{line} * t.timing.dotsPerLine;
}

// Below the displayed lines bit 0 stays set: only the retrace edges and the
// next frame's first line change the status.
uint64_t nextVerticalEdge(const Timeline& t, uint64_t frame, uint32_t line) {
    if (line < t.timing.retraceStartLine) return lineStart(t, frame, t.timing.retraceStartLine);
    if (line < t.timing.retraceEndLine) return lineStart(t, frame, t.timing.retraceEndLine);
    return frameStart(t, frame + 1);
}

// Bit 3 during the sync pulse only; bit 0 whenever the beam is outside the
// displayed picture: below the display end and at the end of every line.
uint8_t statusAt(const Timeline& t, const BeamPosition& beam, uint32_t displayEnd) {
    uint8_t status = 0;
    if (beam.line > displayEnd || beam.dot >= t.timing.displayedDots)
        status |= inputStatus1::displayDisabled;
    if (beam.line >= t.timing.retraceStartLine && beam.line < t.timing.retraceEndLine)
        status |= inputStatus1::verticalRetrace;
    return status;
}

uint64_t nextStatusChange(const Timeline& t, const BeamPosition& beam, uint32_t displayEnd) {
    if (beam.line > displayEnd) return nextVerticalEdge(t, beam.frame, beam.line);
    if (beam.dot < t.timing.displayedDots)
        return dotStart(t, lineDot(t, beam.frame, beam.line) + t.timing.displayedDots);
    const uint32_t next = beam.line + 1;
    if (next == t.timing.linesPerFrame) return frameStart(t, beam.frame + 1);
    if (next <= displayEnd) return lineStart(t, beam.frame, next);
    return nextVerticalEdge(t, beam.frame, beam.line);
}

}  // namespace

Timeline timelineFrom(uint64_t firstFrame, uint64_t startNs, const DisplayTiming& timing) {
    const uint64_t g = std::gcd(uint64_t{1'000'000'000}, uint64_t{timing.dotClockHz});
    return {firstFrame, startNs, timing, 1'000'000'000 / g, timing.dotClockHz / g};
}

BeamPosition beamAt(const Timeline& t, uint64_t ns) {
    const uint64_t dot = dotAt(t, ns);
    const uint64_t perFrame = dotsPerFrame(t.timing);
    const uint64_t inFrame = dot % perFrame;
    return {t.firstFrame + dot / perFrame, static_cast<uint32_t>(inFrame / t.timing.dotsPerLine),
            static_cast<uint32_t>(inFrame % t.timing.dotsPerLine)};
}

uint64_t frameStart(const Timeline& t, uint64_t frame) { return dotStart(t, lineDot(t, frame, 0)); }

uint64_t lineStart(const Timeline& t, uint64_t frame, uint32_t line) {
    return dotStart(t, lineDot(t, frame, line));
}

uint8_t inputStatus1At(const Timeline& t, uint64_t ns, uint32_t displayEnd) {
    return statusAt(t, beamAt(t, ns), displayEnd);
}

StatusSpan inputStatus1Span(const Timeline& t, uint64_t ns, uint32_t displayEnd) {
    const BeamPosition beam = beamAt(t, ns);
    return {statusAt(t, beam, displayEnd), nextStatusChange(t, beam, displayEnd)};
}

}  // namespace pc
