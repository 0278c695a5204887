#include "pcxtool/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "pcxtool/picture_file.h"

namespace pcxtool {

namespace {

constexpr mode_t newFileMode = 0666;  // before the umask, as fopen creates files

// Writes and closes `file`; false with the reason in `error`. A write the
// system refused is given its reason, whatever text a library put first.
bool writeAndClose(std::FILE* file, const std::function<bool(std::FILE*, std::string&)>& write,
                   std::string& error) {
    errno = 0;
    bool ok = write(file, error) && std::fflush(file) == 0;
    if (!ok && std::ferror(file) && errno != 0) error = std::strerror(errno);
    if (!ok && error.empty()) error = errno ? std::strerror(errno) : "write error";
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    return ok;
}

void writeInPlace(const std::string& path,
                  const std::function<bool(std::FILE*, std::string&)>& write) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw Failure{std::string("cannot open for writing: ") + std::strerror(errno), path};
    std::string error;
    if (!writeAndClose(file, write, error)) throw Failure{"write error: " + error, path};
}

// The new file keeps the mode of the one it replaces, or gets the one fopen
// would give it.
mode_t modeFor(const struct stat* replaced) {
    if (replaced) return replaced->st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return newFileMode & ~mask;
}

void writeBeside(const std::string& path, const struct stat* replaced,
                 const std::function<bool(std::FILE*, std::string&)>& write) {
    const std::filesystem::path target(path);
    // Appended piece by piece: GCC 12 at -O3 takes "." + a string for an
    // overlapping copy (-Wrestrict) that it is not.
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    std::string temporary = (target.parent_path() / name).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) throw Failure{std::string("cannot create: ") + std::strerror(errno), path};
    std::FILE* file = ::fchmod(fd, modeFor(replaced)) == 0 ? ::fdopen(fd, "wb") : nullptr;
    std::string error;
    bool ok = file != nullptr;
    if (!file) {
        error = std::strerror(errno);
        ::close(fd);
    } else {
        ok = writeAndClose(file, write, error);
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = std::string("cannot put it in place: ") + std::strerror(errno);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        throw Failure{"write error: " + error, path};
    }
}

}  // namespace

void writeOutput(const std::string& path,
                 const std::function<bool(std::FILE* file, std::string& error)>& write) {
    // Through a symbolic link to its target, which the link keeps naming.
    std::error_code ignored;
    const std::string target =
        std::filesystem::is_symlink(path, ignored) && std::filesystem::exists(path, ignored)
            ? std::filesystem::canonical(path, ignored).string()
            : path;
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
        if (errno != ENOENT)
            throw Failure{std::string("cannot write: ") + std::strerror(errno), path};
        writeBeside(target, nullptr, write);
    } else if (S_ISDIR(status.st_mode)) {
        throw Failure{"is a directory", path};
    } else if (S_ISREG(status.st_mode)) {
        writeBeside(target, &status, write);
    } else {
        writeInPlace(target, write);
    }
}

void refuseWritingInput(const std::string& output, const std::string& input,
                        const std::string& what) {
    struct stat out {
    }, in{};
    const bool inputFound =
        input == "-" ? ::fstat(STDIN_FILENO, &in) == 0 : ::stat(input.c_str(), &in) == 0;
    if (inputFound && ::stat(output.c_str(), &out) == 0 && out.st_dev == in.st_dev &&
        out.st_ino == in.st_ino)
        throw Failure{"is " + what + " itself; nothing written", output};
}

}  // namespace pcxtool
