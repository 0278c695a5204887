// headerPCX and getPCX on arbitrary bytes: the first 6 choose the window (dx,
// dy as signed bytes, w, h as little-endian words), the rest is the PCX file,
// decoded from a stream that is read ahead in blocks (fmemopen), from one
// that is read a byte at a time (a stream that cannot seek), from memory of
// its length (headerPCXMem, getPCXMem) and, when the streams did not run out
// (memory without its length has no end), from memory without it too: all
// must give the same result, header rule and buffer, and both streams must be
// left at the same byte.
#include <algorithm>
#include <cstring>
#include <vector>

#include "grlibpcx.h"
#include "machine/machine.h"
#include "runtime/console.h"

namespace {

struct Unseekable {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

ssize_t readUnseekable(void* cookie, char* buf, size_t size) {
    auto* s = static_cast<Unseekable*>(cookie);
    const size_t n = std::min(size, s->bytes->size() - s->at);
    std::memcpy(buf, s->bytes->data() + s->at, n);
    s->at += n;
    return static_cast<ssize_t>(n);
}

struct Window {
    int16_t dx, dy, w, h;
};

struct StreamDecode {
    int16_t rule;  // of the header
    int16_t result;
    std::vector<uint8_t> buf;
    size_t left;  // the bytes still to be read after getPCX
};

StreamDecode decodeStream(std::FILE* in, size_t bytes, Window win) {
    grlibpcx::PCXheader header{};
    uint8_t colours[48];
    StreamDecode d{grlibpcx::checkHeaderPCX(in, nullptr, 0, &header, colours), 0,
                   std::vector<uint8_t>(bytes, 0xA5), 0};
    d.result = grlibpcx::getPCX(in, nullptr, header, d.buf.data(), win.dx, win.dy, win.w, win.h);
    while (std::getc(in) != EOF) ++d.left;
    std::fclose(in);
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace grlibpcx;
    if (size <= 6) return 0;  // a file of at least one byte: fmemopen takes no empty one
    const int16_t dx = static_cast<int8_t>(data[0]), dy = static_cast<int8_t>(data[1]);
    const int16_t w = static_cast<int16_t>(data[2] | data[3] << 8),
                  h = static_cast<int16_t>(data[4] | data[5] << 8);
    std::vector<uint8_t> file(data + 6,
                              data + size);  // exactly the file: ASan sees any read past it
    pc::console().echoToHost = false;
    PCXheader hm{};
    uint8_t colours[48];
    const auto length = static_cast<uint32_t>(file.size());
    const int16_t rule = checkHeaderPCX(nullptr, file.data(), length, &hm, colours);
    const int32_t ww = w == -1 ? grlibpcx::widthPCX(hm) : w,
                  hh = h == -1 ? grlibpcx::heightPCX(hm) : h;
    const int64_t bytes = ww >= 1 && hh >= 1 ? 4 + int64_t{hh} * 4 * ((ww + 7) / 8) : 4;
    if (bytes > (int64_t{1} << 22)) return 0;
    const size_t n = static_cast<size_t>(bytes);

    const Window win{dx, dy, w, h};
    const StreamDecode blocks = decodeStream(fmemopen(file.data(), file.size(), "rb"), n, win);
    Unseekable cookie{&file, 0};
    const cookie_io_functions_t io{readUnseekable, nullptr, nullptr, nullptr};
    const StreamDecode single = decodeStream(fopencookie(&cookie, "rb", io), n, win);
    if (blocks.rule != single.rule || blocks.result != single.result || blocks.buf != single.buf ||
        blocks.left != single.left)
        __builtin_trap();

    std::vector<uint8_t> ofLength(n, 0xA5);
    if (rule != blocks.rule ||
        getPCXMem(file.data(), length, hm, ofLength.data(), dx, dy, w, h) != blocks.result ||
        ofLength != blocks.buf)
        __builtin_trap();

    // Memory without its length only where the file holds all the decoder takes.
    std::vector<uint8_t> fromMemory(n, 0xA5);
    if (blocks.result != pcxTruncated && length >= pcxHeaderSize &&
        (getPCX(nullptr, file.data(), hm, fromMemory.data(), dx, dy, w, h) != blocks.result ||
         fromMemory != blocks.buf))
        __builtin_trap();
    return 0;
}
