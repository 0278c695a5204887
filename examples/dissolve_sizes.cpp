// The random block dissolve: a landscape shown block by block in random
// order with floatPic, by day over the black screen in blocks of 32 x 32,
// by night over it in blocks of 16 x 16, by day again in blocks of 8 x 8,
// each dissolve as fast as the bus lets putimage draw, a pause of a second
// and a half after each. A key ends it at the next pause, or after the last.
#include <cstdint>

#include "bgi.h"
#include "dos.h"
#include "grlibpcx.h"
#include "guide_pictures.h"
#include "program_entry.h"

namespace {

using namespace grlibpcx;

constexpr unsigned pauseMilliseconds = 1500;
constexpr unsigned pollMilliseconds = 20;

// The picture file `name` decoded into a new picture buffer of its size;
// null when it cannot be read or there is no memory for it (memoPic has
// said so).
uint8_t* decoded(const char* name) {
    const guide::Picture file = guide::loadPicture(name);
    uint8_t colours[48];
    uint8_t* buf = nullptr;
    if (file.bytes && headerPCXMem(file.bytes, file.size, &ph, colours) == 0)
        buf = memoPic(static_cast<int16_t>(widthPCX(ph)), static_cast<int16_t>(heightPCX(ph)));
    if (buf && getPCXMem(file.bytes, file.size, ph, buf, 0, 0, -1, -1) != pcxDone) {
        dos::farfree(buf);
        buf = nullptr;
    }
    dos::farfree(file.bytes);
    return buf;
}

// Waits up to `milliseconds`; true when a key was pressed meanwhile.
bool keyWithin(unsigned milliseconds) {
    for (unsigned waited = 0; waited < milliseconds; waited += pollMilliseconds) {
        if (dos::kbhit()) return true;
        dos::delay(pollMilliseconds);
    }
    return dos::kbhit() != 0;
}

int dissolve() {
    bgi::registerbgidriver(bgi::EGAVGA_driver);
    int16_t driver = bgi::VGA, mode = bgi::VGAHI;
    bgi::initgraph(&driver, &mode, "");  // the default colours: the pictures' own
    uint8_t* day = decoded("day.pcx");
    uint8_t* night = decoded("night.pcx");
    int result = day && night ? 0 : 1;
    guide::sayAKeyEnds();

    struct Step {
        const uint8_t* picture;
        int16_t block;
    };
    const Step steps[] = {{day, 32}, {night, 16}, {day, 8}};
    bool ended = result != 0;
    for (const Step& step : steps) {
        if (ended) break;
        const int16_t done = floatPic(step.picture, 0, 0, step.block, step.block);
        dos::printf("floatPic in blocks of %d x %d: %d\n", step.block, step.block, done);
        ended = keyWithin(pauseMilliseconds);
    }
    if (!ended) dos::getch();
    while (dos::kbhit()) dos::getch();
    dos::farfree(day);
    dos::farfree(night);
    bgi::closegraph();
    return result;
}

}  // namespace

int main(int argc, char* argv[]) {
    return pc::run(dissolve, argc, argv,
                   "The random block dissolve (floatPic) of a landscape by day and by night, in\n"
                   "blocks of three sizes. A key ends it.");
}
