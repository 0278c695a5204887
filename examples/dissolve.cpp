// The random block dissolve: the landscape by night (night.pcx) decoded into
// a buffer, then dissolved onto the black screen in blocks of 16 x 16
// pixels, each drawn once in an order drawn from rand seeded with the time.
#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "guide_pictures.h"
#include "program_entry.h"

int program() {
    const guide::Picture picture = guide::loadPicture("night.pcx");
    if (!picture.bytes) return 1;
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");

    uint8_t colours[48];
    grlibpcx::PCXheader header;
    grlibpcx::headerPCXMem(picture.bytes, picture.size, &header, colours);
    uint8_t* night = grlibpcx::memoPic(grlibpcx::widthPCX(header), grlibpcx::heightPCX(header));
    if (!night) return 1;
    grlibpcx::getPCXMem(picture.bytes, picture.size, header, night, 0, 0, -1, -1);
    grlibpcx::floatPic(night, 0, 0, 16, 16);  // 40 x 30 blocks

    guide::waitForKey();
    dos::farfree(night);
    dos::farfree(picture.bytes);
    bgi::closegraph();
    return 0;
}

int main(int argc, char* argv[]) {
    return pc::run(program, argc, argv,
                   "The guide's dissolve: the night dissolved onto the screen in blocks of 16 x\n"
                   "16. A key ends it.");
}
