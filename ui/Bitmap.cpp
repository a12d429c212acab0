#include "ui/Bitmap.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace draw2d {

TBitmap::TBitmap(int width, int height, TColor fill) {
  Reset(width, height, fill);
}

void TBitmap::Reset(int width, int height, TColor fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

namespace {

// Sets count pixels from first on, four at a time, the last four overlapping
// the ones before where count is not a multiple of four: text cells and the
// pen's runs are mostly a few dozen pixels wide, and a pixel-by-pixel tail
// would cost a loop and a mispredicted exit on each row of them. Always
// inline: a text cell's rows are a call each otherwise, which costs as much as
// storing them.
[[gnu::always_inline]] inline void FillRow(TColor* first, std::size_t count, TColor color) {
  if (count < 4) {
    for (std::size_t i = 0; i < count; ++i)
      first[i] = color;
    return;
  }
  const std::array<TColor, 4> four{color, color, color, color};
  for (std::size_t i = 0; i + 4 < count; i += 4)
    std::memcpy(first + i, four.data(), sizeof four);
  std::memcpy(first + count - 4, four.data(), sizeof four);
}

[[gnu::always_inline]] inline void CopyFour(TColor* to, const TColor* from) {
  std::memcpy(to, from, 4 * sizeof(TColor));
}

// Copies count pixels, four at a time as FillRow stores them, the last four
// overlapping the ones before.
[[gnu::always_inline]] inline void CopyRow(TColor* to, const TColor* from, std::size_t count) {
  if (count < 4) {
    for (std::size_t i = 0; i < count; ++i)
      to[i] = from[i];
    return;
  }
  for (std::size_t i = 0; i + 4 < count; i += 4)
    CopyFour(to + i, from + i);
  CopyFour(to + count - 4, from + count - 4);
}

// Copies rows of width pixels. A text cell's rows are a few dozen pixels
// wide, too few for a call to memcpy to pay, and most are 4 to 16: those copy
// as two or four overlapping fours, with no loop along the row to leave.
void CopyRows(TColor* to, std::size_t toStride, const TColor* from, std::size_t fromStride,
              std::size_t width, std::size_t rows) {
  const auto eachRow = [&](auto copy) {
    for (std::size_t row = 0; row < rows; ++row)
      copy(to + row * toStride, from + row * fromStride);
  };
  if (4 <= width && width <= 8) {
    eachRow([width](TColor* t, const TColor* f) {
      CopyFour(t, f);
      CopyFour(t + width - 4, f + width - 4);
    });
  } else if (8 < width && width <= 16) {
    eachRow([width](TColor* t, const TColor* f) {
      CopyFour(t, f);
      CopyFour(t + 4, f + 4);
      CopyFour(t + width - 8, f + width - 8);
      CopyFour(t + width - 4, f + width - 4);
    });
  } else {
    eachRow([width](TColor* t, const TColor* f) { CopyRow(t, f, width); });
  }
}

#if defined(__x86_64__) && defined(__ELF__)
// Sets count pixels from first on, sixteen to a 64-byte store. Built for
// processors with AVX-512, and called only on those: there a fill that stays
// in the caches, as a click's wipe of a window of the usual size does, runs
// faster this way than as the copies below.
[[gnu::target("avx512f")]] void FillPixelsSixteenAtATime(TColor* first, std::size_t count,
                                                         TColor color) {
  using TSixteenPixels [[gnu::vector_size(64)]] = TColor;
  const TSixteenPixels sixteen = TSixteenPixels{} + color;
  std::size_t done = 0;
  for (; done + 16 <= count; done += 16)
    std::memcpy(first + done, &sixteen, sizeof sixteen);
  for (; done < count; ++done)
    first[done] = color;
}

// Whether fills take the sixteen-pixel stores above: where the processor has
// AVX-512, unless DRAW2D_PORTABLE_FILLS=1 asks for the copies below, which
// most processors take, so that tests and benchmarks run those on one that
// has it too. Decided once, at start, and the only place the processor is
// asked; a fill made from another file's static initialiser before then
// finds it false and takes the copies, which run anywhere.
const bool kStoresSixteenAtATime = [] {
  __builtin_cpu_init();  // as the builtin asks of code in a static initialiser
  const char* portable = std::getenv("DRAW2D_PORTABLE_FILLS");
  if (portable != nullptr && std::string_view(portable) == "1") return false;
  return __builtin_cpu_supports("avx512f") != 0;
}();

// Up to 512 KiB, half the second-level cache of the processors measured;
// beyond that the copies, which write whole cache lines without reading
// them first, are the faster.
bool FillsSixteenAtATime(std::size_t count) {
  constexpr std::size_t kLargestCachedFill = std::size_t{128} * 1024;
  return count <= kLargestCachedFill && kStoresSixteenAtATime;
}
#endif

// Sets count pixels from first on. A few are stored one by one; copies double
// them into a block of 16 KiB, which then copies on to the end. Copies this
// large run at the speed of memset (the processor writes whole cache lines
// without reading them first), which a loop storing a 32-bit pattern does not
// reach, and the block stays in the fastest cache while it is copied from.
void FillPixels(TColor* first, std::size_t count, TColor color) {
#if defined(__x86_64__) && defined(__ELF__)
  if (FillsSixteenAtATime(count)) {
    FillPixelsSixteenAtATime(first, count, color);
    return;
  }
#endif
  constexpr std::size_t kStored = 64;
  constexpr std::size_t kBlock = 4096;
  std::size_t block = std::min(count, kStored);
  FillRow(first, block, color);
  for (; block < kBlock && block < count; block *= 2)
    std::memcpy(first + block, first, std::min(block, count - block) * sizeof(TColor));
  block = std::min(block, count);
  for (std::size_t done = block; done < count; done += block)
    std::memcpy(first + done, first, std::min(block, count - done) * sizeof(TColor));
}

}  // namespace

bool FillsStoreSixteenAtATime() {
#if defined(__x86_64__) && defined(__ELF__)
  return kStoresSixteenAtATime;
#else
  return false;
#endif
}

void TBitmap::FillRect(const TRect& area, TColor color) {
  const TRect clipped = Intersect(area, Bounds());
  if (clipped.Empty()) return;  // makes the loops below safe for any input rectangle
  const auto width = static_cast<std::size_t>(clipped.Right - clipped.Left);
  TColor* const first = Row(static_cast<int>(clipped.Top)) + clipped.Left;
  // Whole rows lie one after another in memory: one run, as a wipe is.
  if (width == static_cast<std::size_t>(width_)) {
    FillPixels(first, width * static_cast<std::size_t>(clipped.Bottom - clipped.Top), color);
    return;
  }
  FillRow(first, width, color);
  // Wide areas copy the first row into the others, which runs at the speed of
  // memcpy where a fill loop would not; pen stamps and the like are too narrow
  // to gain from it.
  constexpr std::size_t kCopyFrom = 32;
  const auto stride = static_cast<std::size_t>(width_);
  TColor* row = first + stride;
  for (auto y = clipped.Top + 1; y < clipped.Bottom; ++y, row += stride) {
    if (width >= kCopyFrom) {
      std::memcpy(row, first, width * sizeof(TColor));
    } else {
      FillRow(row, width, color);
    }
  }
}

void TBitmap::Paste(const TColor* source, std::size_t stride, const TRect& area) {
  const TRect clipped = Intersect(area, Bounds());
  if (clipped.Empty()) return;
  const auto width = static_cast<std::size_t>(clipped.Right - clipped.Left);
  const auto skippedRows = static_cast<std::size_t>(clipped.Top - area.Top);
  const auto skippedColumns = static_cast<std::size_t>(clipped.Left - area.Left);
  const TColor* const from = source + skippedRows * stride + skippedColumns;
  TColor* const to = Row(static_cast<int>(clipped.Top)) + clipped.Left;
  CopyRows(to, static_cast<std::size_t>(width_), from, stride, width,
           static_cast<std::size_t>(clipped.Bottom - clipped.Top));
}

void StretchNearest(const TBitmap& source, TBitmap& target, const TRect& area) {
  const std::int64_t sw = source.Width();
  const std::int64_t sh = source.Height();
  const std::int64_t aw = area.Right - area.Left;
  const std::int64_t ah = area.Bottom - area.Top;
  const TRect visible = Intersect(area, target.Bounds());
  if (sw == 0 || sh == 0 || visible.Empty()) return;
  for (auto y = visible.Top; y < visible.Bottom; ++y) {
    const TColor* from = source.Row(static_cast<int>((y - area.Top) * sh / ah));
    TColor* to = target.Row(static_cast<int>(y));
    if (aw == sw) {  // same width: whole runs copy
      std::copy(from + (visible.Left - area.Left), from + (visible.Right - area.Left),
                to + visible.Left);
      continue;
    }
    for (auto x = visible.Left; x < visible.Right; ++x)
      to[x] = from[(x - area.Left) * sw / aw];
  }
}

}  // namespace draw2d
