#include "png/PngFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <stdexcept>

#include "tests/ExpectedError.hpp"
#include "tests/PictureComparison.hpp"

namespace draw2d {
namespace {

using testing_support::ErrorRaisedBy;
using testing_support::SamePicture;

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
    EXPECT_TRUE(SamePicture(ReadPng(path), *image, image == &few ? "few" : "many"));
  }
}

TEST(PngFile, FailuresNameThePathAndTheReason) {
  const std::string folder = TemporaryPath("png-folder");
  std::filesystem::create_directories(folder);
  const auto error = ErrorRaisedBy<std::runtime_error>(
      [&] { WritePng(TBitmap(2, 2, clWhite), folder); });  // cannot replace a folder
  ASSERT_TRUE(error) << "no error";
  // The system's own reason: Windows refuses to open a folder as a file as it
  // refuses any access it does not grant.
#ifdef _WIN32
  const std::string reason = "Permission denied";
#else
  const std::string reason = "Is a directory";
#endif
  EXPECT_EQ(std::string(error->what()), folder + ": cannot create the file: " + reason);
  EXPECT_THROW(ReadPng(TemporaryPath("missing.png")), std::runtime_error);
  EXPECT_THROW(WritePng(TBitmap(), TemporaryPath("empty.png")), std::runtime_error);
}

// The sink's failure (a full disk, say) must come out of libpng's C frames as
// the sink's own exception, at whichever point of the stream it happens.
TEST(PngFile, ASinkFailureReachesTheCallerUnchanged) {
  struct SinkFull : std::runtime_error {
    SinkFull() : std::runtime_error("full") {}
  };
  const TBitmap image(300, 200, clWhite);
  std::size_t total = 0;
  WritePng(image, [&total](std::span<const std::uint8_t> bytes) { total += bytes.size(); });
  ASSERT_GT(total, 0U);
  for (const std::size_t limit : {std::size_t{0}, std::size_t{8}, total / 2, total - 1}) {
    std::size_t written = 0;
    EXPECT_THROW(WritePng(image,
                          [&written, limit](std::span<const std::uint8_t> bytes) {
                            if (written + bytes.size() > limit) throw SinkFull();
                            written += bytes.size();
                          }),
                 SinkFull)
        << "after " << limit << " bytes";
  }
}

}  // namespace
}  // namespace draw2d
