#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace draw2d {

// Takes bytes in order; throws std::runtime_error when it cannot.
using TByteSink = std::function<void(std::span<const std::uint8_t> bytes)>;

// Puts what `produce` writes into its sink where the user means by `path`:
// - "-": standard output.
// - An existing file that is not a regular file (a character device such as
//   /dev/null, a FIFO, a socket): written straight into, so it stays what it is.
// - A new name, or an existing regular file: written to an unnamed file in the
//   same folder and swapped in whole at the end, keeping an existing file's
//   mode. A symbolic link to a regular file has its target replaced and stays
//   a link. A failure, or SIGINT, SIGTERM or SIGHUP, leaves the old file as it
//   was and nothing else; so does SIGKILL, but for a few microseconds while
//   the finished file is given its name.
// Refuses a dangling symbolic link, a folder, and a file the user may not
// write. Throws std::runtime_error naming the path, what failed and the
// system's reason.
void WriteOutput(const std::string& path, const std::function<void(const TByteSink&)>& produce);

}  // namespace draw2d
