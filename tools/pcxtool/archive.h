// pcxtool archive: picture archives as the library keeps them, numbered PCX
// pictures each behind its 8-byte marker, found or appended with PosPoint.
#pragma once

#include <cstdint>
#include <string>

#include "pcxtool/encode.h"
#include "pcxtool/picture_file.h"

namespace pcxtool {

// "N": a picture number, -32768 to 32767; throws Failure otherwise.
int16_t parsePictureNumber(const std::string& text);

// Every entry: its number, offset, the picture's size and whether it decodes.
int archiveList(const std::string& archive);
// PosPoint itself: picture n found, or `file` ("-": standard input)
// appended (the archive made first when there is none); says which. A PNG
// file is encoded first, with `encoding` or encode's defaults; `encoding`
// given for a PCX file is refused.
int archiveAdd(const std::string& archive, int16_t n, const std::string& file,
               const EncodeOptions* encoding);
// Picture n found by PosPoint, its entry's bytes as list counts them: as a
// PCX file, an indexed PNG of (a window of) it, or shown on the emulated PC.
int archiveExtract(const std::string& archive, int16_t n, const std::string& out);
int archivePng(const std::string& archive, int16_t n, const std::string& out, const Window& win);
int archiveShow(const std::string& archive, int16_t n, const Window& win, int x, int y);

}  // namespace pcxtool
