// headerPCX and getPCX on arbitrary bytes: the first 6 choose the window (dx,
// dy as signed bytes, w, h as little-endian words), the rest is the PCX file,
// decoded from a stream and, when the stream did not run out (a memory source
// has no end), from memory too; both must give the same buffer.
#include <cstring>
#include <vector>

#include "grlibpcx.h"
#include "machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace grlibpcx;
    if (size < 6 + pcxHeaderSize) return 0;
    const int16_t dx = static_cast<int8_t>(data[0]), dy = static_cast<int8_t>(data[1]);
    const int16_t w = static_cast<int16_t>(data[2] | data[3] << 8), h = static_cast<int16_t>(data[4] | data[5] << 8);
    std::vector<uint8_t> file(data + 6, data + size);  // exactly the file: ASan sees any read past it
    pc::machine().console.echoToHost = false;
    PCXheader hs{}, hm{};
    uint8_t colours[48];
    headerPCX(nullptr, file.data(), &hm, colours);
    const int32_t ww = w == -1 ? int32_t{hm.x2} - hm.x1 + 1 : w, hh = h == -1 ? int32_t{hm.y2} - hm.y1 + 1 : h;
    const int64_t bytes = ww >= 1 && hh >= 1 ? 4 + int64_t{hh} * 4 * ((ww + 7) / 8) : 4;
    if (bytes > (int64_t{1} << 22)) return 0;
    std::FILE* fp = fmemopen(file.data(), file.size(), "rb");
    headerPCX(fp, nullptr, &hs, colours);
    if (std::memcmp(&hs, &hm, sizeof hs) != 0) __builtin_trap();
    std::vector<uint8_t> fromStream(static_cast<size_t>(bytes), 0xA5), fromMemory = fromStream;
    const int16_t r = getPCX(fp, nullptr, hs, fromStream.data(), dx, dy, w, h);
    std::fclose(fp);
    if (r != pcxTruncated && (getPCX(nullptr, file.data(), hm, fromMemory.data(), dx, dy, w, h) != r ||
                              fromMemory != fromStream))
        __builtin_trap();
    return 0;
}
