// The web page's reader of the inspector's snapshots, a module of its own
// that the panel loads when it first opens: from the bytes a program's
// module hands the page (snapshot_bytes.h), the snapshot's JSON, with every
// register read out, and display memory as pictures in the canvas's byte
// order. Each reading replaces the one before; the page copies what it keeps.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "inspect/memory_pictures.h"
#include "inspect/snapshot_bytes.h"
#include "inspect/snapshot_json.h"

namespace {

constexpr int planeShrink = 2;  // the planes at half the colour picture's size

struct Reading {
    std::string json;
    std::vector<uint32_t> colour, planes;  // red, green, blue, alpha bytes
    int width = 0, height = 0, planeWidth = 0, planeHeight = 0;
};
Reading reading;

// 0x00RRGGBB to the canvas's bytes red, green, blue, alpha.
uint32_t canvasPixel(uint32_t rgb) {
    return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

}  // namespace

extern "C" {

// 1 once the bytes are read, 0 if they are no snapshot of this build's.
EMSCRIPTEN_KEEPALIVE int readSnapshot(const uint8_t* bytes, size_t length) {
    const std::optional<pc::Snapshot> s = pc::snapshotFromBytes({bytes, length});
    if (!s) return 0;
    reading = {};
    reading.json = pc::snapshotJson(*s);
    const pc::Picture colour = pc::colourPicture(*s, 1);
    reading.width = colour.width;
    reading.height = colour.height;
    std::transform(colour.rgb.begin(), colour.rgb.end(), std::back_inserter(reading.colour),
                   canvasPixel);
    for (int plane = 0; plane < 4; ++plane) {
        const pc::Picture p = pc::planePicture(*s, plane, planeShrink);
        reading.planeWidth = p.width;
        reading.planeHeight = p.height;
        std::transform(p.rgb.begin(), p.rgb.end(), std::back_inserter(reading.planes), canvasPixel);
    }
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* readingJson() { return reading.json.data(); }
EMSCRIPTEN_KEEPALIVE size_t readingJsonLength() { return reading.json.size(); }
EMSCRIPTEN_KEEPALIVE const uint32_t* readingColour() { return reading.colour.data(); }
EMSCRIPTEN_KEEPALIVE int readingWidth() { return reading.width; }
EMSCRIPTEN_KEEPALIVE int readingHeight() { return reading.height; }
EMSCRIPTEN_KEEPALIVE const uint32_t* readingPlanes() { return reading.planes.data(); }
EMSCRIPTEN_KEEPALIVE int readingPlaneWidth() { return reading.planeWidth; }
EMSCRIPTEN_KEEPALIVE int readingPlaneHeight() { return reading.planeHeight; }

}  // extern "C"
