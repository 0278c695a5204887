// pcxtool archive list, extract, png and show; add is in archive_add.cpp.
#include "pcxtool/archive.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pcxtool/archive_entries.h"
#include "pcxtool/commands.h"
#include "pcxtool/output_file.h"
#include "pcxtool/show.h"

namespace pcxtool {

namespace {

// Picture n as PosPoint finds it, searched only (a picture file that cannot
// be opened appends nothing): its bytes, which must decode as list says.
std::vector<uint8_t> findPicture(const std::string& archive, int16_t n) {
    const std::vector<uint8_t> bytes = readArchive(archive);
    closeArchiveStream();
    if (grlibpcx::PosPoint(archive.c_str(), n, "") != 0) {
        const bool opened = grlibpcx::fp != nullptr;
        closeArchiveStream();
        throw Failure{opened ? "no picture " + std::to_string(n) + " in the archive"
                             : "cannot be opened for reading and updating"};
    }
    const off_t at = ftello(grlibpcx::fp) - static_cast<off_t>(markerSize);
    closeArchiveStream();
    const std::vector<size_t> markers = markersOf(bytes);
    for (size_t k = 0; k < markers.size(); ++k) {
        if (static_cast<off_t>(markers[k]) != at) continue;
        Entry e = entryAt(bytes, markers, k);
        if (!e.verdict.empty()) throw Failure{e.verdict};
        return std::move(e.picture);
    }
    throw Failure{"the archive changed while it was read"};
}

}  // namespace

int16_t parsePictureNumber(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || n < -32768 || n > 32767)
        throw Failure{"a picture number is a whole number from -32768 to 32767, not '" + text +
                      "'"};
    return static_cast<int16_t>(n);
}

int archiveList(const std::string& archive) {
    const std::vector<uint8_t> bytes = readArchive(archive);
    const std::vector<size_t> markers = markersOf(bytes);
    if (markers.empty()) std::printf("no entries\n");
    const auto noEntry = [&](size_t from, size_t to) {
        if (from >= to) return;
        const bool unfinished = to - from >= unfinishedTagsSize &&
                                std::memcmp(&bytes[from], unfinishedTags, unfinishedTagsSize) == 0;
        std::printf("bytes %zu to %zu (%zu bytes) belong to no entry%s\n", from, to - 1, to - from,
                    unfinished ? ": an append that did not finish" : "");
    };
    noEntry(0, markers.empty() ? bytes.size() : markers[0]);
    for (size_t k = 0; k < markers.size(); ++k) {
        const Entry e = entryAt(bytes, markers, k);
        std::string size = "no PCX header";
        if (e.picture.size() >= grlibpcx::pcxHeaderSize) {
            const auto word = [&](size_t at) {
                return static_cast<int16_t>(e.picture[at] | e.picture[at + 1] << 8);
            };
            size = std::to_string(long{word(8)} - word(4) + 1) + " x " +
                   std::to_string(long{word(10)} - word(6) + 1);
        }
        std::printf("picture %d at %zu: %s, %zu bytes, decodes %s\n", e.number, markers[k],
                    size.c_str(), e.picture.size(),
                    e.verdict.empty() ? "yes" : ("no: " + e.verdict).c_str());
        noEntry(markers[k] + markerSize + e.picture.size(),
                k + 1 < markers.size() ? markers[k + 1] : bytes.size());
    }
    return 0;
}

int archiveExtract(const std::string& archive, int16_t n, const std::string& out) {
    refuseWritingInput(out, archive, "the archive " + archive);
    writeBytes(out, findPicture(archive, n));
    return 0;
}

int archivePng(const std::string& archive, int16_t n, const std::string& out, const Window& win) {
    refuseWritingInput(out, archive, "the archive " + archive);
    std::vector<uint8_t> picture = findPicture(archive, n);
    const std::vector<uint8_t> buf = decodePicture(picture, win, false);
    grlibpcx::PCXheader h{};
    uint8_t colours[48];
    readHeader(picture, &h, colours);
    writePicturePng(out, buf, h);
    return 0;
}

int archiveShow(const std::string& archive, int16_t n, const Window& win, int x, int y) {
    return show({archive, true, n}, findPicture(archive, n), win, x, y);
}

}  // namespace pcxtool
