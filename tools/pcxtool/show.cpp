// pcxtool show: the picture checked as png and buffer check it, then shown
// by the DOS program of show_program.h on the emulated PC.
#include "pcxtool/show.h"

#include <algorithm>

#include "program_entry.h"

namespace pcxtool {

namespace {

constexpr int screenWidth = 640, screenHeight = 480;

// What the program shows, and why its drawing failed; pc::run takes a
// program without arguments.
ShowPicture shown;
std::string failure;

int program() { return showPicture(shown, failure); }

// The checked picture, its file's bytes or a stream of them, whose file
// begins with `head`, shown.
int showChecked(std::vector<uint8_t> bytes, std::FILE* stream, std::vector<uint8_t> head,
                Window region, int x, int y) {
    grlibpcx::PCXheader h{};
    uint8_t colours[48];
    readHeader(head, &h, colours);
    if (region.w == -1) region.w = grlibpcx::widthPCX(h) - region.dx;
    if (region.h == -1) region.h = grlibpcx::heightPCX(h) - region.dy;
    shown = {.bytes = std::move(bytes),
             .stream = stream,
             .region = region,
             .x = x,
             .y = y,
             .colours = pictureColours(h)};
    failure.clear();
    const int status = pc::run(program);
    if (!failure.empty()) throw Failure{failure};
    return status;
}

}  // namespace

void parseAt(const std::string& text, int& x, int& y) {
    const std::vector<int32_t> v = parseNumbers("--at", text, {"X", "Y"});
    if (v[0] < 0 || v[0] >= screenWidth || v[1] < 0 || v[1] >= screenHeight)
        throw Failure{"--at wants X,Y on the 640 x 480 screen, not " + text};
    x = v[0];
    y = v[1];
}

int show(std::vector<uint8_t> file, Window region, int x, int y) {
    // What png and buffer refuse is refused with their messages.
    checkPicture(file, region);
    std::vector<uint8_t> head(
        file.begin(),
        file.begin() + static_cast<long>(std::min(file.size(), grlibpcx::pcxHeaderSize)));
    return showChecked(std::move(file), nullptr, head, region, x, y);
}

int show(std::FILE* picture, Window region, int x, int y) {
    checkPicture(picture, region);
    return showChecked({}, picture, firstBytes(picture), region, x, y);
}

}  // namespace pcxtool
