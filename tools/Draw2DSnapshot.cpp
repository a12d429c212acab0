// draw2d-snapshot: what the window shows, written as a PNG, without a display.
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/Snapshot.hpp"
#include "picture/OutputFile.hpp"
#include "png/PngFile.hpp"

// Last: its macros (RGB among them) would rewrite names in our headers.
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr int kMaxClicks = 1000000;
constexpr int kMaxSide = 16384;  // a frame of 16384 x 16384 takes 1 GiB of memory

const std::string kClicksRange = "0 to " + std::to_string(kMaxClicks);
const std::string kSideRange = "1 to " + std::to_string(kMaxSide);

std::string Usage() {
  return "usage: draw2d-snapshot [--clicks N] [--size WxH] OUTPUT.png\n"
         "\n"
         "Runs the Draw2D window in memory and writes what it shows as a PNG.\n"
         "  --clicks N   clicks after start-up, " +
         kClicksRange +
         " (default 1; 0 gives the\n"
         "               start-up prompt)\n"
         "  --size WxH   resize the client area to W x H after start-up, before the clicks,\n"
         "               each from " +
         kSideRange +
         " (the frame takes W x H x 4 bytes of memory);\n"
         "               the drawing surface keeps its first size and is shown stretched\n"
         "  OUTPUT.png   replaced whole, or left as it was on failure; '-' writes to\n"
         "               standard output; a device, FIFO or socket is written into\n"
         "  --version    print the name and version and exit\n";
}

// The name and version on one line, as GNU programs print them.
constexpr const char* kVersionLine = "draw2d-snapshot (Draw2D) " DRAW2D_VERSION "\n";

struct UsageError {
  std::string message;
};

std::optional<int> ParseCount(std::string_view text, int minimum, int maximum) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (value < minimum || value > maximum) return std::nullopt;
  return value;
}

std::pair<int, int> ParseSize(std::string_view text) {
  const auto cross = text.find('x');
  if (cross != std::string_view::npos) {
    const auto width = ParseCount(text.substr(0, cross), 1, kMaxSide);
    const auto height = ParseCount(text.substr(cross + 1), 1, kMaxSide);
    if (width && height) return {*width, *height};
  }
  throw UsageError{"--size takes WxH, each from " + kSideRange + ": '" + std::string(text) + "'"};
}

struct Arguments {
  draw2d::TSnapshotRequest request;
  std::string output;
  bool help = false;
  bool version = false;
};

// `argv` as UTF-8, the program's name first.
Arguments Parse(const std::vector<std::string>& argv) {
  Arguments arguments;
  for (std::size_t i = 1; i < argv.size(); ++i) {
    const std::string_view argument = argv[i];
    const bool hasValue = i + 1 < argv.size();
    if (argument == "--help" || argument == "-h") {
      arguments.help = true;
    } else if (argument == "--version") {
      arguments.version = true;
    } else if (argument == "--clicks" && hasValue) {
      const std::string_view value = argv[++i];
      const auto clicks = ParseCount(value, 0, kMaxClicks);
      if (!clicks)
        throw UsageError{"--clicks takes a count from " + kClicksRange + ": '" +
                         std::string(value) + "'"};
      arguments.request.Clicks = *clicks;
    } else if (argument == "--size" && hasValue) {
      arguments.request.ClientSize = ParseSize(argv[++i]);
    } else if (argument.starts_with("-") && argument != "-") {
      throw UsageError{"unknown or incomplete option '" + std::string(argument) + "'"};
    } else if (arguments.output.empty()) {
      arguments.output = argument;
    } else {
      throw UsageError{"one output file only"};
    }
  }
  if (!arguments.help && !arguments.version && arguments.output.empty())
    throw UsageError{"no output file given"};
  return arguments;
}

// The C library's streams rather than iostreams: their start-up sets up the
// locale machinery, a measurable share of a run that writes one small PNG.
void WriteLine(std::FILE* stream, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fputc('\n', stream);
}

#ifdef _WIN32
// On a console, the UTF-16 text itself, so that names in any script read
// right whatever the console's code page; elsewhere (a pipe, a file) UTF-8.
void PrintError(const std::string& line) {
  HANDLE console = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  const auto length = static_cast<int>(line.size());
  const int wideLength = ::MultiByteToWideChar(CP_UTF8, 0, line.data(), length, nullptr, 0);
  if (::GetConsoleMode(console, &mode) == 0 || wideLength == 0) {
    WriteLine(stderr, line);
    return;
  }
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, line.data(), length, wide.data(), wideLength);
  wide += L"\r\n";
  DWORD written = 0;
  ::WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

// The system hands over the command line in UTF-16; unpaired surrogates,
// which a file name may hold, have no UTF-8 form.
std::string Utf8Argument(const wchar_t* argument, std::size_t index) {
  const int length = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, argument, -1, nullptr, 0,
                                           nullptr, nullptr);
  if (length == 0) throw UsageError{"argument " + std::to_string(index) + " is not valid Unicode"};
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, argument, -1, narrow.data(), length, nullptr,
                        nullptr);
  narrow.pop_back();  // the terminating zero
  return narrow;
}
#else
void PrintError(const std::string& line) {
  WriteLine(stderr, line);
}
#endif

int Run(const std::vector<std::string>& argv) {
  try {
    const Arguments arguments = Parse(argv);
    if (arguments.help || arguments.version) {
      const std::string text = arguments.help ? Usage() : kVersionLine;
      if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
          std::fflush(stdout) != 0)
        throw std::runtime_error("cannot write to standard output");
      return 0;
    }
    const draw2d::TSnapshot snapshot = draw2d::RenderSnapshot(arguments.request);
    for (const auto& text : snapshot.ErrorBoxes)
      PrintError("draw2d-snapshot: error box: " + text);
    draw2d::WriteOutput(arguments.output, [&snapshot](const draw2d::TByteSink& sink) {
      draw2d::WritePng(snapshot.Frame, sink);
    });
    return 0;
  } catch (const UsageError& error) {
    PrintError("draw2d-snapshot: " + error.message + " (see --help)");
    return 2;
  } catch (const std::exception& error) {
    PrintError("draw2d-snapshot: " + std::string(error.what()));
    return 2;
  }
}

}  // namespace

#ifdef _WIN32
// Built with -municode: the arguments arrive as the system keeps them.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  try {
    for (std::size_t i = 0; i < static_cast<std::size_t>(argc); ++i)
      arguments.push_back(Utf8Argument(argv[i], i));
  } catch (const UsageError& error) {
    PrintError("draw2d-snapshot: " + error.message);
    return 2;
  }
  return Run(arguments);
}
#else
int main(int argc, char** argv) {
  return Run(std::vector<std::string>(argv, argv + argc));
}
#endif
