// The plotting operations of the main window: the mapping onto Image1, segments
// and axis ticks. The arithmetic lives in WorldMapping and TickPlan; this file
// only turns its results into canvas calls.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "app/Taviro_U.hpp"
#include "plot/TickPlan.hpp"
#include "plot/WorldMapping.hpp"

namespace draw2d {

namespace {

// Text and mark positions are offsets from mapped pixels, which may lie anywhere
// in the 32-bit range; saturating keeps such a position off the surface instead
// of wrapping it onto it.
std::int32_t Offset(std::int32_t pixel, int delta) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{pixel} + delta, INT32_MIN, INT32_MAX));
}

constexpr int kTickHalfLength = 3;
constexpr std::string_view kLegend = "*10";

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
  TCanvas& canvas = Image1->Canvas();
  canvas.Font.Color = Color;
  const TTickPlan plan = PlanTicks(From, To);
  for (std::int64_t d = plan.First; d <= plan.Last; ++d) {
    const auto index = static_cast<std::int32_t>(d);
    const std::int32_t column = ScreenX(TickPosition(index, plan.Step));
    const std::int32_t row = ScreenY(Y);
    canvas.MoveTo(column, Offset(row, -kTickHalfLength));
    canvas.LineTo(column, Offset(row, kTickHalfLength));
    canvas.TextOut(Offset(column, 2), Offset(row, 5), TickLabel(index));
  }
  canvas.TextOut(Offset(ScreenX(To), 15), Offset(ScreenY(Y), 5), kLegend);
  canvas.TextOut(Offset(ScreenX(To), 35), ScreenY(Y), TickLabel(plan.Exponent));
}

void TDraw2D::TicksY(TColor Color, double From, double To, double X) {
  TCanvas& canvas = Image1->Canvas();
  canvas.Font.Color = Color;
  const TTickPlan plan = PlanTicks(From, To);
  for (std::int64_t d = plan.First; d <= plan.Last; ++d) {
    const auto index = static_cast<std::int32_t>(d);
    const std::int32_t column = ScreenX(X);
    const std::int32_t row = ScreenY(TickPosition(index, plan.Step));
    canvas.MoveTo(Offset(column, -kTickHalfLength), row);
    canvas.LineTo(Offset(column, kTickHalfLength), row);
    canvas.TextOut(Offset(column, -10), Offset(row, -15), TickLabel(index));
  }
  canvas.TextOut(Offset(ScreenX(X), -30), Offset(ScreenY(To), -25), kLegend);
  canvas.TextOut(Offset(ScreenX(X), -10), Offset(ScreenY(To), -30), TickLabel(plan.Exponent));
}

}  // namespace draw2d
