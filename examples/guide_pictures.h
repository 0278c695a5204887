// The guide's pictures: PCX files shipped beside its programs (the build
// copies them next to each executable), found in the folder of the program
// that runs, and read through a stream or whole into memory, the two picture
// sources the library takes. Each guide program says which key ends it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "dos.h"

namespace guide {

// Picture `name` in the running program's own folder; in the current folder
// where the system does not tell the program's own (a web page's program,
// whose pictures its page puts there).
inline std::string picturePath(const char* name) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path() / name).string();
}

// The picture as a stream, for headerPCX(stream, nullptr, ...) and the
// decoders; null after a line on the console.
inline std::FILE* openPicture(const char* name) {
    const std::string path = picturePath(name);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) dos::printf("cannot open %s\n", path.c_str());
    return file;
}

// A whole picture file in memory, on the far heap (farfree its bytes), for
// headerPCXMem, the decoders' Mem calls and shapeMouseMem, which take its
// length and read no byte past it.
struct Picture {
    uint8_t* bytes = nullptr;  // null after a line on the console
    uint32_t size = 0;
};

inline Picture loadPicture(const char* name) {
    std::FILE* file = openPicture(name);
    if (!file) return {};
    const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    const auto bytes = static_cast<uint32_t>(size > 0 ? size : 0);
    auto* picture = bytes ? static_cast<uint8_t*>(dos::farmalloc(bytes)) : nullptr;
    const bool read = picture && std::fseek(file, 0, SEEK_SET) == 0 &&
                      std::fread(picture, 1, bytes, file) == bytes;
    std::fclose(file);
    if (read) return {picture, bytes};
    dos::printf("cannot read %s\n", picturePath(name).c_str());
    dos::farfree(picture);
    return {};
}

// Says on the console that a key ends the program: the screen may not.
inline void sayAKeyEnds() { dos::printf("Press a key to end the program.\n"); }

// Says so, and waits for the key.
inline void waitForKey() {
    sayAKeyEnds();
    dos::getch();
}

}  // namespace guide
