// pcxtool show: the picture on the emulated PC's screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pcxtool/picture_file.h"
#include "pcxtool/show_program.h"

namespace pcxtool {

// pcxtool show FILE [--at X,Y] [--window DX,DY,W,H]: checks the picture,
// whose bytes are `file`, as the other subcommands do (throwing Failure
// before the PC is started), then shows the window `region` of it with its
// top-left at screen pixel (x, y) on the emulated PC until Esc or q; the
// exit status. A draw that fails ends the program and throws Failure with
// its cause.
int show(std::vector<uint8_t> file, Window region, int x, int y);
// archive show: the same of a picture read through `picture`, a stream of
// its bytes as picture_file.h reads one.
int show(std::FILE* picture, Window region, int x, int y);

// "X,Y" on the 640 x 480 screen; throws Failure otherwise.
void parseAt(const std::string& text, int& x, int& y);

}  // namespace pcxtool
