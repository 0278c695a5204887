// The DOS program of pcxtool show, callable on a PC that is switched on
// with the picture's bytes in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pcxtool/picture_file.h"
#include "pcxtool/picture_palette.h"

namespace pcxtool {

// What show shows: the region of the picture (its W and H filled in, within
// the picture, the lines it needs there in full) with its top-left at
// screen pixel (x, y), in the picture's colours.
struct ShowPicture {
    // The picture file's bytes; or, for an archive's picture, a stream of
    // them (as picture_file.h reads one), set back to its first byte for
    // each drawing.
    std::vector<uint8_t> bytes;
    std::FILE* stream = nullptr;
    Window region;
    int x = 0, y = 0;
    PictureColours colours;
};

// Frames a keystroke of an arrow key may follow the one before and still be
// the keyboard's repeat of a key held down: the PC keyboard repeats 10.9
// times a second (5.5 frames apart) unless told otherwise, a host's about 25 times.
inline constexpr int repeatFrames = 7;

// Sets the 640 x 480 mode, loads the colours, draws the picture into the
// virtual screen and moves the view with the keys until Esc or q: the arrow
// keys 32 pixels a press and a pixel a frame while held (keystrokes of one
// arrow at most repeatFrames apart), Page Up and Down a screen, Home and End
// to the left and right edge. Keys that arrive while a strip is drawn are
// taken together: repeats of a held key as one, so that the view stops
// within repeatFrames of the key's release. The exit status, 2 with the
// reason in `failure` when a drawing failed.
int showPicture(const ShowPicture& picture, std::string& failure);

}  // namespace pcxtool
