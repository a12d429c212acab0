// draw2d-snapshot: what the window shows, written as a PNG, without a display.
#include <charconv>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/Snapshot.hpp"
#include "png/PngFile.hpp"
#include "tools/OutputFile.hpp"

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
         "               standard output; a device, FIFO or socket is written into\n";
}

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
};

Arguments Parse(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--help" || argument == "-h") {
      arguments.help = true;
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
  if (!arguments.help && arguments.output.empty()) throw UsageError{"no output file given"};
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Arguments arguments = Parse(argc, argv);
    if (arguments.help) {
      std::cout << Usage();
      return 0;
    }
    const draw2d::TSnapshot snapshot = draw2d::RenderSnapshot(arguments.request);
    for (const auto& text : snapshot.ErrorBoxes)
      std::cerr << "draw2d-snapshot: error box: " << text << '\n';
    draw2d::WriteOutput(arguments.output, [&snapshot](const draw2d::TByteSink& sink) {
      draw2d::WritePng(snapshot.Frame, sink);
    });
    return 0;
  } catch (const UsageError& error) {
    std::cerr << "draw2d-snapshot: " << error.message << " (see --help)\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "draw2d-snapshot: " << error.what() << '\n';
    return 2;
  }
}
