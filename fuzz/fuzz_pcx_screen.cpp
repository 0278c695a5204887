// writePCX on arbitrary bytes: the first 13 choose the call (xS, yS, dx, dy,
// dw, dh as little-endian words, then the BIOS's bytes per display line), the
// rest is the PCX file, whatever its header says. Drawn from a stream, from
// memory of its length (writePCXMem) and, when the stream did not run out
// (memory without its length has no end), from memory without it, over the
// same display memory: all must give the same result and screen.
#include <cstring>
#include <vector>

#include "dos.h"
#include "grlibpcx.h"
#include "machine/machine.h"
#include "runtime/console.h"

namespace {

constexpr size_t callBytes = 13;

int16_t word(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace grlibpcx;
    if (size <= callBytes) return 0;  // a file of at least one byte: fmemopen takes no empty one
    const int16_t xS = word(data), yS = word(data + 2), dx = word(data + 4), dy = word(data + 6);
    const int16_t dw = word(data + 8), dh = word(data + 10);
    std::vector<uint8_t> file(data + callBytes,
                              data + size);  // exactly the file: ASan sees any read past it
    pc::console().echoToHost = false;
    dos::poke(0x40, 0x4A, data[12]);
    pc::Vga& vga = pc::vga();
    const auto before = vga.planes;

    PCXheader hs{}, hm{};
    uint8_t colours[48];
    const auto length = static_cast<uint32_t>(file.size());
    headerPCXMem(file.data(), length, &hm, colours);
    std::FILE* in = fmemopen(file.data(), file.size(), "rb");
    headerPCX(in, nullptr, &hs, colours);
    const int16_t r = writePCX(in, nullptr, hs, xS, yS, dx, dy, dw, dh);
    std::fclose(in);
    const auto fromStream = vga.planes;
    vga.planes = before;
    if (writePCXMem(file.data(), length, hm, xS, yS, dx, dy, dw, dh) != r ||
        vga.planes != fromStream)
        __builtin_trap();
    // Memory without its length only where the file holds all the decoder takes.
    if (r == pcxTruncated || length < pcxHeaderSize) return 0;
    vga.planes = before;
    if (writePCX(nullptr, file.data(), hm, xS, yS, dx, dy, dw, dh) != r || vga.planes != fromStream)
        __builtin_trap();
    return 0;
}
