// Tick planning for arbitrary ranges: quick, only the defined errors, and the
// indices the stepping rule defines.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzInput.hpp"
#include "plot/RunError.hpp"
#include "plot/TickPlan.hpp"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

draw2d::TExtended Times(draw2d::TExtended d, double step) {
  return draw2d::Multiply(d, step).Value;
}

// The stepping rule itself, where it is short enough to walk.
std::int32_t SteppedFirstIndex(double from, double step) {
  std::int32_t d = from >= 0 ? 1 : -1;
  if (from >= 0) {
    while (Times(d + 1, step) <= from)
      ++d;
  } else {
    while (Times(d - 1, step) >= from)
      --d;
  }
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace draw2d;
  fuzzing::TFuzzInput input(data, size);
  const auto from = input.Take<double>();
  const auto to = input.Take<double>();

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
    return 0;
  }

  // The step: the largest power of ten the range reaches, capped at 10^30.
  const TExtended range = Subtract(to, from).Value;
  Check(plan.Exponent <= 30 && plan.Step == PowerOfTen(plan.Exponent));
  Check(Divide(range, plan.Step).Value >= 1);
  Check(plan.Exponent == 30 || Divide(range, PowerOfTen(plan.Exponent + 1)).Value < 1);

  // The first index: never 0, and exactly the stepping rule's.
  Check(plan.First != 0 && plan.Last >= plan.First);
  if (Divide(std::fabs(from), plan.Step).Value < 1e6) {
    Check(plan.First == SteppedFirstIndex(from, plan.Step));
  }
  // The last index: its tick lies within To unless it is the first, the next does not.
  Check(plan.Last == plan.First || Times(plan.Last, plan.Step) <= to);
  Check(plan.Last == 2147483647 || Times(Add(plan.Last, 1).Value, plan.Step) > to);
  return 0;
}
