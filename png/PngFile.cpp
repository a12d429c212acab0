#include "png/PngFile.hpp"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace draw2d {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw std::runtime_error(path + ": " + what);
}

// The image as one palette index per pixel, when it has at most 256 colours.
// Our pictures have three, so this is the usual case, and a third of the bytes
// of RGB to compress.
bool ToIndexed(const TBitmap& image, std::vector<png_byte>& palette,
               std::vector<png_byte>& indices) {
  std::vector<TColor> colours;
  indices.resize(static_cast<std::size_t>(image.Width()) *
                 static_cast<std::size_t>(image.Height()));
  std::size_t i = 0;
  for (int y = 0; y < image.Height(); ++y) {
    const TColor* row = image.Row(y);
    for (int x = 0; x < image.Width(); ++x, ++i) {
      auto found = std::find(colours.begin(), colours.end(), row[x]);
      if (found == colours.end()) {
        if (colours.size() == 256) return false;
        found = colours.insert(colours.end(), row[x]);
      }
      indices[i] = static_cast<png_byte>(found - colours.begin());
    }
  }
  for (const TColor colour : colours) {
    palette.push_back(static_cast<png_byte>(colour >> 16));
    palette.push_back(static_cast<png_byte>(colour >> 8));
    palette.push_back(static_cast<png_byte>(colour));
  }
  return true;
}

std::vector<png_byte> ToRgb(const TBitmap& image) {
  std::vector<png_byte> rgb;
  rgb.reserve(static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height()) *
              3);
  for (int y = 0; y < image.Height(); ++y) {
    const TColor* row = image.Row(y);
    for (int x = 0; x < image.Width(); ++x) {
      rgb.push_back(static_cast<png_byte>(row[x] >> 16));
      rgb.push_back(static_cast<png_byte>(row[x] >> 8));
      rgb.push_back(static_cast<png_byte>(row[x]));
    }
  }
  return rgb;
}

void WriteRows(const TBitmap& image, std::FILE* file) {
  png_image header{};
  header.version = PNG_IMAGE_VERSION;
  header.width = static_cast<png_uint_32>(image.Width());
  header.height = static_cast<png_uint_32>(image.Height());
  // No row filters and quick deflate: the pictures are mostly flat colour and
  // compress well anyway, and the adaptive filters cost most of the run time.
  header.flags = PNG_IMAGE_FLAG_FAST;
  std::vector<png_byte> palette;
  std::vector<png_byte> pixels;
  const png_byte* colormap = nullptr;
  if (ToIndexed(image, palette, pixels)) {
    header.format = PNG_FORMAT_RGB_COLORMAP;
    header.colormap_entries = static_cast<png_uint_32>(palette.size() / 3);
    colormap = palette.data();
  } else {
    header.format = PNG_FORMAT_RGB;
    pixels = ToRgb(image);
  }
  const int ok = png_image_write_to_stdio(&header, file, 0, pixels.data(), 0, colormap);
  const std::string message = header.message;
  png_image_free(&header);
  if (ok == 0) throw std::runtime_error(message);
}

}  // namespace

void WritePng(const TBitmap& image, const std::string& path) {
  if (image.Width() == 0 || image.Height() == 0) Fail(path, "cannot write an empty image");
  const std::string temporary = path + ".partial";
  FileHandle file(std::fopen(temporary.c_str(), "wb"));
  if (!file) Fail(path, "cannot create the file");
  try {
    WriteRows(image, file.get());
  } catch (const std::runtime_error& error) {
    file.reset();
    std::remove(temporary.c_str());
    Fail(path, error.what());
  }
  if (std::fclose(file.release()) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    Fail(path, "cannot write the file");
  }
}

TBitmap ReadPng(const std::string& path) {
  png_image header{};
  header.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&header, path.c_str()) == 0) Fail(path, header.message);
  header.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(header));
  if (png_image_finish_read(&header, nullptr, rgb.data(), 0, nullptr) == 0) {
    const std::string message = header.message;
    png_image_free(&header);
    Fail(path, message);
  }
  TBitmap image(static_cast<int>(header.width), static_cast<int>(header.height), clBlack);
  std::size_t i = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x, i += 3) {
      image.SetPixel(x, y, RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
    }
  }
  return image;
}

}  // namespace draw2d
