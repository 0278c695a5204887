#include "pcxtool/archive_entries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "grlibpcx.h"
#include "pcxtool/picture_file.h"

namespace pcxtool {

namespace {

constexpr size_t blockSize = 1 << 16;

std::string systemReason(const std::string& what) { return what + ": " + std::strerror(errno); }

// The bytes [begin, end) of a file, for fopencookie: read with pread, so
// that streams over one descriptor do not disturb each other.
struct Region {
    int fd;
    uint64_t begin, end, at;
};

ssize_t readRegion(void* cookie, char* out, size_t n) {
    auto* r = static_cast<Region*>(cookie);
    n = static_cast<size_t>(std::min<uint64_t>(n, r->end - r->at));
    ssize_t got;
    do got = ::pread(r->fd, out, n, static_cast<off_t>(r->at));
    while (got < 0 && errno == EINTR);
    if (got > 0) r->at += static_cast<uint64_t>(got);
    return got;
}

int seekRegion(void* cookie, off64_t* offset, int whence) {
    auto* r = static_cast<Region*>(cookie);
    const int64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? static_cast<int64_t>(r->at - r->begin)
                                              : static_cast<int64_t>(r->end - r->begin);
    const int64_t to = base + *offset;
    if (to < 0) {
        errno = EINVAL;
        return -1;
    }
    r->at = std::min(r->begin + static_cast<uint64_t>(to), r->end);
    *offset = static_cast<off64_t>(r->at - r->begin);
    return 0;
}

int closeRegion(void* cookie) {
    delete static_cast<Region*>(cookie);
    return 0;
}

// Sixteen bytes compared at once (SSE2, NEON or what the compiler has).
using Bytes16 = uint8_t __attribute__((vector_size(16)));

Bytes16 load16(const uint8_t* at) {
    Bytes16 v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// The first place of `pattern` (2 bytes or more) in `bytes`, or null:
// sixteen places at a time are sifted by the pattern's first and last
// bytes, and only those that pass are compared whole.
const uint8_t* findPattern(const uint8_t* bytes, size_t n, const uint8_t* pattern, size_t size) {
    if (n < size) return nullptr;
    const size_t places = n - size + 1, last = size - 1;
    size_t i = 0;
    const Bytes16 first = Bytes16{} + pattern[0], final = Bytes16{} + pattern[last];
    for (; i + 16 <= places; i += 16) {
        const Bytes16 both = (load16(bytes + i) == first) & (load16(bytes + i + last) == final);
        uint64_t halves[2];
        std::memcpy(halves, &both, sizeof halves);
        if ((halves[0] | halves[1]) == 0) continue;
        for (size_t k = 0; k < 16; ++k)
            if (both[k] && std::memcmp(bytes + i + k, pattern, size) == 0) return bytes + i + k;
    }
    for (; i < places; ++i)
        if (std::memcmp(bytes + i, pattern, size) == 0) return bytes + i;
    return nullptr;
}

}  // namespace

void closeArchiveStream() {
    if (grlibpcx::fp) std::fclose(grlibpcx::fp);
    grlibpcx::fp = nullptr;
}

ArchiveFile::ArchiveFile(const std::string& path) {
    // Without waiting for a writer, should it be a FIFO; it is refused then.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) throw Failure{systemReason("cannot open")};
    struct stat st {};
    std::string fault;
    if (::fstat(fd_, &st) != 0) fault = systemReason("cannot open");
    else if (S_ISDIR(st.st_mode)) fault = "a directory, not an archive";
    else if (!S_ISREG(st.st_mode)) fault = "not a regular file, which an archive is";
    if (!fault.empty()) {
        ::close(fd_);
        throw Failure{fault};
    }
    size_ = static_cast<uint64_t>(st.st_size);
}

ArchiveFile::~ArchiveFile() { ::close(fd_); }

size_t ArchiveFile::readInto(uint64_t at, uint8_t* out, size_t n) const {
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(at + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw Failure{systemReason("read error")};
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

std::vector<uint8_t> ArchiveFile::read(uint64_t at, size_t n) const {
    std::vector<uint8_t> bytes(n);
    bytes.resize(readInto(at, bytes.data(), n));
    return bytes;
}

Occurrences::Occurrences(const ArchiveFile& archive, uint64_t from, uint64_t to,
                         const uint8_t* pattern, size_t size, size_t after)
    : archive_(archive),
      base_(from),
      to_(std::max(from, to)),
      pattern_(pattern),
      size_(size),
      after_(after),
      buf_(static_cast<size_t>(std::min<uint64_t>(blockSize, to_ - from)) + size + after) {}

bool Occurrences::next(uint64_t& at, const uint8_t*& bytes) {
    const size_t whole = size_ + after_;
    for (;;) {
        const uint8_t* found = findPattern(buf_.data() + pos_, have_ - pos_, pattern_, size_);
        const size_t i = found ? static_cast<size_t>(found - buf_.data()) : have_;
        if (found && i + whole <= have_) {
            at = base_ + i;
            bytes = found;
            pos_ = i + 1;
            return true;
        }
        // What may begin one that the next bytes complete is kept.
        const size_t keepFrom = found ? i : std::max(pos_, have_ - std::min(have_, whole - 1));
        if (!refill(keepFrom)) return false;
    }
}

bool Occurrences::refill(size_t keepFrom) {
    const uint64_t readFrom = base_ + have_;
    if (readFrom >= to_) return false;
    std::memmove(buf_.data(), buf_.data() + keepFrom, have_ - keepFrom);
    base_ += keepFrom;
    have_ -= keepFrom;
    pos_ = 0;
    const size_t room =
        static_cast<size_t>(std::min<uint64_t>(buf_.size() - have_, to_ - readFrom));
    const size_t got = archive_.readInto(readFrom, buf_.data() + have_, room);
    have_ += got;
    if (got < room) to_ = readFrom + got;  // the file is shorter than it was
    return got > 0;
}

MarkerScan::MarkerScan(const ArchiveFile& archive)
    : found_(archive, 0, archive.size(), reinterpret_cast<const uint8_t*>(markerTags),
             markerTagsSize, markerSize - markerTagsSize) {}

bool MarkerScan::next(uint64_t& at, int16_t& number) {
    const uint8_t* bytes = nullptr;
    if (!found_.next(at, bytes)) return false;
    number = static_cast<int16_t>(bytes[6] | bytes[7] << 8);
    return true;
}

Entry entryAt(const ArchiveFile& archive, uint64_t marker, int16_t number, uint64_t next) {
    Entry e{number, marker, marker + markerSize, 0, std::max(marker + markerSize, next), ""};
    e.end = e.limit;
    uint64_t dataEnd = e.limit;
    std::FILE* picture = openRegion(archive, e.begin, e.limit);
    try {
        dataEnd = e.begin + checkPicture(picture, Window{});
    } catch (const Failure& f) {
        e.verdict = f.message;
    }
    std::fclose(picture);
    Occurrences unfinished(archive, dataEnd, e.limit, unfinishedTags, unfinishedTagsSize, 0);
    const uint8_t* bytes = nullptr;
    uint64_t at = 0;
    if (unfinished.next(at, bytes)) e.end = at;
    return e;
}

std::optional<uint64_t> firstMarkerOf(const ArchiveFile& archive, int16_t n) {
    MarkerScan scan(archive);
    uint64_t at = 0;
    int16_t number = 0;
    while (scan.next(at, number))
        if (number == n) return at;
    return std::nullopt;
}

std::optional<Entry> findEntry(const ArchiveFile& archive, int16_t n) {
    MarkerScan scan(archive);
    uint64_t at = 0, next = 0;
    int16_t number = 0, following = 0;
    while (scan.next(at, number)) {
        if (number != n) continue;
        return entryAt(archive, at, n, scan.next(next, following) ? next : archive.size());
    }
    return std::nullopt;
}

bool beginsWithMarker(const ArchiveFile& archive) {
    const std::vector<uint8_t> start = archive.read(0, markerSize);
    return start.size() == markerSize && std::memcmp(start.data(), markerTags, markerTagsSize) == 0;
}

std::FILE* openRegion(const ArchiveFile& archive, uint64_t begin, uint64_t end) {
    auto* region = new Region{archive.fd(), begin, end, begin};
    std::FILE* stream = fopencookie(region, "rb", {readRegion, nullptr, seekRegion, closeRegion});
    if (!stream) {
        delete region;
        throw Failure{systemReason("cannot read")};
    }
    return stream;
}

}  // namespace pcxtool
