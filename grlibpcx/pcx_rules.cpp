// The rules a window of a picture must keep for the decoders, and the text
// of every decoder's result and every rule of a header or a window, for a
// program's messages.
#include <cstdio>

#include "pcx_reader.h"

namespace grlibpcx {

namespace {

constexpr int32_t maxSide = 32767;  // picture buffer sides are 16-bit signed

// One text per result or rule, by its number; %d is the field the rule
// names, where it names one.
constexpr const char* resultTexts[] = {
    "decoded",
    "not enough memory for the scan-line buffer",
    "the window lies outside what the picture's lines hold",
    "file ends before the last scan line of the picture",
};

constexpr const char* headerTexts[] = {
    "the header fits",
    "file ends within the 128-byte header",
    "encoding %d is not run-length",
    "%d bits per pixel (1 or 2 accepted)",
    "%d planes (0 to 4 accepted)",
};

constexpr const char* windowTexts[] = {
    "the window fits",
    "right column x2 lies left of x1",
    "bottom row y2 lies above y1",
    "a side of the window (the picture's, for -1) outside 1 to 32767 pixels",
    "window starts left of or above the picture (dx or dy negative)",
    "no planes (nplanes %d)",
    "bytes per line %d below 1",
};

int headerValue(PcxHeaderRule rule, const PCXheader& h) {
    return rule == pcxNotRunLength ? h.encod : rule == pcxPixelBits ? h.bitpx : h.nplanes;
}

int windowValue(PcxWindowRule rule, const PCXheader& h) {
    return rule == pcxNoPlanes ? h.nplanes : h.bplin;
}

template <size_t count>
void putText(const char* const (&texts)[count], const char* unknown, int16_t code, int value,
             char* text, size_t size) {
    if (size == 0) return;
    const bool known = code >= 0 && static_cast<size_t>(code) < count;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text, size, known ? texts[code] : unknown, value);
#pragma GCC diagnostic pop
}

}  // namespace

PcxWindowRule checkPCX(const PCXheader& header, int16_t dx, int16_t dy, int16_t w, int16_t h) {
    const int32_t width = widthPCX(header), lines = heightPCX(header);
    if (width < 1) return pcxNoColumns;
    if (lines < 1) return pcxNoRows;
    const int32_t ww = w == -1 ? width : w, hh = h == -1 ? lines : h;
    if (ww < 1 || ww > maxSide || hh < 1 || hh > maxSide) return pcxWindowSize;
    if (dx < 0 || dy < 0) return pcxWindowPosition;
    if (header.nplanes < 1) return pcxNoPlanes;
    if (header.bplin < 1) return pcxNoLineBytes;
    return pcxWindowFits;
}

void textPCX(PcxResult result, char* text, size_t size) {
    putText(resultTexts, "no such result", result, 0, text, size);
}

void textHeaderPCX(PcxHeaderRule rule, const PCXheader& header, char* text, size_t size) {
    putText(headerTexts, "no such rule", rule, headerValue(rule, header), text, size);
}

void textCheckPCX(PcxWindowRule rule, const PCXheader& header, char* text, size_t size) {
    putText(windowTexts, "no such rule", rule, windowValue(rule, header), text, size);
}

}  // namespace grlibpcx
