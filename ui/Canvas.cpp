#include "draw2d/Canvas.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ui/Bitmap.hpp"
#include "ui/FontEngine.hpp"

namespace draw2d {

namespace {

// The minor coordinate's offset at each step: step * minor / major rounded half
// away from zero, that is floor((2 * step * minor + major) / (2 * major)). The
// first visible step is computed exactly; each later one adds 2 * minor to the
// numerator, carrying at most once. Made for a step of the line, so
// 0 <= step < major, and 0 <= minor <= major < 2^32 for a line between 32-bit
// points.
class TMinorStepper {
 public:
  TMinorStepper(std::int64_t step, std::int64_t minor, std::int64_t major)
      : increment_(2 * minor), divisor_(2 * major) {
    assert(0 <= step && step < major && 0 <= minor && minor <= major);
    const auto m = static_cast<std::uint64_t>(major);
    // Below 2^64: both factors are below 2^32.
    const std::uint64_t product =
        static_cast<std::uint64_t>(step) * static_cast<std::uint64_t>(minor);
    // floor((2p + m) / 2m) is floor((p + floor(m / 2)) / m): for an odd m the
    // half left out cannot carry p + (m - 1) / 2 past a multiple of m.
    const std::uint64_t rounded = (product + m / 2) / m;
    offset_ = static_cast<std::int64_t>(rounded);
    // Below 2m; unsigned arithmetic wraps modulo 2^64 and still gives it exactly.
    remainder_ = static_cast<std::int64_t>(2 * product + m - 2 * m * rounded);
  }
  std::int64_t Offset() const { return offset_; }
  void Next() {
    remainder_ += increment_;
    if (remainder_ >= divisor_) {
      remainder_ -= divisor_;
      ++offset_;
    }
  }

 private:
  std::int64_t increment_;
  std::int64_t divisor_;
  std::int64_t offset_ = 0;
  std::int64_t remainder_ = 0;
};

// The steps 0 .. count-1 whose major coordinate start + sign * i lies within
// lo..hi: the only ones that can reach the bitmap, so a line of any length costs
// at most the bitmap's size.
std::pair<std::int64_t, std::int64_t> VisibleSteps(std::int64_t start, int sign, std::int64_t count,
                                                   std::int64_t lo, std::int64_t hi) {
  const std::int64_t first = sign > 0 ? lo - start : start - hi;
  const std::int64_t last = sign > 0 ? hi - start : start - lo;
  return {std::max<std::int64_t>(first, 0), std::min<std::int64_t>(last, count - 1)};
}

// Stamps the pen along a line's runs: the steps that share their minor
// coordinate. The squares stamped on a run's pixels join into one rectangle,
// the run widened by the pen, so a run costs one fill where stamping each
// pixel would cost one per pixel; being of one colour, the pixels come out
// the same.
class TPenRuns {
 public:
  TPenRuns(TBitmap& target, const TPen& pen)
      : target_(&target),
        color_(pen.Color),
        width_(std::max(pen.Width, 1)),
        bitmapWidth_(target.Width()),
        bitmapHeight_(target.Height()) {}

  // The pixels (from .. to, y) of a run along a row, from <= to.
  void Row(std::int64_t from, std::int64_t to, std::int64_t y) const {
    Fill(from - width_ / 2, to - width_ / 2 + width_, y - width_ / 2, y - width_ / 2 + width_);
  }
  // The pixels (x, from .. to) of a run along a column, from <= to.
  void Column(std::int64_t x, std::int64_t from, std::int64_t to) const {
    Fill(x - width_ / 2, x - width_ / 2 + width_, from - width_ / 2, to - width_ / 2 + width_);
  }

 private:
  // Most runs of a sloped line are a few pixels long and lie inside the
  // bitmap: those are set here, without the clipping and the row set-up of a
  // general fill, which would cost more than their pixels.
  void Fill(std::int64_t left, std::int64_t right, std::int64_t top, std::int64_t bottom) const {
    constexpr std::int64_t kShort = 8;
    if (left < 0 || top < 0 || right > bitmapWidth_ || bottom > bitmapHeight_ ||
        right - left >= kShort) {
      target_->FillRect({left, top, right, bottom}, color_);  // clips
      return;
    }
    TColor* row = target_->Row(static_cast<int>(top)) + left;
    const std::int64_t width = right - left;
    if (width == 1) {  // a one-pixel pen's run down a column: one store a row
      for (auto y = top; y < bottom; ++y, row += bitmapWidth_)
        *row = color_;
      return;
    }
    for (auto y = top; y < bottom; ++y, row += bitmapWidth_) {
      for (std::int64_t x = 0; x < width; ++x)
        row[x] = color_;
    }
  }

  TBitmap* target_;
  TColor color_;
  std::int64_t width_;
  std::int64_t bitmapWidth_;
  std::int64_t bitmapHeight_;
};

// Stamps a pen kWidth pixels wide on every pixel of a sloped line that lies,
// pen and all, inside the bitmap: no clipping, and no runs to find, whose
// lengths vary from run to run and so cost a mispredicted loop exit each. The
// stepper's carry moves the pen by a whole row or column without a branch;
// squares on neighbouring pixels overlap, setting the same pixels again to the
// same colour. The width is a template argument so that the square's stores
// unroll.
template <int kWidth>
void StampInside(TBitmap& target, TColor color, std::int64_t x0, std::int64_t y0,
                 std::int64_t majorStep, std::int64_t minorStep, std::int64_t minor,
                 std::int64_t major) {
  const std::ptrdiff_t stride = target.Width();
  TColor* square = target.Row(static_cast<int>(y0 - kWidth / 2)) + (x0 - kWidth / 2);
  const std::int64_t increment = 2 * minor;
  const std::int64_t divisor = 2 * major;
  std::int64_t remainder = major;  // step 0's offset is 0, with major left over
  // A row of the square in one copy: one store for a pen of two or four
  // pixels, instead of one a pixel.
  std::array<TColor, static_cast<std::size_t>(kWidth)> row{};
  row.fill(color);
  for (std::int64_t i = 0; i < major; ++i) {
#pragma GCC unroll 4
    for (int r = 0; r < kWidth; ++r)
      std::memcpy(square + r * stride, row.data(), sizeof row);
    remainder += increment;
    const bool carry = remainder >= divisor;
    remainder -= carry ? divisor : 0;
    square += majorStep + (carry ? minorStep : 0);
  }
}

// StampInside for a pen 1 to kWidestStamped pixels wide.
constexpr int kWidestStamped = 4;
void StampNarrowInside(int width, TBitmap& target, TColor color, std::int64_t x0, std::int64_t y0,
                       std::int64_t majorStep, std::int64_t minorStep, std::int64_t minor,
                       std::int64_t major) {
  assert(1 <= width && width <= kWidestStamped);
  switch (width) {
    case 1:
      StampInside<1>(target, color, x0, y0, majorStep, minorStep, minor, major);
      break;
    case 2:
      StampInside<2>(target, color, x0, y0, majorStep, minorStep, minor, major);
      break;
    case 3:
      StampInside<3>(target, color, x0, y0, majorStep, minorStep, minor, major);
      break;
    default:
      StampInside<kWidestStamped>(target, color, x0, y0, majorStep, minorStep, minor, major);
      break;
  }
}

// Calls run(firstStep, lastStep, offset) for each run of steps first .. last
// whose minor offset is the same, in order: none when first > last, the line
// missing the bitmap; then no stepper is made.
template <typename Run>
void ForEachRun(std::int64_t first, std::int64_t last, std::int64_t minor, std::int64_t major,
                Run run) {
  if (first > last) return;
  if (minor == 0) {  // along a row or a column: one run, and no division to find it
    run(first, last, 0);
    return;
  }
  TMinorStepper stepper(first, minor, major);
  std::int64_t begin = first;
  for (auto i = first; i <= last; ++i) {
    const std::int64_t offset = stepper.Offset();
    stepper.Next();
    if (i == last || stepper.Offset() != offset) {
      run(begin, i, offset);
      begin = i + 1;
    }
  }
}

// Calls each(glyph, left, top) for the glyphs of text whose cell's top-left
// corner is at (x, y), with the glyph's box's top-left corner, in order.
// Returns false as soon as a call does, and true otherwise.
template <typename Each>
bool ForEachGlyph(TFaceAtHeight& face, std::string_view text, std::int64_t x, std::int64_t y,
                  Each each) {
  const std::int64_t baseline = y + face.Ascent();
  std::int64_t penX = x;
  for (const char c : text) {
    const TGlyph& glyph = face.Glyph(static_cast<unsigned char>(c));
    if (!each(glyph, penX + glyph.Left, baseline - glyph.Top)) return false;
    penX += glyph.Advance;
  }
  return true;
}

// Sets the glyphs' pixels of text drawn with its cell's top-left corner at
// (x, y), clipped at the bitmap.
void SetGlyphPixels(TBitmap& target, TFaceAtHeight& face, std::int64_t x, std::int64_t y,
                    std::string_view text, TColor color) {
  ForEachGlyph(face, text, x, y, [&](const TGlyph& glyph, std::int64_t left, std::int64_t top) {
    const TRect box{left, top, left + glyph.Width, top + glyph.Height};
    if (Intersect(box, target.Bounds()) == box) {  // inside: no clipping needed
      // Locals, since a pixel store may alias the bitmap's int fields, which
      // would be read again after every store.
      TColor* const origin = target.Row(static_cast<int>(top)) + left;
      const std::ptrdiff_t stride = target.Width();
      for (const TGlyphRun& run : glyph.Runs) {
        TColor* const row = origin + run.Row * stride;
        for (int column = run.Begin; column < run.End; ++column)
          row[column] = color;
      }
    } else {
      for (const TGlyphRun& run : glyph.Runs) {
        const std::int64_t row = top + run.Row;
        target.FillRect({left + run.Begin, row, left + run.End, row + 1}, color);
      }
    }
    return true;
  });
}

// Whether every glyph pixel of text lies inside its cell, width pixels wide:
// then a copy of the cell sets the same pixels as filling it and setting the
// glyphs' pixels, clipped or not.
bool GlyphsInsideCell(TFaceAtHeight& face, std::string_view text, std::int64_t width) {
  return ForEachGlyph(
      face, text, 0, 0, [&](const TGlyph& glyph, std::int64_t left, std::int64_t top) {
        return glyph.Runs.empty() || (left >= 0 && left + glyph.Width <= width && top >= 0 &&
                                      top + glyph.Height <= face.CellHeight());
      });
}

// Fills the cell of text with the brush colour and sets its glyphs' pixels,
// every one inside the cell.
void Compose(const TTextCell& cell, TFaceAtHeight& face, std::string_view text, TColor brush,
             TColor font) {
  const auto stride = static_cast<std::size_t>(cell.Width);
  std::fill_n(cell.Pixels, stride * static_cast<std::size_t>(cell.Height), brush);
  ForEachGlyph(face, text, 0, 0, [&](const TGlyph& glyph, std::int64_t left, std::int64_t top) {
    for (const TGlyphRun& run : glyph.Runs) {
      TColor* const row = cell.Pixels + static_cast<std::size_t>(top + run.Row) * stride +
                          static_cast<std::size_t>(left);
      std::fill(row + run.Begin, row + run.End, font);
    }
    return true;
  });
}

// A cell for text, width pixels wide, composed in these colours and kept by
// the face; nullptr where a cell cannot stand for the text: a glyph reaches
// out of it, or the text or its cell is too large to keep.
const TTextCell* NewCell(TFaceAtHeight& face, std::string_view text, std::int64_t width,
                         TColor brush, TColor font) {
  if (text.size() > TTextCellCache::kLongestText || !GlyphsInsideCell(face, text, width)) {
    return nullptr;
  }
  TTextCell* cell = face.Cells().Add(text, brush, font, width, face.CellHeight());
  if (cell != nullptr) Compose(*cell, face, text, brush, font);
  return cell;
}

}  // namespace

void TCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  penPos_ = {x, y};
}

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
  const std::int64_t x0 = penPos_.X;
  const std::int64_t y0 = penPos_.Y;
  const std::int64_t dx = std::int64_t{x} - x0;
  const std::int64_t dy = std::int64_t{y} - y0;
  const int sx = dx < 0 ? -1 : 1;
  const int sy = dy < 0 ? -1 : 1;
  const std::int64_t adx = std::abs(dx);
  const std::int64_t ady = std::abs(dy);
  const std::int64_t w = std::max(Pen.Width, 1);

  // A narrow pen on a sloped line is stamped directly where it cannot leave
  // the bitmap: its squares lie between the ends' squares.
  const bool sloped = adx != 0 && ady != 0;
  if (sloped && w <= kWidestStamped && std::min(x0, std::int64_t{x}) - w / 2 >= 0 &&
      std::min(y0, std::int64_t{y}) - w / 2 >= 0 &&
      std::max(x0, std::int64_t{x}) - w / 2 + w <= target_->Width() &&
      std::max(y0, std::int64_t{y}) - w / 2 + w <= target_->Height()) {
    const std::int64_t stride = target_->Width();
    const int width = static_cast<int>(w);
    if (adx >= ady) {
      StampNarrowInside(width, *target_, Pen.Color, x0, y0, sx, sy * stride, ady, adx);
    } else {
      StampNarrowInside(width, *target_, Pen.Color, x0, y0, sy * stride, sx, adx, ady);
    }
    penPos_ = {x, y};
    return;
  }

  // The pen's square on a pixel at p covers p - w / 2 .. p - w / 2 + w - 1, so
  // it reaches a bitmap of pixels 0 .. size - 1 for p from `before` to
  // size - 1 + w / 2: the first step drawn is one that shows.
  const std::int64_t before = w / 2 + 1 - w;
  const TPenRuns pen(*target_, Pen);
  if (adx >= ady && adx > 0) {
    const auto [first, last] = VisibleSteps(x0, sx, adx, before, target_->Width() - 1 + w / 2);
    ForEachRun(first, last, ady, adx,
               [&](std::int64_t begin, std::int64_t end, std::int64_t offset) {
                 const std::int64_t a = x0 + sx * begin;
                 const std::int64_t b = x0 + sx * end;
                 pen.Row(std::min(a, b), std::max(a, b), y0 + sy * offset);
               });
  } else if (ady > adx) {
    const auto [first, last] = VisibleSteps(y0, sy, ady, before, target_->Height() - 1 + w / 2);
    ForEachRun(first, last, adx, ady,
               [&](std::int64_t begin, std::int64_t end, std::int64_t offset) {
                 const std::int64_t a = y0 + sy * begin;
                 const std::int64_t b = y0 + sy * end;
                 pen.Column(x0 + sx * offset, std::min(a, b), std::max(a, b));
               });
  }
  penPos_ = {x, y};
}

void TCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const TRect inside{x1, y1, x2, y2};
  if (inside.Empty()) return;
  target_->FillRect(inside, Brush.Color);

  // The border pixels, each stamped with the pen: four bands. A one-pixel pen
  // of the brush's colour sets them to what they are (a wipe draws so).
  const std::int64_t w = std::max(Pen.Width, 1);
  if (w == 1 && Pen.Color == Brush.Color) return;
  const std::int64_t before = w / 2;
  const std::int64_t after = w - before;
  const std::int64_t right = std::int64_t{x2} - 1;
  const std::int64_t bottom = std::int64_t{y2} - 1;
  target_->FillRect({x1 - before, y1 - before, right + after, y1 + after}, Pen.Color);
  target_->FillRect({x1 - before, bottom - before, right + after, bottom + after}, Pen.Color);
  target_->FillRect({x1 - before, y1 - before, x1 + after, bottom + after}, Pen.Color);
  target_->FillRect({right - before, y1 - before, right + after, bottom + after}, Pen.Color);
}

std::int64_t TCanvas::TextWidth(std::string_view text) const {
  return fonts_->FaceAt(Font.Height).TextWidth(text);
}

int TCanvas::TextHeight() const {
  return fonts_->FaceAt(Font.Height).CellHeight();
}

void TCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
  TFaceAtHeight& face = fonts_->FaceAt(Font.Height);
  // Text drawn before in these colours has its cell kept: one copy sets the
  // pixels that filling the cell and setting each glyph pixel would.
  const TTextCell* cell = face.Cells().Find(text, Brush.Color, Font.Color);
  const std::int64_t width = cell != nullptr ? cell->Width : face.TextWidth(text);
  if (cell == nullptr) cell = NewCell(face, text, width, Brush.Color, Font.Color);
  if (cell != nullptr) {
    target_->Paste(cell->Pixels, static_cast<std::size_t>(cell->Width),
                   {x, y, std::int64_t{x} + cell->Width, std::int64_t{y} + cell->Height});
  } else {
    target_->FillRect({x, y, x + width, std::int64_t{y} + face.CellHeight()}, Brush.Color);
    SetGlyphPixels(*target_, face, x, y, text, Font.Color);
  }
  penPos_ = {static_cast<std::int32_t>(std::clamp<std::int64_t>(x + width, INT32_MIN, INT32_MAX)),
             y};
}

}  // namespace draw2d
