// GRLIBPCX: a graphics library for the 640 x 480 16-colour planar VGA mode,
// one header per capability.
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
