// The console messages of the library, as code page 866 bytes.
#pragma once

namespace grlibpcx {

// "Не хватает памяти!\n"
inline constexpr char noMemoryText[] =
    "\x8D\xA5 \xE5\xA2\xA0\xE2\xA0\xA5\xE2 \xAF\xA0\xAC\xEF\xE2\xA8!\n";

// The archive's messages; %s is the file's name.
// "Файл  %s не открыт!\n": the archive cannot be opened.
inline constexpr char archiveNotOpenText[] =
    "\x94\xA0\xA9\xAB  %s \xAD\xA5 \xAE\xE2\xAA\xE0\xEB\xE2!\n";
// "Файл не найден  %s\n": the picture file cannot be opened.
inline constexpr char noPictureFileText[] =
    "\x94\xA0\xA9\xAB \xAD\xA5 \xAD\xA0\xA9\xA4\xA5\xAD  %s\n";
// "Файл  %s не записан!\n": the archive cannot take the picture.
inline constexpr char archiveUnwrittenText[] =
    "\x94\xA0\xA9\xAB  %s \xAD\xA5 \xA7\xA0\xAF\xA8\xE1\xA0\xAD!\n";
// "Файл  %s содержит метку архива!\n": the picture file holds the marker's
// tags, which would end its entry there.
inline constexpr char markerInPictureText[] =
    "\x94\xA0\xA9\xAB  %s \xE1\xAE\xA4\xA5\xE0\xA6\xA8\xE2 "
    "\xAC\xA5\xE2\xAA\xE3 \xA0\xE0\xE5\xA8\xA2\xA0!\n";
// "Файл  %s не прочитан!\n": a read error in the archive or the picture file.
inline constexpr char unreadText[] =
    "\x94\xA0\xA9\xAB  %s \xAD\xA5 \xAF\xE0\xAE\xE7\xA8\xE2\xA0\xAD!\n";

}  // namespace grlibpcx
