/*
 * Saves a bitmap as an RGB PNG and loads one back through libpng's simplified API. Writing packs
 * the pixels into one three-bytes-per-pixel buffer, encodes it to a temporary file beside the
 * target, and renames that into place once it is closed. Reading decodes into the same kind of
 * buffer, then sets the pixels one by one. Failures that libpng or the file calls report surface
 * as std::runtime_error prefixed with the path.
 */
#include "tools/PngFile.hpp"

#include <png.h>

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

std::vector<png_byte> RgbRow(const TBitmap& image, int y) {
  std::vector<png_byte> row(static_cast<std::size_t>(image.Width()) * 3);
  const TColor* pixels = image.Row(y);
  for (std::size_t x = 0; x < static_cast<std::size_t>(image.Width()); ++x) {
    row[3 * x] = static_cast<png_byte>(pixels[x] >> 16);
    row[3 * x + 1] = static_cast<png_byte>(pixels[x] >> 8);
    row[3 * x + 2] = static_cast<png_byte>(pixels[x]);
  }
  return row;
}

void WriteRows(const TBitmap& image, std::FILE* file) {
  png_image header{};
  header.version = PNG_IMAGE_VERSION;
  header.width = static_cast<png_uint_32>(image.Width());
  header.height = static_cast<png_uint_32>(image.Height());
  header.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb;
  rgb.reserve(static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height()) *
              3);
  for (int y = 0; y < image.Height(); ++y) {
    const auto row = RgbRow(image, y);
    rgb.insert(rgb.end(), row.begin(), row.end());
  }
  // A row stride of 0 tells libpng the rows are tightly packed, which holds because they were
  // appended without padding.
  const int ok = png_image_write_to_stdio(&header, file, 0, rgb.data(), 0, nullptr);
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
    // Closed before removal, since some platforms refuse to delete an open file.
    file.reset();
    std::remove(temporary.c_str());
    Fail(path, error.what());
  }
  // Buffered bytes may reach the disk only in fclose, so its result decides whether the rename
  // happens. release() keeps FileHandle from closing the file a second time.
  if (std::fclose(file.release()) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    Fail(path, "cannot write the file");
  }
}

TBitmap ReadPng(const std::string& path) {
  png_image header{};
  header.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&header, path.c_str()) == 0) Fail(path, header.message);
  // Must precede PNG_IMAGE_SIZE, which depends on the format: a 2x2 image now needs 12 bytes.
  header.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(header));
  // With no background given, transparent pixels are blended onto the buffer's zeroes, that is,
  // onto black.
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
