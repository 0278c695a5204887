#include "pcxtool/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_beside.h"
#include "pcxtool/picture_file.h"

namespace pcxtool {

namespace {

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

}  // namespace

void writeOutput(const std::string& path,
                 const std::function<bool(std::FILE* file, std::string& error)>& write) {
    struct stat status {};
    if (::stat(pc::followLinks(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        throw Failure{"is a directory", path};
    // Removed, unless put in place, however the writing ends.
    pc::FileBeside file(path);
    if (!file.error().empty()) throw Failure{file.problem() + ": " + file.reason(), path};
    std::FILE* stream = ::fdopen(file.fd(), "wb");
    if (!stream) throw Failure{std::string("cannot write: ") + std::strerror(errno), path};
    file.releaseFd();
    std::string error;
    if (!writeAndClose(stream, write, error)) throw Failure{"write error: " + error, path};
    if (!file.putInPlace())
        throw Failure{"write error: " + file.problem() + ": " + file.reason(), path};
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
