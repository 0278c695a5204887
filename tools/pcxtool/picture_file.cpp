#include "pcxtool/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "dos.h"
#include "pcxtool/png_input.h"

namespace pcxtool {

using grlibpcx::PCXheader;

namespace {

// The first byte of every PCX file, and of every PNG file's signature.
constexpr uint8_t pcxManufacturer = 10;
constexpr uint8_t pngFirstByte = 0x89;
constexpr size_t readBlock = 1 << 16;

std::string systemReason(const char* what) {
    return what + std::string(": ") + std::strerror(errno);
}

const std::string tooLarge =
    "larger than 1 GiB, more than any 16-colour picture of up to 32767 x 32767 pixels";

// What png, buffer and show refuse in the picture as a whole: the rules of
// the library's windows, worded by the library, and lines too short.
void checkWhole(const PCXheader& h) {
    const grlibpcx::PcxWindowRule rule = grlibpcx::checkPCX(h, 0, 0, -1, -1);
    if (rule != grlibpcx::pcxWindowFits) {
        char text[128];
        grlibpcx::textCheckPCX(rule, h, text, sizeof text);
        throw Failure{text};
    }
    // Lines that could not hold the picture even from their first bit on.
    if (8 * int32_t{h.bplin} < grlibpcx::widthPCX(h))
        throw Failure{"bytes per line " + std::to_string(h.bplin) + " too small for the width"};
}

bool fitsWhole(const PCXheader& h) {
    try {
        checkWhole(h);
    } catch (const Failure&) {
        return false;
    }
    return true;
}

// Whether the bytes read so far already settle a refusal, so that the
// rest need not be read: a first byte neither the PCX mark nor the PNG
// signature's; a PNG whose signature or declared size is wrong; a PCX
// header that png, buffer and show refuse.
bool refusalSettled(const std::vector<uint8_t>& bytes) {
    if (bytes[0] == pngFirstByte) {
        static constexpr size_t ihdrEnd = 33;  // the signature and the whole IHDR chunk
        if (bytes.size() < ihdrEnd) return false;
        const auto size = pngDeclaredSize(bytes);
        return !size || size->first == 0 || size->second == 0 || size->first > largestSide ||
               size->second > largestSide;
    }
    if (bytes[0] != pcxManufacturer) return true;
    if (bytes.size() < grlibpcx::pcxHeaderSize) return false;
    PCXheader h{};
    uint8_t colours[48];
    return grlibpcx::checkHeaderPCX(nullptr, bytes.data(), grlibpcx::pcxHeaderSize, &h, colours) !=
               grlibpcx::pcxHeaderFits ||
           !planar16(h) || !fitsWhole(h);
}

// Reads `fd` to its end, to inputLimit bytes and one more, or until its
// first bytes settle a refusal; `expected` bytes (a regular file's size)
// are made room for at once.
std::vector<uint8_t> readAll(int fd, size_t expected) {
    std::vector<uint8_t> bytes;
    bytes.reserve(expected + 1);
    for (;;) {
        const size_t at = bytes.size();
        bytes.resize(at + readBlock);
        const ssize_t got = ::read(fd, bytes.data() + at, readBlock);
        if (got < 0 && errno == EINTR) {
            bytes.resize(at);
            continue;
        }
        if (got < 0) throw Failure{systemReason("read error")};
        bytes.resize(at + static_cast<size_t>(got));
        if (got == 0 || refusalSettled(bytes) || bytes.size() > inputLimit) return bytes;
    }
}

// The window with its -1 sizes filled in, refused with the edge it reaches past.
Window checkedWindow(const PCXheader& h, const Window& win) {
    const int32_t width = grlibpcx::widthPCX(h), height = grlibpcx::heightPCX(h);
    const std::string outside = "window outside the " + std::to_string(width) + " x " +
                                std::to_string(height) + " picture: ";
    const auto n = [](int32_t v) { return std::to_string(v); };
    Window w = win;
    if (w.dx < 0) throw Failure{outside + "it starts left of it (DX " + n(w.dx) + ")"};
    if (w.dy < 0) throw Failure{outside + "it starts above it (DY " + n(w.dy) + ")"};
    if (w.dx >= width)
        throw Failure{outside + "it starts past its right edge (DX " + n(w.dx) + ")"};
    if (w.dy >= height)
        throw Failure{outside + "it starts below its bottom edge (DY " + n(w.dy) + ")"};
    if (w.w == -1) w.w = width - w.dx;
    if (w.h == -1) w.h = height - w.dy;
    if (w.dx + w.w > width)
        throw Failure{outside + "it reaches past the right edge (DX + W = " + n(w.dx + w.w) + ")"};
    if (w.dy + w.h > height)
        throw Failure{outside + "it reaches past the bottom edge (DY + H = " + n(w.dy + w.h) + ")"};
    return w;
}

struct Decoded {
    std::vector<uint8_t> buf;
    size_t dataEnd;
};

// Rows `part` of the checked window `named` (the window's messages are
// about) from the stream `fp` at the picture's first byte, which finds
// where the data ends, and once more from `memory`, the file's bytes in
// memory, when given.
Decoded decodeRows(std::FILE* fp, const std::vector<uint8_t>* memory, const PCXheader& header,
                   const Window& named, const Window& part) {
    const auto s = [](int32_t v) { return static_cast<int16_t>(v); };
    uint8_t* buf = grlibpcx::memoPic(s(part.w), s(part.h));
    if (!buf) throw Failure{"not enough memory for the picture buffer"};
    const size_t bytes =
        4 + size_t{4} * static_cast<size_t>(part.h) * static_cast<size_t>((part.w + 7) >> 3);

    PCXheader h{};
    uint8_t colours[48];
    int16_t r = grlibpcx::pcxNoMemory;  // getPCX's result, a PcxResult
    size_t dataEnd = 0;
    if (fp && grlibpcx::headerPCX(fp, nullptr, &h, colours) == 0) {
        r = grlibpcx::getPCX(fp, nullptr, h, buf, s(part.dx), s(part.dy), s(part.w), s(part.h));
        dataEnd = static_cast<size_t>(ftello(fp));
    }
    if (r == grlibpcx::pcxDone && memory)
        r = grlibpcx::getPCXMem(memory->data(), static_cast<uint32_t>(memory->size()), h, buf,
                                s(part.dx), s(part.dy), s(part.w), s(part.h));
    std::vector<uint8_t> out(buf, buf + bytes);
    dos::farfree(buf);
    const bool wholePicture = named.dx == 0 && named.dy == 0 &&
                              named.w == grlibpcx::widthPCX(header) &&
                              named.h == grlibpcx::heightPCX(header);
    if (r == grlibpcx::pcxTruncated)
        throw Failure{std::string("file ends before the last scan line of the ") +
                      (wholePicture ? "picture" : "window")};
    if (r != grlibpcx::pcxDone) throw Failure{decoderText(r)};
    return {std::move(out), dataEnd};
}

// A stream over the bytes in memory, closed however the decoding ends.
struct MemoryStream {
    explicit MemoryStream(std::vector<uint8_t>& file)
        : fp(fmemopen(file.data(), file.size(), "rb")) {}
    ~MemoryStream() {
        if (fp) std::fclose(fp);
    }
    std::FILE* fp;
};

// The header, which must be accepted, 16-colour planar and fit as a whole.
PCXheader fitHeader(std::vector<uint8_t>& file) {
    PCXheader h{};
    uint8_t colours[48];
    const grlibpcx::PcxHeaderRule rule = readHeader(file, &h, colours);
    if (rule != grlibpcx::pcxHeaderFits) throw Failure{"header rejected: " + rejection(rule, h)};
    if (!planar16(h))
        throw Failure{"not a 16-colour planar picture (nplanes " + std::to_string(h.nplanes) +
                      ", bitpx " + std::to_string(h.bitpx) + "; 4 and 1 wanted)"};
    checkWhole(h);
    return h;
}

}  // namespace

std::vector<uint8_t> readPicture(const std::string& path) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Failure{systemReason("cannot open")};
    struct stat st {};
    std::vector<uint8_t> bytes;
    try {
        if (::fstat(fd, &st) != 0) throw Failure{systemReason("cannot open")};
        if (S_ISDIR(st.st_mode)) throw Failure{"is a directory, not a PCX file"};
        if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > inputLimit)
            throw Failure{tooLarge};
        bytes = readAll(fd, S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0);
    } catch (...) {
        if (!standardInput) ::close(fd);
        throw;
    }
    if (!standardInput) ::close(fd);
    if (bytes.size() > inputLimit) throw Failure{tooLarge};
    if (bytes.empty()) throw Failure{"empty file"};
    return bytes;
}

PictureKind kindOf(const std::vector<uint8_t>& bytes) {
    const auto begins = [&](std::initializer_list<uint8_t> start) {
        return bytes.size() >= start.size() &&
               std::equal(start.begin(), start.end(), bytes.begin());
    };
    if (isPng(bytes)) return PictureKind::png;
    if (begins({pcxManufacturer})) return PictureKind::pcx;
    if (begins({0xFF, 0xD8, 0xFF}))
        return PictureKind::jpeg;  // a start-of-image marker, then a segment's
    if (begins({'G', 'I', 'F', '8'})) return PictureKind::gif;
    return PictureKind::other;
}

std::string misgiven(PictureKind kind, const std::string& notWhat) {
    if (kind == PictureKind::jpeg)
        return "a JPEG file, not " + notWhat +
               ": make a PNG of it first (ImageMagick: convert IN.jpg IN.png) and give that with "
               "--palette standard --dither, as a photograph has more colours than 16";
    return "a GIF file, not " + notWhat +
           ": make a PNG of it first (ImageMagick: convert IN.gif "
           "IN.png)";
}

grlibpcx::PcxHeaderRule readHeader(std::vector<uint8_t>& file, PCXheader* h, uint8_t* colours) {
    if (file.empty()) throw Failure{"empty file"};
    if (isPng(file)) throw Failure{"a PNG file, not a PCX file (pcxtool encode makes one of it)"};
    if (const PictureKind kind = kindOf(file);
        kind == PictureKind::jpeg || kind == PictureKind::gif)
        throw Failure{misgiven(kind, "a PCX file (encode and archive add take a PNG too)")};
    if (file[0] != pcxManufacturer) {
        char first[8];
        std::snprintf(first, sizeof first, "0x%02X", file[0]);
        throw Failure{std::string("not a PCX file: it begins with ") + first +
                      ", not the PCX mark 0x0A"};
    }
    const auto size = static_cast<uint32_t>(file.size());
    const grlibpcx::PcxHeaderRule rule =
        grlibpcx::checkHeaderPCX(nullptr, file.data(), size, h, colours);
    if (rule == grlibpcx::pcxHeaderCut)
        throw Failure{"file ends within the 128-byte header (" + std::to_string(size) + " bytes)"};
    return rule;
}

std::string rejection(grlibpcx::PcxHeaderRule rule, const PCXheader& h) {
    char text[128];
    grlibpcx::textHeaderPCX(rule, h, text, sizeof text);
    return text;
}

std::string decoderText(int16_t result) {
    char text[128];
    grlibpcx::textPCX(static_cast<grlibpcx::PcxResult>(result), text, sizeof text);
    return text;
}

bool planar16(const PCXheader& h) { return h.nplanes == 4 && h.bitpx == 1; }

std::vector<int32_t> parseNumbers(const std::string& option, const std::string& text,
                                  const std::vector<std::string>& names) {
    std::string wanted = option + " wants ";
    for (size_t i = 0; i < names.size(); ++i) wanted += (i ? "," : "") + names[i];
    std::vector<int32_t> values;
    size_t from = 0;
    for (const std::string& name : names) {
        const size_t comma = values.size() + 1 < names.size() ? text.find(',', from) : text.size();
        if (comma == std::string::npos) throw Failure{wanted + ", not " + text};
        const std::string part = text.substr(from, comma - from);
        const size_t sign = !part.empty() && (part[0] == '-' || part[0] == '+') ? 1 : 0;
        if (part.size() <= sign || part.find_first_not_of("0123456789", sign) != std::string::npos)
            throw Failure{wanted + ", not " + text};
        errno = 0;
        const long long v = std::strtoll(part.c_str(), nullptr, 10);
        if (errno != 0 || v < -32768 || v > 32767)
            throw Failure{option + ": " + name + " " + part + " is outside -32768 to 32767"};
        values.push_back(static_cast<int32_t>(v));
        from = comma + 1;
    }
    return values;
}

Window parseWindow(const std::string& text) {
    const std::vector<int32_t> v = parseNumbers("--window", text, {"DX", "DY", "W", "H"});
    for (size_t i : {2, 3})
        if (v[i] == 0 || v[i] < -1)
            throw Failure{"--window: " + std::string(i == 2 ? "W" : "H") +
                          " is -1 (the rest) or 1 to 32767, not " + std::to_string(v[i])};
    return {v[0], v[1], v[2], v[3]};
}

std::vector<uint8_t> decodePicture(std::vector<uint8_t>& file, const Window& win, bool memory) {
    const PCXheader h = fitHeader(file);
    const Window w = checkedWindow(h, win);
    return decodeRows(MemoryStream(file).fp, memory ? &file : nullptr, h, w, w).buf;
}

size_t checkPicture(std::vector<uint8_t>& file, const Window& win) {
    const PCXheader h = fitHeader(file);
    const Window w = checkedWindow(h, win);
    return decodeRows(MemoryStream(file).fp, nullptr, h, w, {w.dx, w.dy + w.h - 1, w.w, 1}).dataEnd;
}

std::vector<uint8_t> firstBytes(std::FILE* picture) {
    std::vector<uint8_t> bytes(grlibpcx::pcxHeaderSize);
    if (fseeko(picture, 0, SEEK_SET) != 0) throw Failure{systemReason("read error")};
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), picture));
    if (std::ferror(picture)) throw Failure{systemReason("read error")};
    return bytes;
}

std::vector<uint8_t> decodePicture(std::FILE* picture, const Window& win) {
    std::vector<uint8_t> head = firstBytes(picture);
    const PCXheader h = fitHeader(head);
    const Window w = checkedWindow(h, win);
    fseeko(picture, 0, SEEK_SET);
    return decodeRows(picture, nullptr, h, w, w).buf;
}

size_t checkPicture(std::FILE* picture, const Window& win) {
    std::vector<uint8_t> head = firstBytes(picture);
    const PCXheader h = fitHeader(head);
    const Window w = checkedWindow(h, win);
    fseeko(picture, 0, SEEK_SET);
    return decodeRows(picture, nullptr, h, w, {w.dx, w.dy + w.h - 1, w.w, 1}).dataEnd;
}

}  // namespace pcxtool
