#include "png/PngFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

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

// The writer reads the picture a run of one colour at a time, several pixels
// at once: runs of every length, ending on and off those steps and at the row's
// end, must come back pixel for pixel; the palette holds 256 colours and no
// more (the colour type, byte 25 of the file: 3 palette, 2 RGB).
TEST(PngFile, RunsOfAnyLengthAndThePaletteLimitRoundTrip) {
  struct Case {
    int Width;
    int Colours;
    std::uint8_t ColourType;
  };
  for (const Case& test : {Case{1, 1, 3}, Case{7, 3, 3}, Case{8, 2, 3}, Case{9, 4, 3},
                           Case{61, 256, 3}, Case{61, 257, 2}}) {
    TBitmap image(test.Width, 80, clWhite);
    int colour = 0;
    int run = 1;  // runs of 1, 2, 3 ... 17 pixels, again and again, across the rows
    for (int y = 0; y < image.Height(); ++y) {
      for (int x = 0; x < image.Width(); ++x) {
        image.SetPixel(x, y,
                       RGB(static_cast<std::uint8_t>(colour % 256),
                           static_cast<std::uint8_t>(colour / 256), 200));
        if (--run == 0) {
          colour = (colour + 1) % test.Colours;
          run = colour % 17 + 1;
        }
      }
    }
    std::vector<std::uint8_t> bytes;
    WritePng(image, [&bytes](std::span<const std::uint8_t> chunk) {
      bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    });
    const std::string name =
        std::to_string(test.Width) + " wide, " + std::to_string(test.Colours) + " colours";
    ASSERT_GT(bytes.size(), 25U) << name;
    EXPECT_EQ(bytes[25], test.ColourType) << name;
    const std::string path = TemporaryPath("runs.png");
    WritePng(image, path);
    EXPECT_TRUE(SamePicture(ReadPng(path), image, name));
  }
}

std::vector<std::uint8_t> Encoded(const TBitmap& image) {
  std::vector<std::uint8_t> bytes;
  WritePng(image, [&](std::span<const std::uint8_t> piece) {
    bytes.insert(bytes.end(), piece.begin(), piece.end());
  });
  return bytes;
}

// An encoding keeps its thread's working memory for the next; one started
// while another on the same thread holds it (here, from that one's sink)
// takes the system's, and both give the bytes they give alone.
TEST(PngFile, EncodingsOnOneThreadGiveTheirOwnBytesOneInsideAnother) {
  TBitmap outer(300, 200, clWhite);
  TBitmap inner(64, 64, clBlack);
  for (int i = 0; i < 64; ++i) {
    outer.SetPixel(i * 4, i * 3, clBlue);
    inner.SetPixel(i, 63 - i, RGB(static_cast<std::uint8_t>(i * 4), 0, 9));
  }
  const std::vector<std::uint8_t> outerAlone = Encoded(outer);
  const std::vector<std::uint8_t> innerAlone = Encoded(inner);
  std::vector<std::uint8_t> outerBytes;
  std::vector<std::uint8_t> innerBytes;
  WritePng(outer, [&](std::span<const std::uint8_t> piece) {
    if (innerBytes.empty()) innerBytes = Encoded(inner);
    outerBytes.insert(outerBytes.end(), piece.begin(), piece.end());
  });
  EXPECT_EQ(outerBytes, outerAlone);
  EXPECT_EQ(innerBytes, innerAlone);
  EXPECT_EQ(Encoded(outer), outerAlone);  // the kept memory, once more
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
