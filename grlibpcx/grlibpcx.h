// GRLIBPCX: a graphics library for the 640 x 480 16-colour planar VGA mode
// (the graphics library's VGAHI), one header per capability. None of its
// calls needs the 480 lines: the headers of those that reach the screen say
// what they do in VGALO (640 x 200, four pages) and VGAMED (640 x 350, two).
#pragma once

#include "archive.h"
#include "cursor.h"
#include "cursor_shape.h"
#include "display_start.h"
#include "dissolve.h"
#include "palette.h"
#include "pcx_reader.h"
#include "pcx_screen.h"
#include "picture_buffer.h"
#include "span.h"
