// The graphics library's results: the code of the last refusal, which
// graphresult hands out once, and the text of each code.
#include <cstdint>

#include "bgi.h"
#include "runtime/graphics_library.h"

namespace {

struct ErrorText {
    int16_t code;
    const char* text;
};

constexpr ErrorText errorTexts[] = {
    {bgi::grOk, "No error"},
    {bgi::grNoInitGraph, "Graphics not installed (use initgraph)"},
    {bgi::grNotDetected, "Graphics hardware not detected"},
    {bgi::grFileNotFound, "Device driver file not found"},
    {bgi::grInvalidDriver, "Invalid device driver file"},
    {bgi::grNoLoadMem, "Not enough memory to load driver"},
    {bgi::grNoScanMem, "Out of memory in scan fill"},
    {bgi::grNoFloodMem, "Out of memory in flood fill"},
    {bgi::grFontNotFound, "Font file not found"},
    {bgi::grNoFontMem, "Not enough memory to load font"},
    {bgi::grInvalidMode, "Invalid graphics mode for selected driver"},
    {bgi::grError, "Graphics error"},
    {bgi::grIOerror, "Graphics I/O error"},
    {bgi::grInvalidFont, "Invalid font file"},
    {bgi::grInvalidFontNum, "Invalid font number"},
    {bgi::grInvalidVersion, "Invalid version number"},
};

}  // namespace

namespace pc {

void graphicsRefuse(int16_t code) { graphicsLibrary().result = code; }

bool graphicsReady() {
    const GraphicsLibrary& g = graphicsLibrary();
    if (!g.initialized) graphicsRefuse(bgi::grNoInitGraph);
    return g.initialized && g.inGraphicsMode;
}

}  // namespace pc

namespace bgi {

int16_t graphresult() {
    const int16_t result = pc::graphicsLibrary().result;
    pc::graphicsLibrary().result = grOk;
    return result;
}

const char* grapherrormsg(int16_t errorcode) {
    for (const ErrorText& e : errorTexts)
        if (e.code == errorcode) return e.text;
    return "Unknown graphics error";
}

}  // namespace bgi
