#include "picture/OutputFile.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "picture/BufferedOutput.hpp"

namespace draw2d {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what, int error) {
  throw std::runtime_error(path + ": " + what + ": " + std::generic_category().message(error));
}

// A file descriptor, closed on every way out.
class TFd {
 public:
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now, for callers that must know whether the last writes landed.
  int Close() { return ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

void WriteAll(int fd, const std::string& path, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) Fail(path, "cannot write", errno);
    if (written > 0) bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
}

void Produce(int fd, const std::string& path,
             const std::function<void(const TByteSink&)>& produce) {
  ProduceBuffered(produce,
                  [fd, &path](std::span<const std::uint8_t> bytes) { WriteAll(fd, path, bytes); });
}

// --- The named temporary file, and the signals that must not strand it ----

constexpr std::array kCleanupSignals{SIGINT, SIGTERM, SIGHUP};

// Where the named temporary file is, for the signal handler; a folder of -1
// means there is none. Changed only while the signals are held back.
volatile std::sig_atomic_t gTemporaryFolder = -1;
std::array<char, 32> gTemporaryName{};

void RemoveTemporaryAndDie(int signal) {
  if (gTemporaryFolder >= 0) ::unlinkat(gTemporaryFolder, gTemporaryName.data(), 0);
  // The handler was reset to the default when it ran (SA_RESETHAND), so once
  // this returns, the signal ends the process as it would have without us.
  ::raise(signal);
}

sigset_t CleanupSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kCleanupSignals)
    sigaddset(&set, signal);
  return set;
}

// While alive, SIGINT, SIGTERM and SIGHUP remove the named temporary file, if
// there is one, before they end the process. A signal the process was told to
// ignore (nohup) stays ignored.
class TCleanupOnSignals {
 public:
  TCleanupOnSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndDie;
    action.sa_mask = CleanupSignalSet();
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    for (std::size_t i = 0; i < kCleanupSignals.size(); ++i) {
      sigaction(kCleanupSignals[i], nullptr, &previous_[i]);
      if (previous_[i].sa_handler != SIG_IGN) sigaction(kCleanupSignals[i], &action, nullptr);
    }
  }
  ~TCleanupOnSignals() {
    for (std::size_t i = 0; i < kCleanupSignals.size(); ++i)
      sigaction(kCleanupSignals[i], &previous_[i], nullptr);
  }
  TCleanupOnSignals(const TCleanupOnSignals&) = delete;
  TCleanupOnSignals& operator=(const TCleanupOnSignals&) = delete;

 private:
  std::array<struct sigaction, kCleanupSignals.size()> previous_{};
};

// Holds the cleanup signals back across a step that creates, names or
// removes the temporary file, so the handler sees it either before or after;
// with `hold` false, for a file the handler does not know, it does nothing.
class TSignalsHeld {
 public:
  explicit TSignalsHeld(bool hold) : held_(hold) {
    if (!held_) return;
    const sigset_t set = CleanupSignalSet();
    sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~TSignalsHeld() {
    if (held_) sigprocmask(SIG_SETMASK, &previous_, nullptr);
  }
  TSignalsHeld(const TSignalsHeld&) = delete;
  TSignalsHeld& operator=(const TSignalsHeld&) = delete;

 private:
  bool held_;
  sigset_t previous_{};
};

// A fresh name no one can guess, the same length whatever the output is
// called, so a name of the longest length allowed still works.
std::string RandomName(const std::string& path) {
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz234567";
  std::array<std::uint8_t, 16> random{};
  if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size()))
    Fail(path, "cannot draw a random name", errno);
  std::string name = ".draw2d-";
  for (const std::uint8_t byte : random)
    name += kLetters[byte % kLetters.size()];
  return name;
}

// The new file while it is written, in the folder of the file it will
// replace. Unnamed (O_TMPFILE) where the file system allows it, so that even
// SIGKILL leaves nothing behind; elsewhere under a random name created
// exclusively, which never follows a symbolic link planted in its place.
// Removed unless Place succeeds.
class TTemporaryFile {
 public:
  // A watched file is known to the signal handler while it has a name.
  TTemporaryFile(int folder, const std::string& path, bool watched)
      : folder_(folder), path_(path), watched_(watched) {
    // Naming an unnamed file later goes through /proc/self/fd.
    if (::access("/proc/self/fd", X_OK) == 0) {
      fd_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
      if (fd_ >= 0) return;
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        Fail(path_, "cannot create a file in its folder", errno);
    }
    NameExclusively([this](const std::string& name) {
      fd_ = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     0666);
      return fd_ >= 0;
    });
  }

  ~TTemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) {
      const TSignalsHeld held(watched_);
      ::unlinkat(folder_, name_.c_str(), 0);  // on the way out of a failure: its error stands
      Forget();
    }
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  int Fd() const { return fd_; }

  // Gives the written file `name`, replacing the file of that name in one
  // step. With `durable` its data reaches the disk first, so that a crash
  // cannot leave an empty file where the old one was; a new name has nothing
  // to lose, and the flush would cost more than the whole snapshot.
  void Place(const std::string& name, bool durable) {
    if (durable && ::fsync(fd_) != 0) Fail(path_, "cannot write", errno);
    if (name_.empty()) {
      const std::string unnamed = "/proc/self/fd/" + std::to_string(fd_);
      NameExclusively([this, &unnamed](const std::string& temporary) {
        return ::linkat(AT_FDCWD, unnamed.c_str(), folder_, temporary.c_str(), AT_SYMLINK_FOLLOW) ==
               0;
      });
    }
    if (::close(std::exchange(fd_, -1)) != 0) Fail(path_, "cannot write", errno);
    const TSignalsHeld held(watched_);
    if (::renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0)
      Fail(path_, "cannot replace the file", errno);
    name_.clear();
    Forget();
  }

 private:
  void Remember() {
    if (!watched_) return;
    std::copy_n(name_.c_str(), name_.size() + 1, gTemporaryName.data());
    gTemporaryFolder = folder_;
  }
  void Forget() const {
    if (watched_) gTemporaryFolder = -1;
  }

  // Calls `create` with random names until one is free; the name is then
  // registered for the signal handler before any signal can come.
  template <typename TCreate>
  void NameExclusively(const TCreate& create) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = RandomName(path_);
      const TSignalsHeld held(watched_);
      if (create(name)) {
        name_ = std::move(name);
        Remember();
        return;
      }
      if (errno != EEXIST) Fail(path_, "cannot create a file in its folder", errno);
    }
    Fail(path_, "cannot create a file in its folder", EEXIST);
  }

  int folder_;
  const std::string& path_;
  bool watched_;
  int fd_ = -1;
  std::string name_;  // empty while the file has no name
};

// --- The kinds of output ---------------------------------------------------

struct TFolderAndName {
  std::string Folder;
  std::string Name;
};

TFolderAndName Split(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Gives the new file the old one's mode, and, when we can (as root), its
// owner: root writing a user's file must not take it from them.
void KeepOwnerAndMode(int fd, const struct stat& old, const std::string& path) {
  if (::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0)
    Fail(path, "cannot keep the file's owner", errno);
  if (::fchmod(fd, old.st_mode & 07777) != 0) Fail(path, "cannot keep the file's mode", errno);
}

// Writes a new regular file at `target` and swaps it in; `existing` is the
// file it replaces, if there is one. `path` is the user's name, for messages.
void ReplaceFile(const std::string& path, const std::string& target, const struct stat* existing,
                 const std::function<void(const TByteSink&)>& produce, bool cleanUpOnSignals) {
  // As cp would: a file the user may not write is not theirs to replace,
  // even though the folder would let them.
  if (existing != nullptr && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    Fail(path, "cannot replace the file", errno);
  const auto [folderPath, name] = Split(target);
  if (name.empty()) Fail(path, "cannot create the file", EISDIR);
  const TFd folder(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder.Valid()) Fail(path, "cannot open its folder", errno);

  std::optional<TCleanupOnSignals> cleanup;
  if (cleanUpOnSignals) cleanup.emplace();
  TTemporaryFile file(folder.Get(), path, cleanUpOnSignals);
  if (existing != nullptr) KeepOwnerAndMode(file.Fd(), *existing, path);
  Produce(file.Fd(), path, produce);
  file.Place(name, existing != nullptr);
}

int ConnectTo(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::copy(path.begin(), path.end(), address.sun_path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// A device, FIFO or socket: the bytes go into it, and it stays what it is.
void WriteInto(const std::string& path, mode_t type,
               const std::function<void(const TByteSink&)>& produce) {
  TFd fd(S_ISSOCK(type) ? ConnectTo(path) : ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (!fd.Valid()) Fail(path, "cannot open", errno);
  Produce(fd.Get(), path, produce);
  if (fd.Close() != 0) Fail(path, "cannot write", errno);
}

std::string RealPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                         &std::free);
  if (!real) Fail(path, "cannot follow the symbolic link", errno);
  return real.get();
}

}  // namespace

void WriteOutput(const std::string& path, const std::function<void(const TByteSink&)>& produce,
                 const TOutputOptions& options) {
  if (options.DashIsStandardOutput && path == "-") {
    Produce(STDOUT_FILENO, "standard output", produce);
    return;
  }
  struct stat file {};
  if (::lstat(path.c_str(), &file) != 0) {
    if (errno != ENOENT) Fail(path, "cannot look the file up", errno);
    ReplaceFile(path, path, nullptr, produce, options.CleanUpOnInterrupt);
    return;
  }
  std::string target = path;
  if (S_ISLNK(file.st_mode)) {
    if (::stat(path.c_str(), &file) != 0) {
      if (errno == ENOENT)
        throw std::runtime_error(path + ": not writing through a dangling symbolic link");
      Fail(path, "cannot follow the symbolic link", errno);
    }
    if (S_ISREG(file.st_mode)) target = RealPath(path);
  }
  if (S_ISDIR(file.st_mode)) Fail(path, "cannot write", EISDIR);
  if (S_ISREG(file.st_mode))
    ReplaceFile(path, target, &file, produce, options.CleanUpOnInterrupt);
  else
    WriteInto(path, file.st_mode, produce);
}

}  // namespace draw2d
