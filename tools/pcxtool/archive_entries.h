// The entries of a picture archive as pcxtool reads them: each marker, the
// picture's bytes behind it and whether the library decodes them, read
// from the file a block at a time, so that what a command holds is bounded
// by a block and a picture's work, whatever the archive's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace pcxtool {

// An entry marker: the tags "aaabbb", then the picture number, 16-bit
// little-endian.
inline constexpr size_t markerSize = 8;
inline constexpr char markerTags[] = "aaabbb";
inline constexpr size_t markerTagsSize = 6;

// What PosPoint writes first when it appends: the marker with its first
// byte 0, which becomes 'a' once the whole picture is in. Bytes from such
// tags on are an append that did not finish (the process was killed).
inline constexpr uint8_t unfinishedTags[] = {0, 'a', 'a', 'b', 'b', 'b'};
inline constexpr size_t unfinishedTagsSize = sizeof unfinishedTags;

// Closes the library's archive stream fp, so that PosPoint opens the
// archive afresh.
void closeArchiveStream();

// An archive open for reading: a regular file, possibly empty, its length
// as it was when opened (adds of others append behind it). Anything else is
// refused with a Failure before anything waits on it (a FIFO).
class ArchiveFile {
public:
    explicit ArchiveFile(const std::string& path);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    int fd() const { return fd_; }
    uint64_t size() const { return size_; }
    // The bytes [at, at + n), fewer where the file ends; throws Failure.
    std::vector<uint8_t> read(uint64_t at, size_t n) const;
    // The same into `out`: how many there were.
    size_t readInto(uint64_t at, uint8_t* out, size_t n) const;

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

// The places of a byte pattern in the bytes [from, to) of an archive, in
// order, overlapping ones too, each with `after` more bytes within them;
// read a block at a time.
class Occurrences {
public:
    Occurrences(const ArchiveFile& archive, uint64_t from, uint64_t to, const uint8_t* pattern,
                size_t size, size_t after);
    // The next one: its offset, and its pattern and following bytes at `bytes`.
    bool next(uint64_t& at, const uint8_t*& bytes);

private:
    bool refill(size_t keepFrom);

    const ArchiveFile& archive_;
    uint64_t base_, to_;  // the file offset of buf_[0], and where the bytes end
    const uint8_t* pattern_;
    size_t size_, after_;
    std::vector<uint8_t> buf_;
    size_t have_ = 0, pos_ = 0;
};

// The markers in the archive's order, wherever their eight bytes occur.
class MarkerScan {
public:
    explicit MarkerScan(const ArchiveFile& archive);
    // The next marker: its offset and number; false after the last.
    bool next(uint64_t& at, int16_t& number);

private:
    Occurrences found_;
};

struct Entry {
    int16_t number;
    uint64_t marker;
    // The picture's bytes [begin, end). Those from end to limit (the next
    // marker or the archive's end) belong to no entry.
    uint64_t begin, end, limit;
    std::string verdict;  // empty: the library decodes it; else why not
};

// The entry of the marker at `marker`, the next marker (or the archive's
// end) at `next`. Its picture is decoded from its own bytes alone, up to
// there. It ends there, or where an append that did not finish (its
// marker's first byte still 0) begins after its data, so that bytes a
// picture file carries behind its data come back with it while those of an
// append cut short are no part of it.
Entry entryAt(const ArchiveFile& archive, uint64_t marker, int16_t number, uint64_t next);

// The entry of the first marker of picture n, where PosPoint finds it in
// an archive it opens afresh; none without one.
std::optional<Entry> findEntry(const ArchiveFile& archive, int16_t n);

// The offset of the first marker of picture n, or none.
std::optional<uint64_t> firstMarkerOf(const ArchiveFile& archive, int16_t n);

// Whether the archive begins with an entry marker.
bool beginsWithMarker(const ArchiveFile& archive);

// A stream over the archive's bytes [begin, end), which ends there and can
// be set back; the caller closes it.
std::FILE* openRegion(const ArchiveFile& archive, uint64_t begin, uint64_t end);

}  // namespace pcxtool
