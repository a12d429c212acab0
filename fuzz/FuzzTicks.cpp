// Tick planning for arbitrary ranges: quick, only the defined errors, and the
// indices the stepping rule defines. Then the ticks drawn on an arbitrary world
// window, axis, pen and font, against the walk over every index, where the plan
// is short enough to walk: the same pixels, error and current position. Last,
// the indices for the plan's step or an arbitrary one, against the plain
// extended rules.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "app/Taviro_U.hpp"
#include "draw2d/RunError.hpp"
#include "fuzz/FuzzInput.hpp"
#include "plot/TickPlan.hpp"
#include "tests/FullTickWalk.hpp"
#include "tests/PlainTickIndices.hpp"
#include "ui/FontEngine.hpp"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

draw2d::TExtended Times(draw2d::TExtended d, double step) {
  return draw2d::Multiply(d, step).Value;
}

// The plan for from..to, checked against its rules; nothing where planning
// fails, after checking that the failure is one of the defined errors.
std::optional<draw2d::TTickPlan> CheckedPlan(double from, double to) {
  using namespace draw2d;
  TTickPlan plan;
  try {
    plan = PlanTicks(from, to);
  } catch (const TRunError& error) {
    const TExtended range = Subtract(to, from).Value;
    switch (error.Kind()) {
      case TRunErrorKind::FloatInvalidOperation:
        Check(IsNaN(range) || range == 0);
        break;
      case TRunErrorKind::FloatDivideByZero:
        Check(range < 0 || (range > 0 && range < PowerOfTen(-323)));
        break;
      case TRunErrorKind::IntOverflow: {
        // Only where an end of the range lies 2^31 steps or more from zero.
        const double step = PowerOfTen(DecadeExponent(from, to));
        const double reach = std::fmax(std::fabs(from), std::fabs(to));
        Check(Divide(reach, step).Value >= 2147483646.0);
        break;
      }
      case TRunErrorKind::FloatOverflow:
        Check(false);
    }
    return std::nullopt;
  }

  // The step: the largest power of ten the range reaches, capped at 10^30.
  const TExtended range = Subtract(to, from).Value;
  Check(plan.Exponent <= 30 && plan.Step == PowerOfTen(plan.Exponent));
  Check(Divide(range, plan.Step).Value >= 1);
  Check(plan.Exponent == 30 || Divide(range, PowerOfTen(plan.Exponent + 1)).Value < 1);

  // The first index: never 0, and exactly the stepping rule's.
  Check(plan.First != 0 && plan.Last >= plan.First);
  if (Divide(std::fabs(from), plan.Step).Value < 1e6) {
    Check(plan.First == testing_support::SteppedFirstIndex(from, plan.Step));
  }
  // The last index: its tick lies within To unless it is the first, the next does not.
  Check(plan.Last == plan.First || Times(plan.Last, plan.Step) <= to);
  Check(plan.Last == 2147483647 || Times(Add(plan.Last, 1).Value, plan.Step) > to);
  return plan;
}

// The plans the reference walks, one tick at a time, in well under a second.
constexpr std::int64_t kLongestWalk = 4096;

void Wipe(draw2d::TCanvas& canvas) {
  canvas.Brush.Color = draw2d::clWhite;
  canvas.Pen = {.Color = draw2d::clWhite, .Width = 1};
  canvas.Rectangle(0, 0, 270, 275);
}

void CheckDrawing(draw2d::fuzzing::TFuzzInput& input, double from, double to) {
  using namespace draw2d;
  static TDraw2D form;
  static TBitmap expected{270, 275, clWhite};
  static TFontEngine fonts;
  static TCanvas expect{expected, fonts};

  const auto flags = input.Take<std::uint8_t>();
  const bool horizontal = (flags & 1) == 0;
  const int penWidth = 1 + ((flags >> 1) & 7);
  constexpr int kFontHeights[] = {10, 20, -11, 40};
  const int fontHeight = kFontHeights[(flags >> 4) & 3];
  double window[4] = {};
  for (double& bound : window)
    bound = input.Take<double>();
  if (window[0] == 0 && window[1] == 0 && window[2] == 0 && window[3] == 0) {
    window[0] = -40;  // none given: the scene's
    window[1] = 70;
    window[2] = -30;
    window[3] = 80;
  }
  const auto line = input.Take<double>();
  try {
    form.FitWorld(window[0], window[1], window[2], window[3]);
  } catch (const TRunError&) {
    return;  // the mapping's own failures are the mapping fuzzer's
  }

  for (TCanvas* canvas : {&form.Image1->Canvas(), &expect}) {
    Wipe(*canvas);
    canvas->Pen = {.Color = clBlue, .Width = penWidth};
    canvas->Font.Height = fontHeight;
    canvas->MoveTo(0, 0);
  }
  const std::optional<TRunErrorKind> walked =
      testing_support::WalkEveryTick(form, expect, horizontal, clRed, from, to, line);
  std::optional<TRunErrorKind> raised;
  try {
    if (horizontal) {
      form.TicksX(clRed, from, to, line);
    } else {
      form.TicksY(clRed, from, to, line);
    }
  } catch (const TRunError& error) {
    raised = error.Kind();
  }
  Check(raised == walked);
  Check(*form.Image1->Picture() == expected);
  Check(form.Image1->Canvas().PenPos() == expect.PenPos());
}

// The indices for an arbitrary step that is not negative, against the plain
// extended rules: the same index or the same error.
void CheckIndices(double from, double to, double step, std::int32_t first) {
  using namespace draw2d;
  using testing_support::IndexOutcomeOf;
  if (step < 0) return;  // no step: the stepping would never end
  Check(IndexOutcomeOf([&] { return FirstTickIndex(from, step); }) ==
        IndexOutcomeOf([&] { return testing_support::PlainFirstIndex(from, step); }));
  Check(IndexOutcomeOf([&] { return LastTickIndex(first, to, step); }) ==
        IndexOutcomeOf([&] { return testing_support::PlainLastIndex(first, to, step); }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  draw2d::fuzzing::TFuzzInput input(data, size);
  const auto from = input.Take<double>();
  const auto to = input.Take<double>();
  const std::optional<draw2d::TTickPlan> plan = CheckedPlan(from, to);
  if (!plan || std::int64_t{plan->Last} - plan->First < kLongestWalk) {
    CheckDrawing(input, from, to);
  }
  // The plan's own step, or one from the input.
  const auto step = input.Take<double>();
  CheckIndices(from, to, plan && step == 0 ? plan->Step : step, plan ? plan->First : 1);
  return 0;
}
