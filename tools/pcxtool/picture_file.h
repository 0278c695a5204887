// A PCX file as pcxtool reads it: its bytes, read once, its header through
// the library's checkHeaderPCX, the checks that name a defect, and the
// window decoded with getPCX into a picture buffer from a stream over the
// bytes (and with getPCXMem from them in memory).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "grlibpcx.h"

namespace pcxtool {

// Everything that makes pcxtool refuse: one line for stderr, about `path`,
// or the input file when it is empty.
struct Failure {
    explicit Failure(std::string what, std::string about = "")
        : message(std::move(what)), path(std::move(about)) {}
    std::string message;
    std::string path;
};

struct Window {
    int32_t dx = 0, dy = 0, w = -1, h = -1;
};

// The most bytes a picture input is read to, 1 GiB: more than any 16-colour
// picture of up to 32767 x 32767 pixels takes (32,767 lines of four plane
// rows of 4,096 bytes, each byte two at worst in the run-length data).
inline constexpr size_t inputLimit = size_t{1} << 30;

// The file `path`, or standard input for "-", opened and read once. Reading
// stops at the first byte when it is neither the PCX mark nor the first of
// a PNG signature, since that settles it; an empty input, a directory and
// more than inputLimit bytes are refused.
std::vector<uint8_t> readPicture(const std::string& path);

// What a file's first bytes show it to be: a PCX file (its first byte the
// mark 10), a PNG, or a picture of a kind given by mistake, for the line
// that refuses it.
enum class PictureKind { pcx, png, jpeg, gif, other };
PictureKind kindOf(const std::vector<uint8_t>& bytes);

// The line that refuses a JPEG or GIF file: its kind, what it is not (`notWhat`,
// "a PNG") and how to make the PNG of it that encode and archive add take.
std::string misgiven(PictureKind kind, const std::string& notWhat);

// The header through checkHeaderPCX from the file's bytes, once the file
// shows itself a PCX file (its first byte the mark 10) as long as a header:
// the rule it breaks, or pcxHeaderFits.
grlibpcx::PcxHeaderRule readHeader(std::vector<uint8_t>& file, grlibpcx::PCXheader* h,
                                   uint8_t* colours);

// The library's text of the rule the header breaks, and of a decoder's
// result (getPCX's and writePCX's int16_t).
std::string rejection(grlibpcx::PcxHeaderRule rule, const grlibpcx::PCXheader& h);
std::string decoderText(int16_t result);

bool planar16(const grlibpcx::PCXheader& h);

// The argument of `option`: whole numbers named `names`, separated by
// commas, each within -32768 to 32767; throws Failure naming the one that
// is not.
std::vector<int32_t> parseNumbers(const std::string& option, const std::string& text,
                                  const std::vector<std::string>& names);

// "DX,DY,W,H", W and H -1 (the rest) or 1 and more.
Window parseWindow(const std::string& text);

// The picture buffer of the window, decoded from a stream over the file's
// bytes and, for `memory`, once more from the bytes in memory; throws
// Failure with the defect that makes the picture or the window unfit.
std::vector<uint8_t> decodePicture(std::vector<uint8_t>& file, const Window& win, bool memory);

// The same checks and decoding, into a picture buffer of one row (the
// window's last, which every line the window needs is decoded for): where
// the picture's data ends, for the whole picture the offset after its last
// scan line.
size_t checkPicture(std::vector<uint8_t>& file, const Window& win);

// The same from a picture file read through `picture`, a stream whose
// first byte is the file's, that can be set back to it, and that ends where
// the file does (an archive's entry): its first bytes, up to a header's,
// and the decoding.
std::vector<uint8_t> firstBytes(std::FILE* picture);
std::vector<uint8_t> decodePicture(std::FILE* picture, const Window& win);
size_t checkPicture(std::FILE* picture, const Window& win);

}  // namespace pcxtool
