// Screenshots: a name no file has yet, taken by creating the file
// exclusively, so that nothing is overwritten even by a file that appears
// meanwhile.
#include "frontends/window/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "frontends/recording/png_file.h"

namespace pc {

namespace {

std::filesystem::path numberedName(const std::filesystem::path& folder, const std::string& name,
                                   int number) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "-%04d.png", number);
    return (folder / (name + suffix)).lexically_normal();
}

}  // namespace

Screenshot saveScreenshot(const std::filesystem::path& folder, const std::string& name,
                          RgbPixels picture, int& next) {
    std::error_code noWorkingFolder;  // removed under the program: the name as given
    std::filesystem::path absoluteFolder = std::filesystem::absolute(folder, noWorkingFolder);
    if (noWorkingFolder) absoluteFolder = folder;
    std::filesystem::path path;
    int fd = -1;
    for (;; ++next) {
        path = numberedName(absoluteFolder, name, next);
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0 || errno != EEXIST) break;
    }
    if (fd < 0)
        return {
            {},
            "screenshot not saved: cannot create " + path.string() + ": " + std::strerror(errno)};
    ++next;
    std::FILE* file = ::fdopen(fd, "wb");
    std::string error = file ? "" : std::strerror(errno);
    const bool written =
        file && writeRgbPng(file, picture.width, picture.height, picture.rgb, error);
    const bool closed = file ? std::fclose(file) == 0 : ::close(fd) == 0;
    if (written && closed) return {path, "screenshot saved in " + path.string()};
    ::unlink(path.c_str());  // the file this call created, incomplete
    return {{},
            "screenshot not saved: cannot write " + path.string() +
                (error.empty() ? "" : ": " + error)};
}

}  // namespace pc
