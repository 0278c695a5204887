// Positioning in picture archives. The scan keeps the meaning of a byte by
// byte search that steps back over every candidate 'a' (so overlapping
// candidates are all tried) and ends a pass at the first marker that would
// run past the end; the bytes are taken from the stream a block at a time.
#include "archive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "dos.h"
#include "messages.h"

namespace grlibpcx {

namespace {

constexpr char sign1[] = "aaa";
constexpr char sign2[] = "bbb";
constexpr char tags[] = "aaabbb";  // sign1 and sign2 as they stand in the file
constexpr size_t tagSize = 3;
constexpr size_t tagsSize = 2 * tagSize;
constexpr size_t markerSize = 2 * tagSize + 2;
constexpr size_t blockSize = 1 << 16;

enum class Pass { found, ended, failed };

bool isMarker(const uint8_t* b, int16_t picN) {
    char tag1[tagSize + 1] = {}, tag2[tagSize + 1] = {};
    std::memcpy(tag1, b, tagSize);
    std::memcpy(tag2, b + tagSize, tagSize);
    const auto numPic = static_cast<int16_t>(b[6] | b[7] << 8);
    return std::strcmp(tag1, sign1) == 0 && std::strcmp(tag2, sign2) == 0 && numPic == picN;
}

// One pass from where fp stands to the end of the archive. Found: fp stands
// right after the marker.
Pass scanPass(int16_t picN) {
    off_t base = ftello(fp);  // archive offset of buf[0]
    if (base < 0) return Pass::failed;
    uint8_t buf[blockSize + markerSize];
    size_t have = 0;  // bytes of an unfinished candidate carried over
    for (;;) {
        const size_t got = std::fread(buf + have, 1, blockSize, fp);
        if (got == 0) return std::ferror(fp) ? Pass::failed : Pass::ended;
        const size_t n = have + got;
        size_t i = 0;
        while (i < n) {
            const void* a = std::memchr(buf + i, sign1[0], n - i);
            if (!a) {
                i = n;
                break;
            }
            i = static_cast<size_t>(static_cast<const uint8_t*>(a) - buf);
            if (i + markerSize > n) break;  // the candidate needs the next block
            if (isMarker(buf + i, picN)) {
                return fseeko(fp, base + static_cast<off_t>(i + markerSize), SEEK_SET) == 0
                           ? Pass::found
                           : Pass::failed;
            }
            ++i;
        }
        have = n - i;
        std::memmove(buf, buf + i, have);
        base += static_cast<off_t>(i);
    }
}

bool sameFile(std::FILE* a, std::FILE* b) {
    struct stat sa, sb;
    return fstat(fileno(a), &sa) == 0 && fstat(fileno(b), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

int16_t report(const char* format, const char* name) {
    dos::printf(format, name);
    return 1;
}

// The archive back to `length` bytes after a failed append. The stream goes
// with what it still buffers, so that nothing of the copy arrives later; the
// next call opens the archive again.
bool takeBack(off_t length) {
    const int fd = dup(fileno(fp));
    std::fclose(fp);
    fp = nullptr;
    if (fd < 0) return false;
    const bool truncated = ftruncate(fd, length) == 0;
    close(fd);
    return truncated;
}

// Watches the bytes that follow a marker's tags for the tags "aaabbb": a
// later search would take them for the start of another entry.
struct TagWatch {
    uint8_t tail[tagsSize - 1];  // the last bytes seen, up to one short of the tags
    size_t kept = 0;
    bool seen = false;

    void feed(const uint8_t* bytes, size_t n) {
        uint8_t across[2 * (tagsSize - 1)];
        const size_t head = std::min(n, tagsSize - 1);
        std::memcpy(across, tail, kept);
        std::memcpy(across + kept, bytes, head);
        seen = seen || memmem(across, kept + head, tags, tagsSize) != nullptr ||
               memmem(bytes, n, tags, tagsSize) != nullptr;
        // The new tail: the last bytes of all that came so far.
        const uint8_t* end = n >= tagsSize - 1 ? bytes + n : across + kept + head;
        kept = std::min(kept + n, tagsSize - 1);
        std::memcpy(tail, end - kept, kept);
    }
};

enum class Copy { done, readFailed, writeFailed, tagsInPicture };

Copy copyFile(std::FILE* from, TagWatch& watch) {
    uint8_t buf[blockSize];
    for (;;) {
        const size_t got = std::fread(buf, 1, sizeof buf, from);
        if (got == 0) return std::ferror(from) ? Copy::readFailed : Copy::done;
        watch.feed(buf, got);
        if (watch.seen) return Copy::tagsInPicture;
        if (std::fwrite(buf, 1, got, fp) != got) return Copy::writeFailed;
    }
}

// Appends the marker and the picture file at the end of the archive. The
// marker's first byte is written last, once the whole picture is in the
// file, so that a copy cut short (a full disk, a killed process) never
// leaves a marker that a later search would find.
int16_t append(const char* nfile, int16_t picN, const char* picFile) {
    std::FILE* pic = std::fopen(picFile, "r+b");
    if (!pic || sameFile(pic, fp)) {
        if (pic) std::fclose(pic);
        return report(noPictureFileText, picFile);
    }
    const off_t oldLength = fseeko(fp, 0, SEEK_END) == 0 ? ftello(fp) : -1;
    if (oldLength < 0) {
        std::fclose(pic);
        return report(unreadText, nfile);
    }
    const auto low = static_cast<uint8_t>(picN),
               high = static_cast<uint8_t>(static_cast<uint16_t>(picN) >> 8);
    const uint8_t marker[markerSize] = {0, 'a', 'a', 'b', 'b', 'b', low, high};
    const off_t strmP = oldLength + static_cast<off_t>(markerSize);
    TagWatch watch;
    watch.feed(marker + tagsSize, markerSize - tagsSize);  // the number may begin the tags
    Copy copy = std::fwrite(marker, 1, markerSize, fp) == markerSize ? copyFile(pic, watch)
                                                                     : Copy::writeFailed;
    std::fclose(pic);
    const auto setFirstByte = [&] {
        return std::fflush(fp) == 0 && fseeko(fp, oldLength, SEEK_SET) == 0 &&
               std::fputc(sign1[0], fp) != EOF && std::fflush(fp) == 0 &&
               fseeko(fp, strmP, SEEK_SET) == 0;
    };
    if (copy == Copy::done && !setFirstByte()) copy = Copy::writeFailed;
    if (copy == Copy::done) return 0;
    takeBack(oldLength);
    switch (copy) {
    case Copy::readFailed: return report(unreadText, picFile);
    case Copy::tagsInPicture: return report(markerInPictureText, picFile);
    default: return report(archiveUnwrittenText, nfile);
    }
}

}  // namespace

int16_t PosPoint(const char* nfile, int16_t picN, const char* picFile) {
    if (!fp) fp = std::fopen(nfile, "r+b");
    if (!fp) return report(archiveNotOpenText, nfile);
    const off_t at = ftello(fp);
    int16_t flagL = at == 0 ? 1 : 2;
    while (flagL > 0) {
        const Pass pass = scanPass(picN);
        if (pass == Pass::found) return 0;
        if (pass == Pass::failed) return report(unreadText, nfile);
        --flagL;
        if (flagL > 0) {
            // The second pass begins at the archive's first byte of a fresh open.
            std::fclose(fp);
            fp = std::fopen(nfile, "r+b");
            if (!fp) return report(archiveNotOpenText, nfile);
        }
    }
    return append(nfile, picN, picFile);
}

}  // namespace grlibpcx
