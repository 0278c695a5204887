// pcxtool: looks into 16-colour PCX files and decodes them with the library.
//
//   pcxtool info FILE
//   pcxtool png FILE OUT.png [--window DX,DY,W,H]
//   pcxtool buffer FILE OUT [--window DX,DY,W,H] [--memory]
//
// `png` writes an indexed PNG with the header's 16 colours; `buffer` writes the
// picture buffer getPCX filled, decoded from the file as a stream or, with
// --memory, from the whole file read into memory. W or H -1 is the rest of the
// picture.
// Exit status: 0 done, 2 a bad file or bad arguments (one line on stderr).
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dos.h"
#include "grlibpcx.h"
#include "machine.h"

namespace {

using grlibpcx::PCXheader;

constexpr int exitBad = 2;
constexpr int32_t maxSide = 32767;

struct Failure {
    std::string message;
};

struct Window {
    int32_t dx = 0, dy = 0, w = -1, h = -1;
};

std::vector<uint8_t> readWhole(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw Failure{"cannot open: " + std::string(std::strerror(errno))};
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    const bool failed = std::ferror(f);
    std::fclose(f);
    if (failed) throw Failure{"read error"};
    return bytes;
}

// The header through headerPCX from a stream over the file's bytes.
int16_t readHeader(std::vector<uint8_t>& file, PCXheader* h, uint8_t* colours) {
    if (file.size() < grlibpcx::pcxHeaderSize)
        throw Failure{"file ends within the 128-byte header (" + std::to_string(file.size()) + " bytes)"};
    std::FILE* fp = fmemopen(file.data(), file.size(), "rb");
    if (!fp) throw Failure{"cannot open a stream over the file"};
    const int16_t r = grlibpcx::headerPCX(fp, nullptr, h, colours);
    std::fclose(fp);
    return r;
}

std::string rejection(const PCXheader& h) {
    if (h.encod > 1) return "encoding " + std::to_string(h.encod) + " is not run-length";
    if (h.bitpx < 1 || h.bitpx > 2) return std::to_string(h.bitpx) + " bits per pixel (1 or 2 accepted)";
    return std::to_string(h.nplanes) + " planes (0 to 4 accepted)";
}

bool planar16(const PCXheader& h) { return h.nplanes == 4 && h.bitpx == 1; }

int info(std::vector<uint8_t>& file) {
    PCXheader h{};
    uint8_t colours[48];
    const int16_t r = readHeader(file, &h, colours);
    std::printf("manuf %d\nhard %d\nencod %d\nbitpx %d\n", h.manuf, h.hard, h.encod, h.bitpx);
    std::printf("x1 %d\ny1 %d\nx2 %d\ny2 %d\n", h.x1, h.y1, h.x2, h.y2);
    std::printf("size %ld x %ld\n", long{h.x2} - h.x1 + 1, long{h.y2} - h.y1 + 1);
    std::printf("hres %d\nvres %d\nvmode %d\nnplanes %d\nbplin %d\npalinfo %d\nshres %d\nsvres %d\n",
                h.hres, h.vres, h.vmode, h.nplanes, h.bplin, h.palinfo, h.shres, h.svres);
    std::printf("palette");
    for (int i = 0; i < 16; ++i)
        std::printf(" %02X%02X%02X", h.clrma[3 * i], h.clrma[3 * i + 1], h.clrma[3 * i + 2]);
    std::printf("\naccepted %s\n", r == 0 ? "yes" : ("no: " + rejection(h)).c_str());
    std::printf("16-colour planar %s (nplanes %d, bitpx %d)\n", planar16(h) ? "yes" : "no", h.nplanes, h.bitpx);
    return 0;
}

Window parseWindow(const char* text) {
    Window w;
    char tail = 0;
    if (std::sscanf(text, "%d,%d,%d,%d%c", &w.dx, &w.dy, &w.w, &w.h, &tail) != 4)
        throw Failure{"--window wants DX,DY,W,H, not " + std::string(text)};
    return w;
}

// Refuses, naming the defect, whatever getPCX would refuse or that would make
// the window reach outside the picture.
void checkGeometry(const PCXheader& h, Window& win) {
    const int32_t width = int32_t{h.x2} - h.x1 + 1, height = int32_t{h.y2} - h.y1 + 1;
    if (width < 1) throw Failure{"right column x2 lies left of x1"};
    if (height < 1) throw Failure{"bottom row y2 lies above y1"};
    if (width > maxSide || height > maxSide) throw Failure{"picture larger than 32767 pixels a side"};
    if (h.bplin < 1) throw Failure{"bytes per line " + std::to_string(h.bplin) + " below 1"};
    if (win.w == -1) win.w = width - win.dx;
    if (win.h == -1) win.h = height - win.dy;
    if (win.dx < 0 || win.dy < 0 || win.w < 1 || win.h < 1 || win.dx + win.w > width || win.dy + win.h > height)
        throw Failure{"window outside the " + std::to_string(width) + " x " + std::to_string(height) + " picture"};
    const int32_t skipByte = ((h.x1 & 7) + win.dx) >> 3, dwPl = (win.w + 7) >> 3;
    if (skipByte + dwPl > h.bplin)
        throw Failure{"bytes per line " + std::to_string(h.bplin) + " too small for the width"};
}

// The picture buffer of the window: decoded from the file as a stream and,
// for --memory, once more from its bytes in memory. The stream decode comes
// first because a memory source has no end: only a file whose data the stream
// found complete is safe to decode from memory.
std::vector<uint8_t> decodeFile(const std::string& path, std::vector<uint8_t>& file, const Window& win,
                                bool memory) {
    PCXheader h{};
    uint8_t colours[48];
    if (readHeader(file, &h, colours) != 0) throw Failure{"header rejected: " + rejection(h)};
    if (!planar16(h))
        throw Failure{"not a 16-colour planar picture (nplanes " + std::to_string(h.nplanes) + ", bitpx " +
                      std::to_string(h.bitpx) + "; 4 and 1 wanted)"};
    Window w = win;
    checkGeometry(h, w);
    uint8_t* buf = grlibpcx::memoPic(static_cast<int16_t>(w.w), static_cast<int16_t>(w.h));
    if (!buf) throw Failure{"not enough memory for the picture buffer"};
    const size_t bytes = 4 + size_t(4) * static_cast<size_t>(w.h) * static_cast<size_t>((w.w + 7) >> 3);

    std::FILE* fp = std::fopen(path.c_str(), "rb");
    int16_t r = grlibpcx::pcxNoMemory;
    if (fp && grlibpcx::headerPCX(fp, nullptr, &h, colours) == 0)
        r = grlibpcx::getPCX(fp, nullptr, h, buf, static_cast<int16_t>(w.dx), static_cast<int16_t>(w.dy),
                             static_cast<int16_t>(w.w), static_cast<int16_t>(w.h));
    if (fp) std::fclose(fp);
    if (r == grlibpcx::pcxDone && memory)
        r = grlibpcx::getPCX(nullptr, file.data(), h, buf, static_cast<int16_t>(w.dx),
                             static_cast<int16_t>(w.dy), static_cast<int16_t>(w.w), static_cast<int16_t>(w.h));
    std::vector<uint8_t> out(buf, buf + bytes);
    dos::farfree(buf);
    if (r == grlibpcx::pcxTruncated) throw Failure{"file ends before the last scan line of the window"};
    if (r != grlibpcx::pcxDone) throw Failure{"the decoder refused the picture (result " + std::to_string(r) + ")"};
    return out;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw Failure{path + ": cannot create: " + std::strerror(errno)};
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) throw Failure{path + ": write error"};
}

void writePng(const std::string& path, const std::vector<uint8_t>& buf, const uint8_t* colours) {
    const int w = (buf[0] | buf[1] << 8) + 1, h = (buf[2] | buf[3] << 8) + 1;
    const size_t b = static_cast<size_t>((w + 7) / 8);
    std::vector<uint8_t> indices(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int colour = 0;
            for (size_t p = 0; p < 4; ++p)
                colour = colour << 1 | (buf[4 + (4 * static_cast<size_t>(y) + p) * b + x / 8] >> (7 - x % 8) & 1);
            indices[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(colour);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 16;
    if (!png_image_write_to_file(&image, path.c_str(), 0, indices.data(), 0, colours))
        throw Failure{path + ": cannot write PNG: " + image.message};
}

int usage() {
    std::fprintf(stderr,
                 "usage: pcxtool info FILE | png FILE OUT.png [--window DX,DY,W,H] | "
                 "buffer FILE OUT [--window DX,DY,W,H] [--memory]\n");
    return exitBad;
}

}  // namespace

int main(int argc, char** argv) {
    pc::resetMachine();
    pc::machine().console.echoToHost = false;  // failures are reported on stderr
    if (argc < 3) return usage();
    const std::string command = argv[1], path = argv[2];
    try {
        if (command == "info") {
            if (argc != 3) return usage();
            std::vector<uint8_t> file = readWhole(path);
            return info(file);
        }
        if ((command != "png" && command != "buffer") || argc < 4) return usage();
        Window win;
        bool memory = false;
        for (int i = 4; i < argc; ++i) {
            if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc)
                win = parseWindow(argv[++i]);
            else if (std::strcmp(argv[i], "--memory") == 0 && command == "buffer")
                memory = true;
            else
                return usage();
        }
        std::vector<uint8_t> file = readWhole(path);
        const std::vector<uint8_t> buf = decodeFile(path, file, win, memory);
        if (command == "buffer") {
            writeFile(argv[3], buf);
        } else {
            PCXheader h{};
            uint8_t colours[48];
            readHeader(file, &h, colours);
            writePng(argv[3], buf, colours);
        }
        return 0;
    } catch (const Failure& f) {
        std::fprintf(stderr, "pcxtool: %s: %s\n", path.c_str(), f.message.c_str());
        return exitBad;
    }
}
