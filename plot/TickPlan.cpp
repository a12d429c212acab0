#include "plot/TickPlan.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "base/StandardLibrary.hpp"
#include "draw2d/RunError.hpp"
#include "plot/SettledByDoubles.hpp"

namespace draw2d {

// Double arithmetic here must round each result to 64 bits at once, as on
// every processor but the x87; the build asks 32-bit x86 for SSE2 to get it.
static_assert(FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1,
              "doubles are evaluated with excess precision: build for SSE2 (-msse2 -mfpmath=sse)");

namespace {

constexpr int kLargestExponent = 30;
constexpr int kSmallestExponent = -324;  // the first whose nearest double is 0
constexpr std::size_t kPowerCount = kLargestExponent - kSmallestExponent + 1;
// Indices below this in magnitude have 11 bits, which with a double's 53 fit
// the 64 of extended: their products with a step are exact there.
constexpr std::int32_t kExactIndexBound = 1 << 11;

// ParseDouble reads "1e<n>" correctly rounded, subnormals included, on every
// platform, unlike pow() or some C runtimes' strtod (Windows'). The one power
// that rounds to 0, 10^-324, is not parsed: that entry stays 0. Done once, on
// first use. (The golden pictures check the page's powers, parsed by its
// fallback, through its ticks and labels.)
std::array<double, kPowerCount> MakePowersOfTen() {
  std::array<double, kPowerCount> powers{};
  for (int n = kSmallestExponent + 1; n <= kLargestExponent; ++n) {
    const std::optional<double> power = ParseDouble("1e" + std::to_string(n));
    assert(power.has_value());
    powers[static_cast<std::size_t>(n - kSmallestExponent)] = power.value_or(0);
  }
  return powers;
}

// index is an integer here.
std::int32_t ToIndex(TExtended index) {
  constexpr TExtended kMin = std::numeric_limits<std::int32_t>::min();
  constexpr TExtended kMax = std::numeric_limits<std::int32_t>::max();
  if (!(index >= kMin && index <= kMax)) throw TRunError(TRunErrorKind::IntOverflow);
  return TruncToInt32(index);
}

// Largest integer k with round(k * S) <= x, for S > 0. Because rounding is
// monotone, the quotient's floor is at most one or two steps away from it; the
// stepping rule is only ever asked about those neighbours.
TExtended LargestIndexAtMost(TExtended x, double step) {
  constexpr TExtended kFarOutside = 0x1p40;  // well past the 32-bit range, still exact
  TExtended k = Floor(Quotient(x, step));
  if (!(Abs(k) < kFarOutside)) throw TRunError(TRunErrorKind::IntOverflow);
  while (LessOrEqual(Product(Sum(k, 1), step), x))
    k = Sum(k, 1);
  while (Less(x, Product(k, step)))
    k = Difference(k, 1);
  return k;
}

// Whether j * S <= x, for an x within 2^-53 |j * S| of j * S, where the
// extended product is exact and doubles compare it exactly, so settle it
// (plot/SettledByDoubles.hpp). |j| < 2^11: its 11 bits and the step's 53 fit
// the 64 of extended. Veltkamp's split gives S = high + low exactly, each part
// of at most 26 bits, so j * high and j * low are exact doubles; x - j * high
// is exact too, the two lying within a factor of two of each other (Sterbenz),
// as j * high is within 2^-25 of j * S and x much closer. The step's range
// keeps the split from overflowing and the parts' products above the
// subnormals. j = 0 compares with 0.
std::optional<bool> ProductAtMostSettledByDoubles(std::int64_t j, double step, double x) {
  constexpr double kSplitter = 0x1p27 + 1;
  constexpr double kSmallestStep = 0x1p-900;
  constexpr double kLargestStep = 0x1p900;
  if (j == 0) return 0 <= x;
  if (!(j > -kExactIndexBound && j < kExactIndexBound && step > kSmallestStep &&
        step < kLargestStep)) {
    return std::nullopt;
  }
  const double scaled = kSplitter * step;
  const double high = scaled - (scaled - step);
  const double low = step - high;
  const auto index = static_cast<double>(j);
  return index * low <= x - index * high;
}

// The largest k with round(k * S) <= x, the rule LargestIndexAtMost follows,
// where doubles settle it (plot/SettledByDoubles.hpp): every tick plan of
// ordinary numbers. The bound: x and S are doubles, S positive and finite, and
// the quotient below 2^31 in magnitude, so the double quotient q of x / S lies
// within half an ulp (of q) of the exact Q. The extended products k * S,
// |k| < 2^40, lie within 2^-64 |k * S| of k * S, so m = floor(Q) is the index
// when Q lies more than |m| * 2^-64 above m and |m + 1| * 2^-64 below m + 1.
//
// Where q is no integer, that holds with room to spare: below 2^31 every
// integer is on q's grid, so Q keeps q's floor and stays half an ulp from every
// integer, over 2^-54 |q|; an integer n != 0 next to q has |n| <= 2 |q| for
// |q| >= 1, and for |q| < 1, Q lies over 2^-54 inside ±1 and on q's side of 0.
// Where q is an integer j, Q lies within 2^-53 |j| of it (2^-1075 for j = 0),
// and every index the rounding of the products allows lies in
// (Q - 1 - 2^-24, Q + 2^-24]: j - 1 or j, as the product j * S against x
// decides, as in the stepping.
std::optional<std::int64_t> LargestIndexSettledByDoubles(double x, double step) {
  constexpr double kQuotientLimit = 0x1p31;
  if (!(step > 0 && step < std::numeric_limits<double>::infinity())) return std::nullopt;
  const double q = x / step;
  if (!(std::fabs(q) < kQuotientLimit)) return std::nullopt;  // also false for NaNs
  const auto truncated = static_cast<std::int64_t>(q);
  const double fraction = q - static_cast<double>(truncated);  // exact: q's bits below the units
  if (fraction != 0) return truncated - (fraction < 0 ? 1 : 0);
  const std::int64_t j = truncated;
  if (const auto atMost = ProductAtMostSettledByDoubles(j, step, x)) return *atMost ? j : j - 1;
  return LessOrEqual(Product(static_cast<double>(j), step), x) ? j : j - 1;
}

// The extended quotient x / S truncated toward zero, where doubles settle it
// (plot/SettledByDoubles.hpp). The bound: x narrowed to the double x' lies
// within 2^-53 |x| of x, and the double quotient q of x' / S within 2^-53 |q|
// of x' / S (2^-1075 in the subnormals), x' and S being normal; the extended
// quotient lies within 2^-64 of x / S relatively. Together under
// 2^-51 |q| + 2^-1075 from q; taken twice.
std::optional<std::int32_t> TruncatedQuotientSettledByDoubles(TExtended x, double step) {
  constexpr double kRelativeBound = 0x1p-50;
  constexpr double kAbsoluteBound = 0x1p-1070;
  const auto narrowed = static_cast<double>(x);
  if (!(std::isnormal(narrowed) && std::isnormal(step) && step > 0)) return std::nullopt;
  const double q = narrowed / step;
  const double bound = std::fabs(q) * kRelativeBound + kAbsoluteBound;
  return settled_by_doubles::CommonTruncation(q - bound, q + bound);
}

// Where the walk down from 10^30 can start without changing where it ends: one
// decade above the range's own. A positive finite range lies below 2^(e+1),
// and the step there is at least five times larger (ten times, less the
// rounding of a subnormal step), so the test fails for it and for every larger
// step. Other ranges walk all the way, to the error they raise.
int FirstCandidateExponent(TExtended range) {
  if (!(range > 0) || IsInfinite(range)) return kLargestExponent;
  constexpr double kLog10Of2 = 0.30103;  // off by under 1e-5 of a decade: well inside the margin
  const int decade = static_cast<int>(std::ceil((BinaryExponent(range) + 1) * kLog10Of2)) + 1;
  return std::min(decade, kLargestExponent);
}

// Quotient(range, step) < 1, for a step of 10^n. For a normal range and a
// positive normal step the comparison range < step decides it without the
// division: at or above the step the quotient is at least 1, and below it
// range <= step - ulp(step), so range / step <= 1 - ulp(step) / step, which is
// below 1 - 2^-64 as the significand of step is below 2 (for a power of two
// the range lies in the binade below, and the quotient is at most 1 - 2^-64),
// and rounds to at most 1 - 2^-64. Neither can overflow, so no error is lost.
// Every other operand takes the division, for its result and its errors.
bool BelowOneStep(TExtended range, double step) {
  const TExtended extendedStep = step;
  if (extended_detail::IsNormal(range) && extended_detail::IsNormal(extendedStep) &&
      !extendedStep.SignBit()) {
    return Less(range, extendedStep);
  }
  return Less(Quotient(range, step), 1);
}

// Where the double difference is the extended one, positive and normal, doubles
// settle the decade exactly (plot/SettledByDoubles.hpp): the walk's test is
// range < S for every step it meets (BelowOneStep), so it ends at the largest n
// <= 30 with S(n) <= range, S(n) being PowerOfTen(n). For range in [2^e,
// 2^(e+1)) and g = floor(e * log10 2), that is g or g + 1: S(g) <= 2^e, as 10^g
// <= 2^e and rounding to the nearest double keeps the order against the double
// 2^e; and S(g + 2) >= 2^(e + 1), as 10^(g + 2) > 10 * 2^e. The double product
// e * log10 2 floors exactly: for 0 < |e| <= 1023 it lies over 4e-4 from every
// integer (nearest at e = 485), far outside its rounding. g >= -308, so neither
// step is 0. Every other range, and every error, takes the walk.
std::optional<int> DecadeSettledByDoubles(double From, double To) {
  constexpr double kLog10Of2 = 0.30102999566398120;
  constexpr int kFractionBits = 52;
  constexpr int kBias = 1023;
  const double range = To - From;
  if (!(std::isnormal(range) && range > 0) || !settled_by_doubles::SumIsExact(To, -From, range)) {
    return std::nullopt;
  }
  const int e = static_cast<int>(BitCast<std::uint64_t>(range) >> kFractionBits) - kBias;
  const auto g = static_cast<int>(std::floor(e * kLog10Of2));
  if (g >= kLargestExponent) return kLargestExponent;
  return range < PowerOfTen(g + 1) ? g : g + 1;
}

}  // namespace

double PowerOfTen(int n) {
  static const std::array<double, kPowerCount> powers = MakePowersOfTen();
  if (n < kSmallestExponent) return 0;
  const auto index = static_cast<std::size_t>(n - kSmallestExponent);
  if (n > kLargestExponent) return powers.at(index);  // raises std::out_of_range
  return powers[index];
}

int DecadeExponent(double From, double To) {
  if (const auto n = DecadeSettledByDoubles(From, To)) return *n;
  const TExtended range = Difference(To, From);
  int n = FirstCandidateExponent(range);
  // Ends at the latest at S = 0, where the division raises.
  while (BelowOneStep(range, PowerOfTen(n)))
    --n;
  return n;
}

std::int32_t FirstTickIndex(double From, double Step) {
  // The rule below, taken where doubles settle the index and it fits 32 bits.
  if (!std::isnan(From)) {
    const bool nonNegative = From >= 0;
    if (const auto k = LargestIndexSettledByDoubles(nonNegative ? From : -From, Step)) {
      const std::int64_t d = std::max<std::int64_t>(1, *k);
      if (d <= std::numeric_limits<std::int32_t>::max()) {
        return static_cast<std::int32_t>(nonNegative ? d : -d);
      }
    }
  }
  // The rule for negative From mirrors the one for positive From exactly,
  // because rounding to nearest is symmetric: (d - 1) * S >= From is
  // (1 - d) * S <= -From.
  const bool nonNegative = LessOrEqual(0, From);
  const TExtended magnitude = nonNegative ? From : -TExtended(From);
  const TExtended d = std::max(TExtended{1}, LargestIndexAtMost(magnitude, Step));
  return ToIndex(nonNegative ? d : -d);
}

std::int32_t LastTickIndex(std::int32_t First, double To, double Step) {
  if (const auto k = LargestIndexSettledByDoubles(To, Step)) {
    const std::int64_t d = std::max<std::int64_t>(First, *k);
    if (d <= std::numeric_limits<std::int32_t>::max()) return static_cast<std::int32_t>(d);
  }
  // Below First's tick the answer is First, however far below To lies: the
  // index To alone gives may be outside every range.
  if (Less(To, Product(First, Step))) return First;
  return ToIndex(std::max(TExtended{First}, LargestIndexAtMost(To, Step)));
}

TTickPlan PlanTicks(double From, double To) {
  TTickPlan plan;
  plan.Exponent = DecadeExponent(From, To);
  plan.Step = PowerOfTen(plan.Exponent);
  plan.First = FirstTickIndex(From, plan.Step);
  plan.Last = LastTickIndex(plan.First, To, plan.Step);
  return plan;
}

double TickPosition(std::int32_t index, double Step) {
  // An index below 2^11 in magnitude times a finite double is exact in 64 bits,
  // so narrowing the extended product rounds once, as the double product does,
  // subnormal and infinite results included: the same bits, without the wide
  // product. Other indices round twice, and that can differ.
  if (index > -kExactIndexBound && index < kExactIndexBound && std::isfinite(Step)) {
    return static_cast<double>(index) * Step;
  }
  return static_cast<double>(Product(index, Step));
}

std::int64_t IndexNear(const TTickPlan& plan, TExtended x) {
  if (LessOrEqual(x, TickPosition(plan.First, plan.Step))) return plan.First;
  if (LessOrEqual(TickPosition(plan.Last, plan.Step), x)) return std::int64_t{plan.Last} + 1;
  // Strictly between the two ticks' positions, so the quotient truncates into
  // the plan, or to First - 1 when the first position was rounded down below
  // First * S and x lies in that gap.
  if (const auto index = TruncatedQuotientSettledByDoubles(x, plan.Step)) {
    return std::max<std::int64_t>(plan.First, *index);
  }
  return std::max<std::int64_t>(plan.First, TruncToInt32(Quotient(x, plan.Step)));
}

std::string TickLabel(std::int32_t value) {
  return std::to_string(value);
}

}  // namespace draw2d
