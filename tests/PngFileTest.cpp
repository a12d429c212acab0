#include "png/PngFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace draw2d {
namespace {

std::string TemporaryPath(const std::string& name) {
  return (std::filesystem::path(DRAW2D_TEST_OUTPUT_DIR) / name).string();
}

TEST(PngFile, RoundTripsExactlyWithFewAndManyColours) {
  TBitmap few(7, 5, clWhite);  // written with a palette
  few.SetPixel(1, 1, clBlue);
  few.SetPixel(6, 4, clRed);
  TBitmap many(40, 10, clBlack);  // 400 colours: written as RGB
  for (int y = 0; y < many.Height(); ++y) {
    for (int x = 0; x < many.Width(); ++x) {
      many.SetPixel(x, y,
                    RGB(static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 25), 7));
    }
  }
  for (const TBitmap* image : {&few, &many}) {
    const std::string path = TemporaryPath("roundtrip.png");
    WritePng(*image, path);
    EXPECT_TRUE(ReadPng(path) == *image);
  }
}

TEST(PngFile, FailuresNameThePathAndLeaveNoPartialFile) {
  const std::string folder = TemporaryPath("png-folder");
  std::filesystem::create_directories(folder);
  try {
    WritePng(TBitmap(2, 2, clWhite), folder);  // cannot replace a folder
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(folder), std::string::npos) << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(folder + ".partial"));
  EXPECT_THROW(ReadPng(TemporaryPath("missing.png")), std::runtime_error);
  EXPECT_THROW(WritePng(TBitmap(), TemporaryPath("empty.png")), std::runtime_error);
}

}  // namespace
}  // namespace draw2d
