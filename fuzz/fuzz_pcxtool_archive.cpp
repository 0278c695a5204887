// pcxtool's archive commands on arbitrary archives. The first two bytes are
// a picture number, the next four make a picture file (a small PCX file of
// the project's writer, its size and pixels chosen by them), the next says
// how many of the following bytes it carries behind its data; the rest is
// the archive. The markers and entries that pcxtool reads as a stream a block
// at a time must be what a plain search of the bytes in memory finds, each
// entry decoded from its own bytes alike; `archive add` of the picture must
// either refuse and leave the archive as it was, or succeed, and then
// `archive extract` gives the picture file back whole when it was
// appended, the entry found when it was not.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pcx_encoder/pcx_encoder.h"
#include "pcxtool/archive.h"
#include "pcxtool/archive_entries.h"
#include "pcxtool/picture_file.h"
#include "program_entry.h"

namespace {

std::string madeFolder;

void removeFolder() {
    for (const char* name : {"/a.arc", "/p.pcx", "/x.pcx"})
        std::remove((madeFolder + name).c_str());
    rmdir(madeFolder.c_str());
}

const std::string& folder() {
    if (madeFolder.empty()) {
        std::string pattern = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
        pattern += "/fuzz_pcxtool_archive_XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        madeFolder = pattern;
        std::atexit(removeFolder);
        // The commands say what they did on stdout.
        if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    }
    return madeFolder;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::getc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) ||
        std::fclose(f) != 0)
        std::abort();
}

struct Marker {
    size_t at;
    int16_t number;
};

// Every place the eight bytes of a marker stand, overlapping ones too.
std::vector<Marker> markersIn(const std::vector<uint8_t>& a) {
    std::vector<Marker> markers;
    for (size_t i = 0; i + 8 <= a.size(); ++i)
        if (std::memcmp(&a[i], "aaabbb", 6) == 0)
            markers.push_back({i, static_cast<int16_t>(a[i + 6] | a[i + 7] << 8)});
    return markers;
}

// The entry of marker k as the documentation has it: its bytes up to the
// next marker, decoded from them alone in memory, ending before an append
// that did not finish behind the data.
pcxtool::Entry entryOf(const std::vector<uint8_t>& a, const std::vector<Marker>& m, size_t k) {
    const size_t begin = m[k].at + 8;
    const size_t limit = std::max(begin, k + 1 < m.size() ? m[k + 1].at : a.size());
    pcxtool::Entry e{m[k].number, m[k].at, begin, limit, limit, ""};
    std::vector<uint8_t> bytes(a.begin() + static_cast<long>(begin),
                               a.begin() + static_cast<long>(limit));
    size_t dataEnd = bytes.size();
    try {
        dataEnd = pcxtool::checkPicture(bytes, pcxtool::Window{});
    } catch (const pcxtool::Failure& f) {
        e.verdict = f.message;
    }
    static const uint8_t unfinished[] = {0, 'a', 'a', 'b', 'b', 'b'};
    const auto cut = std::search(bytes.begin() + static_cast<long>(dataEnd), bytes.end(),
                                 unfinished, unfinished + sizeof unfinished);
    e.end = begin + static_cast<size_t>(cut - bytes.begin());
    return e;
}

bool same(const pcxtool::Entry& a, const pcxtool::Entry& b) {
    return a.number == b.number && a.marker == b.marker && a.begin == b.begin && a.end == b.end &&
           a.limit == b.limit && a.verdict == b.verdict;
}

// A small PCX file of the writer's from four bytes, with `trailing` behind its data.
std::vector<uint8_t> pictureFile(const uint8_t* p, const uint8_t* trailing, size_t n) {
    const pcxencoder::PictureFields fields{.width = p[0] % 40 + 1,
                                           .height = p[1] % 8 + 1,
                                           .screenWidth = 640,
                                           .screenHeight = 480,
                                           .version = 5,
                                           .evenLineBytes = true};
    std::vector<uint8_t> pixels(static_cast<size_t>(fields.width * fields.height));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>((p[2] + i * p[3]) % 16);
    std::vector<uint8_t> file = pcxencoder::encodePicture(pixels, fields);
    file.insert(file.end(), trailing, trailing + n);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t head = 7;
    if (size < head) return 0;
    static const bool poweredOn = (pc::powerOnWithoutScreen(), true);  // as pcxtool is
    (void)poweredOn;
    const auto n = static_cast<int16_t>(data[0] | data[1] << 8);
    const size_t trailing = std::min<size_t>(data[6] % 32, size - head);
    const std::vector<uint8_t> picture = pictureFile(data + 2, data + head, trailing);
    std::vector<uint8_t> archive(data + head + trailing, data + size);
    const std::string archivePath = folder() + "/a.arc", picturePath = folder() + "/p.pcx",
                      outPath = folder() + "/x.pcx";
    writeFile(archivePath, archive);
    writeFile(picturePath, picture);

    // The stream's view of the entries against the bytes in memory.
    const std::vector<Marker> markers = markersIn(archive);
    {
        const pcxtool::ArchiveFile file(archivePath);
        pcxtool::MarkerScan scan(file);
        uint64_t at = 0;
        int16_t number = 0;
        for (size_t k = 0; k < markers.size(); ++k) {
            if (!scan.next(at, number) || at != markers[k].at || number != markers[k].number)
                __builtin_trap();
            if (k < 64) {
                const uint64_t next = k + 1 < markers.size() ? markers[k + 1].at : archive.size();
                if (!same(pcxtool::entryAt(file, at, number, next), entryOf(archive, markers, k)))
                    __builtin_trap();
            }
        }
        if (scan.next(at, number)) __builtin_trap();
        const auto first = std::find_if(markers.begin(), markers.end(),
                                        [&](const Marker& m) { return m.number == n; });
        const std::optional<pcxtool::Entry> found = pcxtool::findEntry(file, n);
        if (found.has_value() != (first != markers.end())) __builtin_trap();
        if (found &&
            !same(*found, entryOf(archive, markers, static_cast<size_t>(first - markers.begin()))))
            __builtin_trap();
    }

    // add, then extract; a file that does not begin with a marker is no
    // archive to add to.
    const bool anArchive = archive.empty() || (!markers.empty() && markers[0].at == 0);
    bool added = false;
    try {
        added = pcxtool::archiveAdd(archivePath, n, picturePath, nullptr) == 0;
    } catch (const pcxtool::Failure&) {
    }
    const std::vector<uint8_t> after = readFile(archivePath);
    if (!added || !anArchive) {
        if (added || after != archive) __builtin_trap();
        return 0;
    }
    std::remove(outPath.c_str());
    std::string refusal;
    try {
        pcxtool::archiveExtract(archivePath, n, outPath);
    } catch (const pcxtool::Failure& f) {
        refusal = f.message;
    }
    const std::vector<uint8_t> extracted = readFile(outPath);
    if (after.size() > archive.size()) {
        // Appended: the marker and the whole file behind the former end.
        if (after.size() != archive.size() + 8 + picture.size() || !refusal.empty() ||
            extracted != picture)
            __builtin_trap();
        return 0;
    }
    // Found: the entry a search finds, or its refusal.
    const auto first = std::find_if(markers.begin(), markers.end(),
                                    [&](const Marker& k) { return k.number == n; });
    if (after != archive || first == markers.end()) __builtin_trap();
    const pcxtool::Entry e =
        entryOf(archive, markers, static_cast<size_t>(first - markers.begin()));
    if (refusal != e.verdict ||
        (e.verdict.empty() &&
         extracted != std::vector<uint8_t>(archive.begin() + static_cast<long>(e.begin),
                                           archive.begin() + static_cast<long>(e.end))))
        __builtin_trap();
    return 0;
}
