// PCX pictures into a buffer and straight onto the screen: the landscape by
// day (day.pcx) decoded whole from a stream with getPCX and shown with
// putimage; windows of the night (night.pcx, read into memory) drawn over
// it with writePCX at positions that are not whole bytes.
#include <cstdio>

#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "guide_pictures.h"
#include "program_entry.h"

int program() {
    std::FILE* dayFile = guide::openPicture("day.pcx");
    const guide::Picture night = guide::loadPicture("night.pcx");
    if (!dayFile || !night.bytes) return 1;
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");

    // From the stream: the header, then the picture data that follows it.
    uint8_t colours[48];
    grlibpcx::PCXheader dayHeader;
    grlibpcx::headerPCX(dayFile, nullptr, &dayHeader, colours);
    const int16_t width = grlibpcx::widthPCX(dayHeader), height = grlibpcx::heightPCX(dayHeader);
    uint8_t* day = grlibpcx::memoPic(width, height);
    if (!day) return 1;
    grlibpcx::getPCX(dayFile, nullptr, dayHeader, day, 0, 0, -1, -1);
    std::fclose(dayFile);
    bgi::putimage(0, 0, day, bgi::COPY_PUT);

    // From memory, where each call reads the picture from its start: three
    // windows of the night, each drawn where it lies in the picture, and one
    // drawn elsewhere: (screen x, y), (picture x, y), width, height.
    grlibpcx::PCXheader nightHeader;
    grlibpcx::headerPCXMem(night.bytes, night.size, &nightHeader, colours);
    const int16_t windows[][6] = {{37, 40, 37, 40, 150, 100},
                                  {245, 150, 245, 150, 163, 170},
                                  {441, 60, 441, 60, 170, 110},
                                  {421, 300, 0, 0, 203, 150}};
    for (const auto& w : windows)
        grlibpcx::writePCXMem(night.bytes, night.size, nightHeader, w[0], w[1], w[2], w[3], w[4],
                              w[5]);

    guide::waitForKey();
    dos::farfree(day);
    dos::farfree(night.bytes);
    bgi::closegraph();
    return 0;
}

int main(int argc, char* argv[]) {
    return pc::run(program, argc, argv,
                   "The guide's PCX pictures: the day through a buffer, windows of the night\n"
                   "straight onto the screen. A key ends it.");
}
