// Where the inspector's window has what a test looks for, one rectangle a
// line, "NAME INDEX x y w h": the palette's swatches, the DAC's and the
// clock's buttons.
#include <cstdio>

#include "frontends/inspector/inspector_view.h"

namespace {

void print(const char* name, int index, pc::Rect r) {
    std::printf("%s %d %d %d %d %d\n", name, index, r.x, r.y, r.w, r.h);
}

}  // namespace

int main() {
    for (int c = 0; c < 16; ++c) print("palette", c, pc::paletteSwatch(c));
    for (int i = 0; i < 256; ++i) print("dac", i, pc::dacSwatch(i));
    for (int b = 0; b < 3; ++b)
        print("button", b, pc::buttonRect(static_cast<pc::InspectorButton>(b)));
    return 0;
}
