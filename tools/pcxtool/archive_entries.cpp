#include "pcxtool/archive_entries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "grlibpcx.h"
#include "pcxtool/picture_file.h"

namespace pcxtool {

void closeArchiveStream() {
    if (grlibpcx::fp) std::fclose(grlibpcx::fp);
    grlibpcx::fp = nullptr;
}

std::vector<uint8_t> readArchive(const std::string& archive) {
    const int fd = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Failure{"cannot open: " + std::string(std::strerror(errno))};
    std::vector<uint8_t> bytes;
    struct stat st {};
    std::string fault;
    if (::fstat(fd, &st) != 0) fault = "cannot open: " + std::string(std::strerror(errno));
    else if (S_ISDIR(st.st_mode)) fault = "a directory, not an archive";
    else if (!S_ISREG(st.st_mode)) fault = "not a regular file";
    constexpr size_t block = 1 << 16;
    while (fault.empty()) {
        const size_t at = bytes.size();
        bytes.resize(at + block);
        const ssize_t got = ::read(fd, bytes.data() + at, block);
        bytes.resize(at + static_cast<size_t>(std::max<ssize_t>(got, 0)));
        if (got == 0) break;
        if (got < 0 && errno != EINTR) fault = "read error: " + std::string(std::strerror(errno));
    }
    ::close(fd);
    if (!fault.empty()) throw Failure{fault};
    return bytes;
}

std::vector<size_t> markersOf(const std::vector<uint8_t>& bytes) {
    std::vector<size_t> markers;
    for (size_t i = 0; i + markerSize <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], markerTags, markerTagsSize) == 0) markers.push_back(i);
    return markers;
}

namespace {

int16_t numberAt(const std::vector<uint8_t>& bytes, size_t marker) {
    return static_cast<int16_t>(bytes[marker + 6] | bytes[marker + 7] << 8);
}

}  // namespace

long firstMarkerOf(const std::vector<uint8_t>& bytes, int16_t n) {
    for (const size_t at : markersOf(bytes))
        if (numberAt(bytes, at) == n) return static_cast<long>(at);
    return -1;
}

bool beginsWithMarker(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= markerSize && std::memcmp(bytes.data(), markerTags, markerTagsSize) == 0;
}

Entry entryAt(const std::vector<uint8_t>& bytes, const std::vector<size_t>& markers, size_t k) {
    const size_t at = markers[k], begin = at + markerSize;
    const size_t limit = std::max(begin, k + 1 < markers.size() ? markers[k + 1] : bytes.size());
    Entry e{numberAt(bytes, at),
            std::vector<uint8_t>(bytes.begin() + static_cast<long>(begin),
                                 bytes.begin() + static_cast<long>(limit)),
            ""};
    size_t dataEnd = e.picture.size();
    try {
        dataEnd = checkPicture(e.picture, Window{});
    } catch (const Failure& f) {
        e.verdict = f.message;
    }
    const auto from = e.picture.begin() + static_cast<long>(dataEnd);
    e.picture.resize(static_cast<size_t>(
        std::search(from, e.picture.end(), unfinishedTags, unfinishedTags + unfinishedTagsSize) -
        e.picture.begin()));
    return e;
}

}  // namespace pcxtool
