// The plotting operations of the main window: the mapping onto Image1, segments
// and axis ticks. The arithmetic lives in WorldMapping and TickPlan; this file
// only turns its results into canvas calls.
#include <cstdint>
#include <string_view>

#include "app/Taviro_U.hpp"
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
TPoint ReferencePixel(const TDraw2D& form, const TTickGeometry& axis, double position,
                      double line) {
  if (axis.PositionIsColumn) return {form.ScreenX(position), form.ScreenY(line)};
  return {form.ScreenX(line), form.ScreenY(position)};
}

// Marks and labels for every index of the plan, then the legend placed by To.
void DrawTicks(TDraw2D& form, const TTickGeometry& axis, TColor color, double from, double to,
               double line) {
  TCanvas& canvas = form.Image1->Canvas();
  canvas.Font.Color = color;
  const TTickPlan plan = PlanTicks(from, to);
  for (std::int64_t d = plan.First; d <= plan.Last; ++d) {
    const auto index = static_cast<std::int32_t>(d);
    const TPoint reference = ReferencePixel(form, axis, TickPosition(index, plan.Step), line);
    const TPoint markStart = Moved(reference, axis.MarkStart);
    const TPoint markEnd = Moved(reference, axis.MarkEnd);
    canvas.MoveTo(markStart.X, markStart.Y);
    canvas.LineTo(markEnd.X, markEnd.Y);
    const TPoint label = Moved(reference, axis.Label);
    canvas.TextOut(label.X, label.Y, TickLabel(index));
  }
  const TPoint end = ReferencePixel(form, axis, to, line);
  const TPoint legend = Moved(end, axis.Legend);
  canvas.TextOut(legend.X, legend.Y, kLegend);
  const TPoint exponent = Moved(end, axis.Exponent);
  canvas.TextOut(exponent.X, exponent.Y, TickLabel(plan.Exponent));
}

}  // namespace

void TDraw2D::FitWorld(double XMin, double XMax, double YMin, double YMax) {
  FitScale(Taviro_U::Scale, Image1->Width, Image1->Height, XMin, XMax, YMin, YMax);
}

std::int32_t TDraw2D::ScreenX(double x) const {
  return MapX(Taviro_U::Scale, x);
}

std::int32_t TDraw2D::ScreenY(double y) const {
  return MapY(Taviro_U::Scale, y);
}

void TDraw2D::DrawSegment(TRealPoint P1, TRealPoint P2, TColor Color) {
  TCanvas& canvas = Image1->Canvas();
  canvas.Pen.Color = Color;
  canvas.MoveTo(ScreenX(ToDouble(P1.X)), ScreenY(ToDouble(P1.Y)));
  canvas.LineTo(ScreenX(ToDouble(P2.X)), ScreenY(ToDouble(P2.Y)));
}

void TDraw2D::AxisX(TColor Color, double X1, double X2, double Y) {
  DrawSegment(RealPoint(X1, Y), RealPoint(X2, Y), Color);
}

void TDraw2D::AxisY(TColor Color, double Y1, double Y2, double X) {
  DrawSegment(RealPoint(X, Y1), RealPoint(X, Y2), Color);
}

void TDraw2D::TicksX(TColor Color, double From, double To, double Y) {
  DrawTicks(*this, kHorizontalAxis, Color, From, To, Y);
}

void TDraw2D::TicksY(TColor Color, double From, double To, double X) {
  DrawTicks(*this, kVerticalAxis, Color, From, To, X);
}

}  // namespace draw2d
