// pcxtool archive add: PosPoint under an exclusive lock on the archive, with
// the picture file read once and handed to the library from memory.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "pcxtool/archive.h"
#include "pcxtool/archive_entries.h"
#include "pcxtool/output_file.h"
#include "pcxtool/png_input.h"

namespace pcxtool {

namespace {

std::string systemReason(const std::string& what) { return what + ": " + std::strerror(errno); }

// The archive locked for this process alone (flock, so that concurrent adds
// each search and append whole; readers take no lock and are not held up),
// made empty first when there is none.
struct ArchiveLock {
    int fd = -1;
    bool created = false;
    ~ArchiveLock() {
        if (fd >= 0) ::close(fd);
    }
};

void lockArchive(const std::string& archive, ArchiveLock& lock) {
    for (;;) {
        lock.created = false;
        // Without waiting for a writer, should it be a FIFO; it is refused then.
        lock.fd = ::open(archive.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (lock.fd >= 0) lock.created = true;
        else if (errno == EEXIST)
            lock.fd = ::open(archive.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (lock.fd < 0)
            throw Failure{systemReason(errno == ENOENT ? "cannot create" : "cannot open")};
        struct stat held {
        }, named{};
        if (::fstat(lock.fd, &held) != 0) throw Failure{systemReason("cannot open")};
        if (S_ISDIR(held.st_mode)) throw Failure{"a directory, not an archive"};
        if (!S_ISREG(held.st_mode)) throw Failure{"not a regular file, which an archive is"};
        while (::flock(lock.fd, LOCK_EX) != 0)
            if (errno != EINTR) throw Failure{systemReason("cannot lock")};
        // A first add that failed removes the archive it made while others
        // wait for it: then the archive now under the name is the one.
        if (::stat(archive.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            return;
        ::close(lock.fd);
        lock.fd = -1;
    }
}

// Where the tags "aaabbb" stand in the picture behind the marker of
// number n, counted from the picture's first byte (-2 and -1: begun by the
// number's bytes); none: -3.
long tagsIn(const std::vector<uint8_t>& picture, int16_t n) {
    uint8_t start[markerSize] = {static_cast<uint8_t>(n),
                                 static_cast<uint8_t>(static_cast<uint16_t>(n) >> 8)};
    const size_t head = std::min(picture.size(), markerTagsSize - 1);
    std::copy_n(picture.begin(), head, start + 2);
    for (long k = 0; k < 2; ++k)
        if (2 + head >= static_cast<size_t>(k) + markerTagsSize &&
            std::equal(markerTags, markerTags + markerTagsSize, start + k))
            return k - 2;
    const auto at =
        std::search(picture.begin(), picture.end(), markerTags, markerTags + markerTagsSize);
    return at == picture.end() ? -3 : static_cast<long>(at - picture.begin());
}

// The picture, which the archive must be able to give back whole: it
// decodes, holds no tags that a search would take for another entry, and
// none behind its data that a reader would take for an append that did not
// finish, where the entry would end.
void checkAddable(std::vector<uint8_t>& picture, int16_t n) {
    const size_t dataEnd = checkPicture(picture, Window{});
    const auto unfinished = std::search(picture.begin() + static_cast<long>(dataEnd), picture.end(),
                                        unfinishedTags, unfinishedTags + unfinishedTagsSize);
    if (unfinished != picture.end())
        throw Failure{"holds, behind its data at offset " +
                      std::to_string(unfinished - picture.begin()) +
                      ", the bytes 0 \"aabbb\" with which an append that did not finish begins, "
                      "where a reader of the archive would end the picture; not added"};
    const long at = tagsIn(picture, n);
    if (at >= 0)
        throw Failure{"holds the tags \"aaabbb\" of an entry marker at offset " +
                      std::to_string(at) +
                      ", which a search of the archive would take for another entry; not added"};
    if (at > -3)
        throw Failure{"its first bytes behind the marker of picture " + std::to_string(n) +
                      " complete the tags \"aaabbb\" of another marker; not added"};
}

// The picture's bytes in a file of memory, named so that PosPoint can open
// it ("r+b", as the library opens picture files); removed when closed.
struct HeldPicture {
    int fd = -1;
    std::string name;
    ~HeldPicture() {
        if (fd >= 0) ::close(fd);
    }
};

void holdPicture(const std::vector<uint8_t>& picture, HeldPicture& held) {
    held.fd = ::memfd_create("picture", MFD_CLOEXEC);
    if (held.fd < 0) throw Failure{systemReason("cannot hold the picture in memory")};
    for (size_t done = 0; done < picture.size();) {
        const ssize_t wrote = ::write(held.fd, picture.data() + done, picture.size() - done);
        if (wrote < 0 && errno != EINTR)
            throw Failure{systemReason("cannot hold the picture in memory")};
        done += static_cast<size_t>(std::max<ssize_t>(wrote, 0));
    }
    held.name = "/proc/self/fd/" + std::to_string(held.fd);
}

}  // namespace

int archiveAdd(const std::string& archive, int16_t n, const std::string& file,
               const EncodeOptions* encoding) {
    refuseWritingInput(archive, file, "the picture file " + file);
    // Read before the archive is locked, so that a slow input holds up no
    // other add; its faults count only when it is to be appended.
    std::vector<uint8_t> picture;
    std::optional<Failure> pictureFault;
    bool optionsForPcx = false;
    try {
        picture = readPicture(file);
        const bool png = isPng(picture);
        optionsForPcx = encoding && !png;
        if (png) picture = encodePng(picture, encoding ? *encoding : EncodeOptions{});
        checkAddable(picture, n);
    } catch (const Failure& f) {
        pictureFault = Failure{f.message, file};
    }
    if (optionsForPcx)
        throw Failure{"the options of encode are for a PNG file, and this is none; nothing written",
                      file};

    ArchiveLock lock;
    lockArchive(archive, lock);
    try {
        const ArchiveFile bytes(archive);
        if (bytes.size() != 0 && !beginsWithMarker(bytes))
            throw Failure{
                "not an archive: it does not begin with an entry marker (\"aaabbb\" and a number); "
                "nothing written"};
        // PosPoint opens the archive for updating even to find a picture.
        const int writable = ::open(archive.c_str(), O_RDWR | O_CLOEXEC);
        const int openError = errno;
        if (writable >= 0) ::close(writable);
        if (writable < 0 || pictureFault) {
            // Only a picture the archive holds can be reported: found where
            // PosPoint, which opens the archive afresh, would find it.
            const std::optional<uint64_t> foundAt = firstMarkerOf(bytes, n);
            if (!foundAt && pictureFault) throw *pictureFault;
            if (!foundAt)
                throw Failure{
                    "cannot be opened for reading and updating, as the library opens archives: " +
                    std::string(std::strerror(openError)) + "; nothing written"};
            if (writable < 0)
                std::printf(
                    "picture %d found at %llu; %s not copied (the archive cannot be opened for "
                    "updating, as the library opens it: %s)\n",
                    n, static_cast<unsigned long long>(*foundAt), file.c_str(),
                    std::strerror(openError));
            else
                std::printf("picture %d found at %llu; %s not copied\n", n,
                            static_cast<unsigned long long>(*foundAt), file.c_str());
            return 0;
        }

        HeldPicture held;
        holdPicture(picture, held);
        closeArchiveStream();
        errno = 0;
        const int16_t r = grlibpcx::PosPoint(archive.c_str(), n, held.name.c_str());
        const int writeError = errno;
        const off_t at = grlibpcx::fp ? ftello(grlibpcx::fp) - static_cast<off_t>(markerSize) : -1;
        closeArchiveStream();
        if (r != 0)
            throw Failure{"the picture could not be appended (" +
                          std::string(writeError ? std::strerror(writeError) : "a write failed") +
                          "); the archive is as it was"};
        if (lock.created) std::printf("created %s\n", archive.c_str());
        // Appended pictures lie past the archive's former end.
        if (static_cast<uint64_t>(at) < bytes.size())
            std::printf("picture %d found at %lld; %s not copied\n", n, static_cast<long long>(at),
                        file.c_str());
        else
            std::printf("picture %d appended at %lld from %s\n", n, static_cast<long long>(at),
                        file.c_str());
        return 0;
    } catch (const Failure&) {
        struct stat st {};
        if (lock.created && ::fstat(lock.fd, &st) == 0 && st.st_size == 0)
            std::remove(archive.c_str());
        throw;
    }
}

}  // namespace pcxtool
