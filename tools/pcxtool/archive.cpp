// pcxtool archive list, extract, png and show; add is in archive_add.cpp.
#include "pcxtool/archive.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "pcxtool/archive_entries.h"
#include "pcxtool/commands.h"
#include "pcxtool/output_file.h"
#include "pcxtool/show.h"

namespace pcxtool {

namespace {

// Picture n where PosPoint finds it in the archive opened afresh, found
// by reading alone, so that a read-only archive serves as well; its
// picture must decode, as list says.
Entry findPicture(const ArchiveFile& archive, int16_t n) {
    const std::optional<Entry> e = findEntry(archive, n);
    if (!e) throw Failure{"no picture " + std::to_string(n) + " in the archive"};
    if (!e->verdict.empty()) throw Failure{e->verdict};
    return *e;
}

// The picture's own bytes, read through a stream that ends with them.
struct EntryStream {
    EntryStream(const ArchiveFile& archive, const Entry& e)
        : fp(openRegion(archive, e.begin, e.end)) {}
    ~EntryStream() { std::fclose(fp); }
    std::FILE* fp;
};

// The header of a picture that decodes.
grlibpcx::PCXheader headerOf(std::FILE* picture) {
    std::vector<uint8_t> head = firstBytes(picture);
    grlibpcx::PCXheader h{};
    uint8_t colours[48];
    readHeader(head, &h, colours);
    return h;
}

void printNoEntry(const ArchiveFile& archive, uint64_t from, uint64_t to) {
    if (from >= to) return;
    const std::vector<uint8_t> start = archive.read(from, unfinishedTagsSize);
    const bool unfinished = start.size() == unfinishedTagsSize &&
                            std::memcmp(start.data(), unfinishedTags, unfinishedTagsSize) == 0;
    std::printf("bytes %llu to %llu (%llu bytes) belong to no entry%s\n",
                static_cast<unsigned long long>(from), static_cast<unsigned long long>(to - 1),
                static_cast<unsigned long long>(to - from),
                unfinished ? ": an append that did not finish" : "");
}

void printEntry(const ArchiveFile& archive, const Entry& e) {
    std::string size = "no PCX header";
    const std::vector<uint8_t> head =
        archive.read(e.begin, static_cast<size_t>(std::min<uint64_t>(e.end - e.begin, 12)));
    if (e.end - e.begin >= grlibpcx::pcxHeaderSize) {
        const auto word = [&](size_t at) {
            return static_cast<int16_t>(head[at] | head[at + 1] << 8);
        };
        size = std::to_string(long{word(8)} - word(4) + 1) + " x " +
               std::to_string(long{word(10)} - word(6) + 1);
    }
    std::printf("picture %d at %llu: %s, %llu bytes, decodes %s\n", e.number,
                static_cast<unsigned long long>(e.marker), size.c_str(),
                static_cast<unsigned long long>(e.end - e.begin),
                e.verdict.empty() ? "yes" : ("no: " + e.verdict).c_str());
    printNoEntry(archive, e.end, e.limit);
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

int archiveList(const std::string& path) {
    const ArchiveFile archive(path);
    MarkerScan scan(archive);
    uint64_t at = 0, next = 0;
    int16_t number = 0, nextNumber = 0;
    bool more = scan.next(at, number);
    if (!more) std::printf("no entries\n");
    printNoEntry(archive, 0, more ? at : archive.size());
    while (more) {
        const bool another = scan.next(next, nextNumber);
        printEntry(archive, entryAt(archive, at, number, another ? next : archive.size()));
        at = next;
        number = nextNumber;
        more = another;
    }
    return 0;
}

int archiveExtract(const std::string& path, int16_t n, const std::string& out) {
    refuseWritingInput(out, path, "the archive " + path);
    const ArchiveFile archive(path);
    const Entry e = findPicture(archive, n);
    writeOutput(out, [&](std::FILE* file, std::string& error) {
        constexpr size_t block = 1 << 16;
        try {
            for (uint64_t at = e.begin; at < e.end; at += block) {
                const std::vector<uint8_t> bytes =
                    archive.read(at, static_cast<size_t>(std::min<uint64_t>(block, e.end - at)));
                if (bytes.empty()) {
                    error = "the archive " + path + " was cut short while it was read";
                    return false;
                }
                if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return false;
            }
        } catch (const Failure& f) {
            error = "the archive " + path + ": " + f.message;
            return false;
        }
        return true;
    });
    return 0;
}

int archivePng(const std::string& path, int16_t n, const std::string& out, const Window& win) {
    refuseWritingInput(out, path, "the archive " + path);
    const ArchiveFile archive(path);
    const EntryStream picture(archive, findPicture(archive, n));
    const std::vector<uint8_t> buf = decodePicture(picture.fp, win);
    writePicturePng(out, buf, headerOf(picture.fp));
    return 0;
}

int archiveShow(const std::string& path, int16_t n, const Window& win, int x, int y) {
    const ArchiveFile archive(path);
    const EntryStream picture(archive, findPicture(archive, n));
    return show(picture.fp, win, x, y);
}

}  // namespace pcxtool
