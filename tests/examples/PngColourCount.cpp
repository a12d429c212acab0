// png-colour-count: how many pixels of a PNG file are one colour, as the PNG
// reader decodes the file. The pixel-counting example's printed count is
// checked against this reading of its expected picture.
#include <cstdio>
#include <exception>
#include <string>

#include "png/PngFile.hpp"
#include "ui/Bitmap.hpp"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fputs("usage: png-colour-count FILE.png RRGGBB\n", stderr);
    return 2;
  }
  try {
    std::size_t end = 0;
    const std::string hex = argv[2];
    const unsigned long colour = std::stoul(hex, &end, 16);
    if (hex.size() != 6 || end != hex.size()) {
      std::fprintf(stderr, "png-colour-count: the colour is six hex digits, not '%s'\n", argv[2]);
      return 2;
    }
    const draw2d::TBitmap image = draw2d::ReadPng(argv[1]);
    unsigned long count = 0;
    for (int y = 0; y < image.Height(); ++y) {
      for (int x = 0; x < image.Width(); ++x) {
        if (image.Pixel(x, y) == colour) ++count;
      }
    }
    std::printf("%lu\n", count);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "png-colour-count: %s\n", error.what());
    return 1;
  }
}
