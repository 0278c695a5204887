// An output file written so that a failure loses nothing, as the
// recordings' files are (frontends/recording/file_beside.h): a regular file,
// or a new one, is written beside itself under a temporary name and renamed
// into place once complete, what a killed run left there removed first;
// anything else (a device, a pipe) is written in place; a symbolic link is
// written where it points. Only the temporary file is ever removed.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace pcxtool {

// Writes `path` through `write`, which returns false with a reason in
// `error` (or errno) when it fails; throws Failure naming the path and, for
// a failed write to the file, the system's reason.
void writeOutput(const std::string& path,
                 const std::function<bool(std::FILE* file, std::string& error)>& write);

// Throws Failure about `output` when it is the file `input` ("-": standard
// input) under any name or link, the same device and inode; `what` names
// the input in the message.
void refuseWritingInput(const std::string& output, const std::string& input,
                        const std::string& what);

}  // namespace pcxtool
