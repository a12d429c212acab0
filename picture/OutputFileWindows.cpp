#include "picture/OutputFile.hpp"

#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <bcrypt.h>
#include <winternl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "picture/BufferedOutput.hpp"

namespace draw2d {

namespace {

// The system's text for `error`, shaped like the C library's: one line, no
// full stop.
std::string SystemMessage(DWORD error);

[[noreturn]] void Fail(const std::string& path, const std::string& what, DWORD error) {
  throw std::runtime_error(path + ": " + what + ": " + SystemMessage(error));
}

[[noreturn]] void FailWithLastError(const std::string& path, const std::string& what) {
  Fail(path, what, ::GetLastError());
}

// --- Text: UTF-8 inside, UTF-16 for the system -------------------------------

int CheckedLength(std::size_t size, const std::string& path) {
  if (size > static_cast<std::size_t>(INT_MAX))
    Fail(path, "the name is too long", ERROR_FILENAME_EXCED_RANGE);
  return static_cast<int>(size);
}

std::wstring Wide(std::string_view text, const std::string& path) {
  if (text.empty()) return {};
  const int length = CheckedLength(text.size(), path);
  const int wideLength =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (wideLength == 0) FailWithLastError(path, "cannot read the name");
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(),
                        wideLength);
  return wide;
}

// For the system's own texts, which are always valid UTF-16.
std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int narrowLength =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(narrowLength), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), narrowLength, nullptr,
                        nullptr);
  return narrow;
}

std::string SystemMessage(DWORD error) {
  std::array<wchar_t, 512> buffer{};
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr);
  std::wstring_view text(buffer.data(), length);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                           text.back() == L'.'))
    text.remove_suffix(1);
  if (text.empty()) return "system error " + std::to_string(error);
  return Utf8(text);
}

// --- Handles and writing -------------------------------------------------------

// A kernel handle, closed on every way out.
class THandle {
 public:
  THandle() = default;
  explicit THandle(HANDLE handle) : handle_(handle) {}
  ~THandle() {
    if (Valid()) ::CloseHandle(handle_);
  }
  THandle(THandle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  THandle& operator=(THandle&& other) noexcept {
    if (this != &other) {
      if (Valid()) ::CloseHandle(handle_);
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;

  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  // Closes now, for callers that must know whether the last writes landed.
  bool Close() { return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

void WriteAll(HANDLE handle, const std::string& path, std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kLargestWrite = std::size_t{1} << 30;  // WriteFile counts in a DWORD
  while (!bytes.empty()) {
    const auto piece = static_cast<DWORD>(std::min(bytes.size(), kLargestWrite));
    DWORD written = 0;
    if (::WriteFile(handle, bytes.data(), piece, &written, nullptr) == 0)
      FailWithLastError(path, "cannot write");
    bytes = bytes.subspan(written);
  }
}

void Produce(HANDLE handle, const std::string& path,
             const std::function<void(const TByteSink&)>& produce) {
  ProduceBuffered(produce, [handle, &path](std::span<const std::uint8_t> bytes) {
    WriteAll(handle, path, bytes);
  });
}

// --- The temporary file, and the console events that must not strand it -------

// The temporary file's name while it has one that could outlive the process,
// for the console control handler, which runs on a thread of its own.
struct TPendingName {
  std::mutex Lock;
  std::wstring Name;
};
TPendingName gPending;

void Register(const std::wstring& name) {
  const std::scoped_lock lock(gPending.Lock);
  gPending.Name = name;
}

void Unregister() {
  const std::scoped_lock lock(gPending.Lock);
  gPending.Name.clear();
}

// Ctrl+C, Ctrl+Break, closing the console, logging off, shutting down: the
// temporary file goes, then the next handler (by default the one that ends
// the process) takes the event as it would have without us.
BOOL WINAPI RemoveTemporaryOnEvent(DWORD /*event*/) {
  const std::scoped_lock lock(gPending.Lock);
  if (!gPending.Name.empty()) ::DeleteFileW(gPending.Name.c_str());  // the process is ending
  return FALSE;
}

// While alive, console control events remove the temporary file.
class TCleanupOnConsoleEvents {
 public:
  explicit TCleanupOnConsoleEvents(const std::string& path) {
    if (::SetConsoleCtrlHandler(RemoveTemporaryOnEvent, TRUE) == 0)
      FailWithLastError(path, "cannot watch for Ctrl+C");
  }
  ~TCleanupOnConsoleEvents() { ::SetConsoleCtrlHandler(RemoveTemporaryOnEvent, FALSE); }
  TCleanupOnConsoleEvents(const TCleanupOnConsoleEvents&) = delete;
  TCleanupOnConsoleEvents& operator=(const TCleanupOnConsoleEvents&) = delete;
};

// A fresh name no one can guess, the same length whatever the output is called.
std::wstring RandomName(const std::string& path) {
  constexpr std::wstring_view kLetters = L"abcdefghijklmnopqrstuvwxyz234567";
  std::array<UCHAR, 16> random{};
  const NTSTATUS status = ::BCryptGenRandom(
      nullptr, random.data(), static_cast<ULONG>(random.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (!BCRYPT_SUCCESS(status))
    Fail(path, "cannot draw a random name", ::RtlNtStatusToDosError(status));
  std::wstring name = L".draw2d-";
  for (const UCHAR byte : random)
    name += kLetters[byte % kLetters.size()];
  return name;
}

// Marks the open file for deletion when its last handle closes, or lifts the mark.
bool MarkForDeletion(HANDLE handle, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

// The attributes a program may set, of those an existing file had.
DWORD SettableAttributes(DWORD attributes) {
  constexpr DWORD kSettable = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD kept = attributes & kSettable;
  return kept == 0 ? FILE_ATTRIBUTE_NORMAL : kept;
}

// Another writer putting its file in place under the same name holds that
// name for a moment, and the system then refuses ours at once (a sharing
// violation or "access denied") instead of waiting. Tries spaced a few
// milliseconds apart outlast it; a name held for good, say by a program that
// keeps the file open without sharing it, still fails within half a second.
constexpr int kPlaceAttempts = 50;
constexpr DWORD kPlacePauseMilliseconds = 10;

bool MayPass(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
         error == ERROR_LOCK_VIOLATION;
}

// Gives the file `temporary` the name `target` in one step, replacing what is
// there. Not ReplaceFileW: where it is not one step (wine moves the old file
// aside first), two writers at once can lose the name or strand the old file.
DWORD MoveIntoPlace(const std::wstring& temporary, const std::wstring& target) {
  DWORD error = ERROR_SUCCESS;
  for (int attempt = 0; attempt < kPlaceAttempts; ++attempt) {
    if (::MoveFileExW(temporary.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
      return ERROR_SUCCESS;
    error = ::GetLastError();
    if (!MayPass(error)) break;
    ::Sleep(kPlacePauseMilliseconds);
  }
  return error;
}

struct TLocalFree {
  void operator()(void* memory) const { ::LocalFree(memory); }
};

// Whether two access lists hold the same entries in the same order (a null
// list lets everyone in).
bool SameAccess(PACL first, PACL second) {
  if (first == nullptr || second == nullptr) return first == second;
  ACL_SIZE_INFORMATION firstSize{};
  ACL_SIZE_INFORMATION secondSize{};
  if (::GetAclInformation(first, &firstSize, sizeof firstSize, AclSizeInformation) == 0 ||
      ::GetAclInformation(second, &secondSize, sizeof secondSize, AclSizeInformation) == 0)
    return false;
  const auto* firstBytes = reinterpret_cast<const std::uint8_t*>(first);
  const auto* secondBytes = reinterpret_cast<const std::uint8_t*>(second);
  return firstSize.AclBytesInUse == secondSize.AclBytesInUse &&
         std::equal(firstBytes, firstBytes + firstSize.AclBytesInUse, secondBytes);
}

// What an existing file keeps when it is replaced: its attributes and its
// permissions (the access list; the owner is the one who writes).
struct TKept {
  DWORD Attributes = FILE_ATTRIBUTE_NORMAL;
  std::unique_ptr<void, TLocalFree> Security;  // holds Access
  PACL Access = nullptr;
};

TKept KeptOf(const std::string& path, const std::wstring& target, DWORD attributes) {
  TKept kept;
  kept.Attributes = attributes;
  PSECURITY_DESCRIPTOR security = nullptr;
  const DWORD error =
      ::GetNamedSecurityInfoW(target.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &kept.Access, nullptr, &security);
  if (error != ERROR_SUCCESS) Fail(path, "cannot read the file's permissions", error);
  kept.Security.reset(security);
  return kept;
}

// The new file while it is written: under a random hidden name in the folder
// of the file it will replace, created exclusively. It is marked for deletion
// from the start, so that however the process ends (a failure, Ctrl+C, being
// killed) the system removes it when the handle closes; the mark is lifted
// only to give it its final name. Removed unless Place succeeds.
class TTemporaryFile {
 public:
  TTemporaryFile(const std::wstring& folder, const std::string& path) : path_(path) {
    for (int attempt = 0; attempt < 100 && name_.empty(); ++attempt) {
      std::wstring name = folder + RandomName(path_);
      // Known to the control handler before it exists, so that no moment is
      // left in which it exists unknown.
      Register(name);
      // Shared for deletion only, so that the control handler can remove it by name.
      handle_ =
          THandle(::CreateFileW(name.c_str(), GENERIC_WRITE | DELETE | WRITE_DAC, FILE_SHARE_DELETE,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
      if (handle_.Valid()) {
        name_ = std::move(name);
      } else {
        const DWORD error = ::GetLastError();
        Unregister();
        if (error != ERROR_FILE_EXISTS) Fail(path_, "cannot create a file in its folder", error);
      }
    }
    if (name_.empty()) Fail(path_, "cannot create a file in its folder", ERROR_FILE_EXISTS);
    if (!MarkForDeletion(handle_.Get(), true)) {
      const DWORD error = ::GetLastError();
      Discard();
      Fail(path_, "cannot create a file in its folder", error);
    }
  }

  ~TTemporaryFile() { Discard(); }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  TTemporaryFile(TTemporaryFile&&) = delete;
  TTemporaryFile& operator=(TTemporaryFile&&) = delete;

  HANDLE Handle() const { return handle_.Get(); }

  // Gives the written file the name `target`, replacing the file there in one
  // step; `kept` is what the replaced file keeps, if there is one. A replaced
  // file's data reaches the disk first, so that a crash cannot leave an empty
  // file where the old one was; a new name has nothing to lose, and the flush
  // would cost more than the whole snapshot.
  void Place(const std::wstring& target, const TKept* kept) {
    if (kept != nullptr) {
      if (::FlushFileBuffers(handle_.Get()) == 0) FailWithLastError(path_, "cannot write");
      KeepPermissions(*kept);
    }
    SetAttributes(SettableAttributes(kept != nullptr ? kept->Attributes : FILE_ATTRIBUTE_NORMAL));
    if (!MarkForDeletion(handle_.Get(), false)) FailWithLastError(path_, "cannot write");
    if (!handle_.Close()) FailWithLastError(path_, "cannot write");
    const DWORD error = MoveIntoPlace(name_, target);
    if (error != ERROR_SUCCESS) Fail(path_, "cannot replace the file", error);
    Unregister();
    name_.clear();
  }

 private:
  // The old file's access list as it stands, inherited entries included:
  // the folder, and so what the new file would inherit, is the same. Only
  // written where it differs from what the new file has, which is also where
  // wine, whose mapping onto Unix modes is lossy, would change the mode.
  void KeepPermissions(const TKept& kept) {
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR security = nullptr;
    const DWORD error = ::GetSecurityInfo(handle_.Get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                          nullptr, nullptr, &access, nullptr, &security);
    if (error != ERROR_SUCCESS) Fail(path_, "cannot keep the file's permissions", error);
    const std::unique_ptr<void, TLocalFree> owned(security);
    if (SameAccess(access, kept.Access)) return;
    if (::SetKernelObjectSecurity(handle_.Get(), DACL_SECURITY_INFORMATION, kept.Security.get()) ==
        0)
      FailWithLastError(path_, "cannot keep the file's permissions");
  }

  // Removes the file unless it has been placed. On the way out of a failure,
  // whose error stands.
  void Discard() {
    if (name_.empty()) return;
    handle_ = THandle();  // a file still marked goes with its handle
    ::DeleteFileW(name_.c_str());
    Unregister();
    name_.clear();
  }

  void SetAttributes(DWORD attributes) {
    FILE_BASIC_INFO basic{};  // times of zero are left as they are
    basic.FileAttributes = attributes;
    if (::SetFileInformationByHandle(handle_.Get(), FileBasicInfo, &basic, sizeof basic) == 0)
      FailWithLastError(path_, "cannot keep the file's attributes");
  }

  const std::string& path_;
  THandle handle_;
  std::wstring name_;  // empty once placed
};

// --- The kinds of output -------------------------------------------------------

// The absolute form of `path`, in the form that lifts the length limit of
// MAX_PATH characters where it applies (a drive or network path).
std::wstring FullPath(const std::wstring& path, const std::string& userPath) {
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) FailWithLastError(userPath, "cannot look the file up");
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) FailWithLastError(userPath, "cannot look the file up");
  full.resize(length);
  if (full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\\.\)")) return full;
  if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
  return LR"(\\?\)" + full;
}

// Device names (NUL, CON, COM1 and the like, in any folder) come back from
// GetFullPathNameW in the device namespace, as do paths written in it
// (\\.\NUL, \\.\pipe\name).
bool IsDevice(const std::wstring& fullPath) {
  return fullPath.starts_with(LR"(\\.\)");
}

// A device or pipe: the bytes go into it, and it stays what it is.
void WriteInto(const std::string& path, const std::wstring& fullPath,
               const std::function<void(const TByteSink&)>& produce) {
  THandle device(::CreateFileW(fullPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!device.Valid()) FailWithLastError(path, "cannot open");
  Produce(device.Get(), path, produce);
  if (!device.Close()) FailWithLastError(path, "cannot write");
}

void WriteToStandardOutput(const std::function<void(const TByteSink&)>& produce) {
  const std::string name = "standard output";
  // The handle itself, not the C library's stream: no translation of line
  // ends, so a PNG through a pipe arrives byte for byte.
  HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == INVALID_HANDLE_VALUE) FailWithLastError(name, "cannot write");
  if (output == nullptr) Fail(name, "cannot write", ERROR_INVALID_HANDLE);
  Produce(output, name, produce);
}

// Writes a new file for `target` and swaps it in. `attributes` are the
// existing file's, if there is one. `path` is the user's name, for messages.
void ReplaceFile(const std::string& path, const std::wstring& target, const DWORD* attributes,
                 const std::function<void(const TByteSink&)>& produce, bool cleanUpOnEvents) {
  const auto slash = target.rfind(L'\\');
  if (slash == std::wstring::npos || slash + 1 == target.size())
    Fail(path, "cannot create the file", ERROR_INVALID_NAME);
  std::optional<TKept> kept;
  if (attributes != nullptr) kept = KeptOf(path, target, *attributes);
  // Without the handler the mark for deletion still removes the file when the
  // process ends.
  std::optional<TCleanupOnConsoleEvents> cleanup;
  if (cleanUpOnEvents) cleanup.emplace(path);
  TTemporaryFile file(target.substr(0, slash + 1), path);
  Produce(file.Handle(), path, produce);
  file.Place(target, kept ? &*kept : nullptr);
}

// Where a symbolic link (or another name surrogate) finally leads.
std::wstring FinalPath(const std::string& path, const std::wstring& fullPath) {
  const THandle file(::CreateFileW(fullPath.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.Valid()) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      throw std::runtime_error(path + ": not writing through a dangling symbolic link");
    Fail(path, "cannot follow the symbolic link", error);
  }
  const DWORD size = ::GetFinalPathNameByHandleW(file.Get(), nullptr, 0, VOLUME_NAME_DOS);
  if (size == 0) FailWithLastError(path, "cannot follow the symbolic link");
  std::wstring final(size, L'\0');
  const DWORD length = ::GetFinalPathNameByHandleW(file.Get(), final.data(), size, VOLUME_NAME_DOS);
  if (length == 0 || length >= size) FailWithLastError(path, "cannot follow the symbolic link");
  final.resize(length);
  return final;
}

DWORD AttributesOf(const std::string& path, const std::wstring& fullPath) {
  const DWORD attributes = ::GetFileAttributesW(fullPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) FailWithLastError(path, "cannot look the file up");
  return attributes;
}

}  // namespace

void WriteOutput(const std::string& path, const std::function<void(const TByteSink&)>& produce,
                 const TOutputOptions& options) {
  if (options.DashIsStandardOutput && path == "-") {
    WriteToStandardOutput(produce);
    return;
  }
  const std::wstring fullPath = FullPath(Wide(path, path), path);
  if (IsDevice(fullPath)) {
    WriteInto(path, fullPath, produce);
    return;
  }
  DWORD attributes = ::GetFileAttributesW(fullPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    // A missing folder shows when the file cannot be made in it.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
      Fail(path, "cannot look the file up", error);
    ReplaceFile(path, fullPath, nullptr, produce, options.CleanUpOnInterrupt);
    return;
  }
  std::wstring target = fullPath;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    target = FinalPath(path, fullPath);
    attributes = AttributesOf(path, target);
  }
  // Windows's code for this (ERROR_DIRECTORY_NOT_SUPPORTED) has no text
  // everywhere, so the reason is ours.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    throw std::runtime_error(path + ": cannot write: it is a folder");
  // As on other systems: a file the user may not write is not theirs to
  // replace, even though the folder would let them.
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
    Fail(path, "cannot replace the file", ERROR_ACCESS_DENIED);
  ReplaceFile(path, target, &attributes, produce, options.CleanUpOnInterrupt);
}

}  // namespace draw2d
