#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace draw2d {

// Takes bytes in order; throws std::runtime_error when it cannot.
using TByteSink = std::function<void(std::span<const std::uint8_t> bytes)>;

// How a path is taken, and what may interrupt the writing.
struct TOutputOptions {
  // "-" names standard output, as on a command line; otherwise a file so named.
  bool DashIsStandardOutput = true;
  // While a named temporary file exists, SIGINT, SIGTERM and SIGHUP (on
  // Windows, console events) remove it before they end the process. A
  // command-line tool wants that; a library leaves a process's signal
  // handlers to its program, and is called from several threads at once.
  bool CleanUpOnInterrupt = true;
};

// Puts what `produce` writes into its sink where the user means by `path`
// (UTF-8 on every system):
// - "-", where options.DashIsStandardOutput: standard output, byte for byte
//   (no line-end translation on Windows).
// - An existing file that is not a regular file: written straight into, so it
//   stays what it is. On POSIX systems a character device such as /dev/null, a
//   FIFO, a socket; on Windows a device name (NUL, CON, \\.\NUL) or pipe.
// - A new name, or an existing regular file: written to a temporary file in
//   the same folder and swapped in whole at the end, keeping an existing
//   file's mode (on Windows its attributes and access list). A symbolic link
//   to a regular file has its target replaced and stays a link.
//   POSIX: the file is unnamed where the system allows; a failure, or SIGINT,
//   SIGTERM or SIGHUP (with options.CleanUpOnInterrupt), leaves the old file
//   as it was and nothing else; so does SIGKILL, but for a few microseconds
//   while the finished file is named. Where the file system has no unnamed
//   files, a signal the options leave alone can leave the temporary file.
//   Windows: the file has a random hidden name and is marked for deletion
//   until it is finished; a failure, Ctrl+C, Ctrl+Break or closing the
//   console leaves the old file as it was and nothing else; so does ending
//   the process, but for the moments in which the file is made and marked,
//   and in which the finished file is moved.
// Refuses a dangling symbolic link, a folder, and a file the user may not
// write (on Windows, a read-only one). Throws std::runtime_error naming the
// path, what failed and the system's reason.
void WriteOutput(const std::string& path, const std::function<void(const TByteSink&)>& produce,
                 const TOutputOptions& options = {});

}  // namespace draw2d
