// Picture buffers and movePic: TIRLO's sprite sheet (tir.pcx) decoded into a
// buffer, frames cut out of it, and two frames combined under each raster mode.
#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "guide_pictures.h"
#include "program_entry.h"

int program() {
    const guide::Picture tir = guide::loadPicture("tir.pcx");  // the whole PCX file in memory
    if (!tir.bytes) return 1;
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");

    // The whole sheet, 396 x 183, in a buffer of its own.
    uint8_t colours[48];
    grlibpcx::PCXheader header;
    grlibpcx::headerPCXMem(tir.bytes, tir.size, &header, colours);
    uint8_t* sheet = grlibpcx::memoPic(grlibpcx::widthPCX(header), grlibpcx::heightPCX(header));
    uint8_t* frame = grlibpcx::memoPic(66, 61);
    if (!sheet || !frame) return 1;
    grlibpcx::getPCXMem(tir.bytes, tir.size, header, sheet, 0, 0, -1, -1);

    // Top row: frames 0 to 4 of the sheet, copied out (mode 0) one by one.
    for (int16_t k = 0; k < 5; ++k) {
        grlibpcx::movePic(sheet, frame, grlibpcx::rasterCopy, 0, 0, 66 * k, 0, 66, 61);
        bgi::putimage(60 + 110 * k, 100, frame, bgi::COPY_PUT);
    }
    // Bottom row: frame 0, then frame 3 combined into it by copy, XOR, OR,
    // AND and NOT. Frame 3 starts at column 198, which is not a whole byte:
    // movePic shifts its bits into place.
    for (int16_t m = grlibpcx::rasterCopy; m <= grlibpcx::rasterNot; ++m) {
        grlibpcx::movePic(sheet, frame, grlibpcx::rasterCopy, 0, 0, 0, 0, 66, 61);
        grlibpcx::movePic(sheet, frame, m, 0, 0, 198, 0, 66, 61);
        bgi::putimage(60 + 110 * m, 300, frame, bgi::COPY_PUT);
    }

    guide::waitForKey();
    dos::farfree(frame);
    dos::farfree(sheet);
    dos::farfree(tir.bytes);
    bgi::closegraph();
    return 0;
}

int main(int argc, char* argv[]) {
    return pc::run(program, argc, argv,
                   "The guide's picture buffers: frames of TIRLO's top copied out of its sheet\n"
                   "and combined under each raster mode. A key ends it.");
}
