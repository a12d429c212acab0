#pragma once

#include <cstdint>
#include <optional>

#include "app/Taviro_U.hpp"
#include "draw2d/RunError.hpp"
#include "plot/TickPlan.hpp"
#include "plot/WorldMapping.hpp"

namespace draw2d::testing_support {

// Ticks drawn the plain way, every index of the plan from the first to the
// last, with the offsets written out per axis: what TicksX (horizontal) and
// TicksY draw, pixel for pixel, however much of it falls off the surface. Only
// usable where the plan is short enough to walk. Draws on `canvas` with the
// mapping `form` holds; gives the error the walk ends with, if any.
inline std::optional<TRunErrorKind> WalkEveryTick(const TDraw2D& form, TCanvas& canvas,
                                                  bool horizontal, TColor color, double from,
                                                  double to, double line) {
  const auto at = [](std::int32_t pixel, int delta) { return SaturatingOffset(pixel, delta); };
  canvas.Font.Color = color;
  try {
    const TTickPlan plan = PlanTicks(from, to);
    for (std::int64_t d = plan.First; d <= plan.Last; ++d) {
      const auto index = static_cast<std::int32_t>(d);
      const double position = TickPosition(index, plan.Step);
      if (horizontal) {
        const std::int32_t column = form.ScreenX(position);
        const std::int32_t row = form.ScreenY(line);
        canvas.MoveTo(column, at(row, -3));
        canvas.LineTo(column, at(row, 3));
        canvas.TextOut(at(column, 2), at(row, 5), TickLabel(index));
      } else {
        const std::int32_t column = form.ScreenX(line);
        const std::int32_t row = form.ScreenY(position);
        canvas.MoveTo(at(column, -3), row);
        canvas.LineTo(at(column, 3), row);
        canvas.TextOut(at(column, -10), at(row, -15), TickLabel(index));
      }
    }
    if (horizontal) {
      const std::int32_t column = form.ScreenX(to);
      const std::int32_t row = form.ScreenY(line);
      canvas.TextOut(at(column, 15), at(row, 5), "*10");
      canvas.TextOut(at(column, 35), row, TickLabel(plan.Exponent));
    } else {
      const std::int32_t column = form.ScreenX(line);
      const std::int32_t row = form.ScreenY(to);
      canvas.TextOut(at(column, -30), at(row, -25), "*10");
      canvas.TextOut(at(column, -10), at(row, -30), TickLabel(plan.Exponent));
    }
  } catch (const TRunError& error) {
    return error.Kind();
  }
  return std::nullopt;
}

}  // namespace draw2d::testing_support
