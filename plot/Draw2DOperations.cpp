// A picture's world operations: the mapping onto its image area, segments and
// axis ticks. The arithmetic lives in WorldMapping and TickPlan; this file
// only turns its results into canvas calls.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "draw2d/Picture.hpp"
#include "draw2d/RunError.hpp"
#include "picture/PictureState.hpp"
#include "plot/TickPlan.hpp"
#include "plot/WorldMapping.hpp"

namespace draw2d {

namespace {

// Columns to the right and rows down from a reference pixel.
struct TPixelOffset {
  int Columns = 0;
  int Rows = 0;
};

// Where an axis puts its marks, labels and legend, each relative to a reference
// pixel: where a tick's world position meets the axis line, or for the legend,
// where To does. The axes differ only in these numbers.
struct TTickGeometry {
  bool PositionIsColumn;   // a world position along the axis moves the column, else the row
  TPixelOffset MarkStart;  // the mark runs from here to MarkEnd, leaving out MarkEnd's pixel
  TPixelOffset MarkEnd;
  TPixelOffset Label;
  TPixelOffset Legend;    // "*10"
  TPixelOffset Exponent;  // n, beside "*10" and higher up
};

constexpr TTickGeometry kHorizontalAxis{.PositionIsColumn = true,
                                        .MarkStart = {0, -3},
                                        .MarkEnd = {0, 3},
                                        .Label = {2, 5},
                                        .Legend = {15, 5},
                                        .Exponent = {35, 0}};

constexpr TTickGeometry kVerticalAxis{.PositionIsColumn = false,
                                      .MarkStart = {-3, 0},
                                      .MarkEnd = {3, 0},
                                      .Label = {-10, -15},
                                      .Legend = {-30, -25},
                                      .Exponent = {-10, -30}};

constexpr std::string_view kLegend = "*10";

TPoint Moved(TPoint pixel, TPixelOffset offset) {
  return {SaturatingOffset(pixel.X, offset.Columns), SaturatingOffset(pixel.Y, offset.Rows)};
}

// The pixel where world position `position` along the axis meets the axis line
// at world `line` across it; the column is mapped first.
TPoint ReferencePixel(const TScaleState& scale, const TTickGeometry& axis, double position,
                      double line) {
  if (axis.PositionIsColumn) return {MapX(scale, position), MapY(scale, line)};
  return {MapX(scale, line), MapY(scale, position)};
}

// The same where the axis line's pixel is known already, from an earlier
// reference pixel of the same axis: only the position is mapped, which gives
// the same pixel, the mapping being a function of its argument.
TPoint ReferencePixelOnLine(const TScaleState& scale, const TTickGeometry& axis, double position,
                            TPoint known) {
  if (axis.PositionIsColumn) return {MapX(scale, position), known.Y};
  return {known.X, MapY(scale, position)};
}

// Where the ticks of a plan fall along the axis: each tick's pixel, saturated
// where mapping it fails, and the runs of indices whose pixels lie in a range.
// The two ends are mapped once, as every search starts from them.
class TTickPixels {
 public:
  TTickPixels(const TScaleState& scale, const TTickGeometry& axis, const TTickPlan& plan)
      : scale_(scale), axis_(axis), plan_(plan), first_(Map(plan.First)), last_(Map(plan.Last)) {}

  // Whether every tick's pixel lies in lo..hi: both ends' do.
  bool AllIn(std::int64_t lo, std::int64_t hi) const {
    return lo <= std::min(first_, last_) && std::max(first_, last_) <= hi;
  }

  // The indices of the plan whose pixel lies in lo..hi.
  TIndexRun Run(std::int64_t lo, std::int64_t hi) const {
    return IndicesWithPixelIn(
        plan_, lo, hi, [this](std::int32_t d) { return Pixel(d); },
        [this](std::int64_t pixel) { return IndexAt(pixel); });
  }

 private:
  std::int64_t Map(std::int32_t d) const {
    const double position = TickPosition(d, plan_.Step);
    return axis_.PositionIsColumn ? MapXSaturated(scale_, position)
                                  : MapYSaturated(scale_, position);
  }
  std::int64_t Pixel(std::int32_t d) const {
    if (d == plan_.First) return first_;
    return d == plan_.Last ? last_ : Map(d);
  }
  std::int64_t IndexAt(std::int64_t pixel) const {
    const auto at = static_cast<double>(pixel);
    return IndexNear(plan_, axis_.PositionIsColumn ? WorldXAt(scale_, at) : WorldYAt(scale_, at));
  }

  const TScaleState& scale_;
  const TTickGeometry& axis_;
  const TTickPlan& plan_;
  std::int64_t first_;
  std::int64_t last_;
};

// The columns, or rows, that a tick's mark and label may cover, from Low to
// High relative to its reference pixel. Generous, since the canvas clips
// whatever else is drawn: the pen's width either way of the mark; the label's
// cell, as wide as the longest label in the widest character and one cell
// high; and a cell height either way for glyphs overhanging their cell.
struct TFootprint {
  std::int64_t Low;
  std::int64_t High;
};

TFootprint TickFootprint(const TCanvas& canvas, const TTickGeometry& axis, bool columns) {
  const auto part = [&](TPixelOffset offset) {
    return std::int64_t{columns ? offset.Columns : offset.Rows};
  };
  const std::int64_t pen = std::max(canvas.Pen.Width, 1);
  const std::int64_t cell = canvas.TextHeight();
  std::int64_t labelLength = cell;
  if (columns) {
    constexpr std::string_view kLabelCharacters = "-0123456789";
    constexpr int kLongestLabel = 11;  // "-2147483648"
    std::int64_t widest = 0;
    for (std::size_t i = 0; i < kLabelCharacters.size(); ++i) {
      widest = std::max(widest, canvas.TextWidth(kLabelCharacters.substr(i, 1)));
    }
    labelLength = kLongestLabel * widest;
  }
  const std::int64_t label = part(axis.Label);
  return {
      std::min({part(axis.MarkStart) - pen, part(axis.MarkEnd) - pen, label - cell}),
      std::max({part(axis.MarkStart) + pen, part(axis.MarkEnd) + pen, label + labelLength + cell})};
}

// The indices whose mark or label may reach the surface, of those the walk
// maps; none when the axis line, through `reference`, lies too far off it.
TIndexRun VisibleTicks(const TPictureState& picture, const TTickGeometry& axis,
                       const TTickPixels& pixels, TPoint reference) {
  const TBitmap& surface = picture.Surface;
  const TCanvas& canvas = picture.Canvas;
  const bool alongColumns = axis.PositionIsColumn;
  const std::int64_t line = alongColumns ? reference.Y : reference.X;
  const int acrossExtent = alongColumns ? surface.Height() : surface.Width();
  const int alongExtent = alongColumns ? surface.Width() : surface.Height();
  // The usual axis lies on the surface with all its ticks: nothing to measure.
  if (0 <= line && line < acrossExtent && pixels.AllIn(0, alongExtent - 1)) {
    return pixels.Run(0, alongExtent - 1);
  }
  const TFootprint across = TickFootprint(canvas, axis, !alongColumns);
  if (line + across.High < 0 || line + across.Low > acrossExtent - 1) return {};
  const TFootprint along = TickFootprint(canvas, axis, alongColumns);
  return pixels.Run(std::max<std::int64_t>(-along.High, INT32_MIN),
                    std::min<std::int64_t>(alongExtent - 1 - along.Low, INT32_MAX));
}

// Moves the current position to where drawing tick d would leave it, the
// top-right corner of its label's cell, for a tick that cannot reach the
// surface: drawing it would change no pixel.
void MoveToEndOfLabel(TPictureState& picture, const TTickGeometry& axis, const TTickPlan& plan,
                      double line, std::int64_t d) {
  TCanvas& canvas = picture.Canvas;
  const auto index = static_cast<std::int32_t>(d);
  const TPoint reference =
      ReferencePixel(picture.Scale, axis, TickPosition(index, plan.Step), line);
  const TPoint label = Moved(reference, axis.Label);
  canvas.MoveTo(SaturatingOffset(label.X, canvas.TextWidth(TickLabel(index))), label.Y);
}

// The marks and labels the walk over every index of the plan would draw, and
// its error if it meets one, then the legend placed by To. Ticks that cannot
// reach the surface are skipped: the mapping is monotone in the index, so the
// ones that can form one run, and the indices the walk can map another, which
// starts at the first index (the walk maps nothing before it).
void DrawTicks(TPictureState& picture, const TTickGeometry& axis, TColor color, double from,
               double to, double line) {
  TCanvas& canvas = picture.Canvas;
  const TScaleState& scale = picture.Scale;
  canvas.Font.Color = color;
  const TTickPlan plan = PlanTicks(from, to);
  // The axis line is mapped with the first tick, which fails where that does.
  std::optional<TPoint> onLine;
  const auto drawTick = [&](std::int64_t d) -> TPoint {
    const auto index = static_cast<std::int32_t>(d);
    const double position = TickPosition(index, plan.Step);
    const TPoint reference = onLine ? ReferencePixelOnLine(scale, axis, position, *onLine)
                                    : ReferencePixel(scale, axis, position, line);
    onLine = reference;
    const TPoint markStart = Moved(reference, axis.MarkStart);
    const TPoint markEnd = Moved(reference, axis.MarkEnd);
    canvas.MoveTo(markStart.X, markStart.Y);
    canvas.LineTo(markEnd.X, markEnd.Y);
    const TPoint label = Moved(reference, axis.Label);
    canvas.TextOut(label.X, label.Y, TickLabel(index));
    return reference;
  };

  // The first tick fails as the walk's first step does, when its pixel or the
  // axis line's leaves the 32-bit range; off the surface it draws nothing.
  const TPoint first = drawTick(plan.First);
  const TTickPixels pixels(scale, axis, plan);
  const TIndexRun mapped = pixels.Run(INT32_MIN, INT32_MAX);
  const TIndexRun visible = VisibleTicks(picture, axis, pixels, first);
  std::int64_t next = plan.First + 1;
  for (std::int64_t d = std::max(next, visible.Begin); d < visible.End; ++d)
    drawTick(d);
  next = std::max(next, visible.End);
  // The walk leaves the current position where the last label it drew ended,
  // which is what the legend's mapping leaves it at when that fails too.
  if (next < mapped.End) MoveToEndOfLabel(picture, axis, plan, line, mapped.End - 1);
  // The walk stops at the first index whose pixel leaves the 32-bit range,
  // with the error the mapping raises for it.
  if (mapped.End <= plan.Last) throw TRunError(TRunErrorKind::FloatInvalidOperation);

  const TPoint end = ReferencePixelOnLine(scale, axis, to, first);
  const TPoint legend = Moved(end, axis.Legend);
  canvas.TextOut(legend.X, legend.Y, kLegend);
  const TPoint exponent = Moved(end, axis.Exponent);
  canvas.TextOut(exponent.X, exponent.Y, TickLabel(plan.Exponent));
}

}  // namespace

void TPicture::FitWorld(double XMin, double XMax, double YMin, double YMax) {
  FitScale(state_->Scale, state_->AreaWidth, state_->AreaHeight, XMin, XMax, YMin, YMax);
}

std::int32_t TPicture::ScreenX(double x) const {
  return MapX(state_->Scale, x);
}

std::int32_t TPicture::ScreenY(double y) const {
  return MapY(state_->Scale, y);
}

void TPicture::DrawSegment(TRealPoint P1, TRealPoint P2, TColor Color) {
  TCanvas& canvas = state_->Canvas;
  canvas.Pen.Color = Color;
  canvas.MoveTo(ScreenX(DoubleOf(P1.X)), ScreenY(DoubleOf(P1.Y)));
  canvas.LineTo(ScreenX(DoubleOf(P2.X)), ScreenY(DoubleOf(P2.Y)));
}

void TPicture::AxisX(TColor Color, double X1, double X2, double Y) {
  DrawSegment(RealPoint(X1, Y), RealPoint(X2, Y), Color);
}

void TPicture::AxisY(TColor Color, double Y1, double Y2, double X) {
  DrawSegment(RealPoint(X, Y1), RealPoint(X, Y2), Color);
}

void TPicture::TicksX(TColor Color, double From, double To, double Y) {
  DrawTicks(*state_, kHorizontalAxis, Color, From, To, Y);
}

void TPicture::TicksY(TColor Color, double From, double To, double X) {
  DrawTicks(*state_, kVerticalAxis, Color, From, To, X);
}

}  // namespace draw2d
