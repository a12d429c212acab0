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

long double Times(long double d, double step) {
  return d * step;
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
    const long double range = static_cast<long double>(to) - from;
    switch (error.Kind()) {
      case TRunErrorKind::FloatInvalidOperation:
        Check(std::isnan(range) || range == 0);
        break;
      case TRunErrorKind::FloatDivideByZero:
        Check(range < 0 || (range > 0 && range < PowerOfTen(-323)));
        break;
      case TRunErrorKind::IntOverflow: {
        // Only where an end of the range lies 2^31 steps or more from zero.
        const double step = PowerOfTen(DecadeExponent(from, to));
        const long double reach = std::fmax(std::fabs(static_cast<long double>(from)),
                                            std::fabs(static_cast<long double>(to)));
        Check(reach / step >= 2147483646.0L);
        break;
      }
      case TRunErrorKind::FloatOverflow:
        Check(false);
    }
    return 0;
  }

  // The step: the largest power of ten the range reaches, capped at 10^30.
  const long double range = static_cast<long double>(to) - from;
  Check(plan.Exponent <= 30 && plan.Step == PowerOfTen(plan.Exponent));
  Check(range / plan.Step >= 1);
  Check(plan.Exponent == 30 || range / PowerOfTen(plan.Exponent + 1) < 1);

  // The first index: never 0, and exactly the stepping rule's.
  Check(plan.First != 0 && plan.Last >= plan.First);
  if (std::fabs(static_cast<long double>(from)) / plan.Step < 1e6) {
    Check(plan.First == SteppedFirstIndex(from, plan.Step));
  }
  // The last index: its tick lies within To unless it is the first, the next does not.
  Check(plan.Last == plan.First || Times(plan.Last, plan.Step) <= to);
  Check(plan.Last == 2147483647 || Times(static_cast<long double>(plan.Last) + 1, plan.Step) > to);
  return 0;
}
