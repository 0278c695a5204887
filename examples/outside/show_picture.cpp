// A picture of your own: picture.pcx from the folder the program runs in,
// drawn onto the screen in its own colours or, when its header's palette is
// all zero (as writers that store none leave it), in the standard colours
// the mode starts with. A key ends it.
#include <algorithm>
#include <cstdio>

#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "program_entry.h"

int program() {
    std::FILE* file = std::fopen("picture.pcx", "rb");
    grlibpcx::PCXheader header;
    uint8_t colours[48];  // the header's 16 colours, red, green, blue, 8 bits each
    if (!file || grlibpcx::headerPCX(file, nullptr, &header, colours) != 0) {
        dos::printf("No 16-colour PCX file picture.pcx here.\n");
        if (file) std::fclose(file);
        return 1;
    }
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t gd = bgi::VGA, gm = bgi::VGAHI;
    bgi::initgraph(&gd, &gm, "");  // 640 x 480 in the 16 standard colours
    if (std::any_of(colours, colours + 48, [](uint8_t c) { return c != 0; }))
        grlibpcx::setColor(colours);
    grlibpcx::writePCX(file, nullptr, header, 0, 0, 0, 0, -1, -1);  // at (0, 0), the whole picture
    std::fclose(file);

    while (!dos::kbhit()) dos::delay(20);
    while (dos::kbhit()) dos::getch();
    bgi::closegraph();
    return 0;
}

int main(int argc, char* argv[]) {
    return pc::run(program, argc, argv,
                   "Shows picture.pcx of the folder it runs in, in its own colours or the\n"
                   "standard ones. A key ends it.");
}
