#include "plot/TickPlan.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/StandardLibrary.hpp"
#include "draw2d/RunError.hpp"
#include "plot/Extended.hpp"
#include "tests/ExpectedError.hpp"
#include "tests/PlainTickIndices.hpp"
#include "tests/TestNames.hpp"

namespace draw2d {
namespace {

using testing_support::IndexOutcomeOf;
using testing_support::NameOf;
using testing_support::PlainFirstIndex;
using testing_support::PlainLastIndex;
using testing_support::RaisesRunError;
using testing_support::ShortestDecimal;
using testing_support::SteppedFirstIndex;

struct PlanCase {
  double from;
  double to;
  int exponent;
  std::int32_t first;
  std::int32_t last;
};

void PrintTo(const PlanCase& c, std::ostream* out) {
  *out << ShortestDecimal(c.from) << " .. " << ShortestDecimal(c.to);
}

class TickPlanCases : public testing::TestWithParam<PlanCase> {};

TEST_P(TickPlanCases, ChoosesStepAndIndices) {
  const PlanCase& c = GetParam();
  const TTickPlan plan = PlanTicks(c.from, c.to);
  EXPECT_EQ(plan.Exponent, c.exponent);
  EXPECT_EQ(plan.Step, PowerOfTen(c.exponent));
  EXPECT_EQ(plan.First, c.first);
  EXPECT_EQ(plan.Last, c.last);
}

INSTANTIATE_TEST_SUITE_P(Ranges, TickPlanCases,
                         testing::Values(PlanCase{-30, 50, 1, -3, 5}, PlanCase{-20, 60, 1, -2, 6},
                                         PlanCase{0, 80, 1, 1, 8},   // no tick at 0
                                         PlanCase{25, 80, 1, 2, 8},  // first tick below From
                                         PlanCase{-5, 5, 1, -1, 0},  // -1 even though -10 < From
                                         PlanCase{0, 100, 2, 1, 1},  // the range equals 10^2
                                         PlanCase{0, 99, 1, 1, 9}, PlanCase{-100, -40, 1, -10, -4},
                                         PlanCase{0, 2.05e31, 30, 1,
                                                  20},  // the step stops growing at 10^30
                                         PlanCase{1e9, 1e9 + 5, 0, 1000000000, 1000000005},
                                         // Inexact steps: the product d * S, rounded to extended,
                                         // lies above the double bound, so that tick is not drawn.
                                         PlanCase{0, 1e31, 30, 1, 9},       // 10 * 1e30 > 1e31
                                         PlanCase{0.25, 0.5, -1, 2, 4},     // 5 * 0.1 > 0.5
                                         PlanCase{-7, -6.5, -1, -69, -65},  // 70 * 0.1 > 7
                                         PlanCase{0.2, 0.5, -1, 2, 4}),
                         [](const testing::TestParamInfo<PlanCase>& test) {
                           return NameOf(test.param.from) + "_to_" + NameOf(test.param.to);
                         });

TEST(FirstTickIndex, EqualsTheSteppingRuleOnBoundaries) {
  // Froms on, just below and just above products k * S as extended rounds them,
  // for exact and inexact steps and both signs.
  for (const int n : {-3, -1, 0, 1, 23}) {
    const double step = PowerOfTen(n);
    for (const int k : {1, 2, 3, 7, 10, 49, 99, 100, 101, 12345, 999999}) {
      const auto onProduct = static_cast<double>(Product(k, step));
      for (const double base : {onProduct, -onProduct}) {
        for (const double from :
             {base, std::nextafter(base, -INFINITY), std::nextafter(base, INFINITY), base / 2}) {
          EXPECT_EQ(FirstTickIndex(from, step), SteppedFirstIndex(from, step))
              << "From " << from << ", S 1e" << n;
        }
      }
    }
  }
}

TEST(FirstTickIndex, EqualsTheSteppingRuleOnRandomInputs) {
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> fraction(-1, 1);
  std::uniform_int_distribution<int> exponent(-12, 25);
  for (int i = 0; i < 3000; ++i) {
    const int n = exponent(random);
    const double from = fraction(random) * 1e5 * PowerOfTen(n);  // |From| / S up to 1e5
    EXPECT_EQ(FirstTickIndex(from, PowerOfTen(n)), SteppedFirstIndex(from, PowerOfTen(n)))
        << "From " << from << ", S 1e" << n;
  }
}

// FirstTickIndex and LastTickIndex against the plain extended rules at x:
// the same index or the same error.
void ExpectIndicesAsExtended(double x, double step) {
  EXPECT_EQ(IndexOutcomeOf([&] { return FirstTickIndex(x, step); }),
            IndexOutcomeOf([&] { return PlainFirstIndex(x, step); }))
      << "From " << ShortestDecimal(x) << ", S " << ShortestDecimal(step);
  for (const std::int32_t first : {INT32_MIN, -3, 1, 2047, INT32_MAX}) {
    EXPECT_EQ(IndexOutcomeOf([&] { return LastTickIndex(first, x, step); }),
              IndexOutcomeOf([&] { return PlainLastIndex(first, x, step); }))
        << "First " << first << ", To " << ShortestDecimal(x) << ", S " << ShortestDecimal(step);
  }
}

// Where the doubles' decisions change: x on the extended product k * S, on the
// double one, a few ulps either way (quotients just below and above k), and
// halfway; indices about 0, 2^11 (where the products stop being exact), 2^31
// (the 32-bit limit) and 2^40; steps exact and inexact, at the split's limits,
// subnormal, huge, and ones that fail. (A negative step is no step: the
// stepping would never end.)
TEST(TickIndices, EqualTheExtendedRulesAtTheirBoundaries) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> steps{3,           0.7,
                            1 + 0x1p-52, 1.5 + 0x1p-52,
                            0x1p-900,    0x1.0000000000001p-900,
                            0x1p900,     0x1.fffffffffffffp899,
                            5e-324,      1e-310,
                            1.7e308,     0.0,
                            -0.0,        kInf,
                            kNaN};
  for (const int n : {-323, -310, -300, -20, -3, -1, 0, 1, 2, 7, 22, 23, 30})
    steps.push_back(PowerOfTen(n));
  std::vector<double> indices{0, 0.5, -0.5};
  for (const double k : {1.0, 2.0, 3.0, 7.0, 10.0, 99.0, 2047.0, 2048.0, 2049.0, 4095.0, 4097.0,
                         123456.5, 2147483647.0, 2147483648.0, 2147483649.0, 0x1p40}) {
    indices.push_back(k);
    indices.push_back(-k);
  }
  for (const double step : steps) {
    for (const double k : indices) {
      const double extendedProduct = static_cast<double>(Multiply(k, step).Value);
      for (const double centre : {extendedProduct, k * step}) {
        double below = centre;
        double above = centre;
        ExpectIndicesAsExtended(centre, step);
        for (int ulps = 1; ulps <= 4; ++ulps) {
          below = std::nextafter(below, -kInf);
          above = std::nextafter(above, kInf);
          ExpectIndicesAsExtended(below, step);
          ExpectIndicesAsExtended(above, step);
        }
      }
    }
    for (const double x :
         {0.0, -0.0, 5e-324, -5e-324, 1e-300, -1e-300, 1.7e308, -1.7e308, kInf, -kInf, kNaN}) {
      ExpectIndicesAsExtended(x, step);
    }
  }
}

TEST(TickIndices, EqualTheExtendedRulesOnRandomInputs) {
  std::mt19937_64 random(20261219);
  std::uniform_int_distribution<int> exponent(-320, 30);
  std::uniform_real_distribution<double> unit(0, 1);
  std::uniform_int_distribution<int> ulps(-3, 3);
  for (int i = 0; i < 20000; ++i) {
    // Powers of ten, and steps of any significand, so that k * S needs up to
    // 53 bits more than k.
    double step = PowerOfTen(exponent(random));
    if (i % 2 == 1) step *= 1 + unit(random);
    // Indices up to about 2^33, near 2^11 and 2^12 half the time.
    const double k =
        std::floor(i % 4 < 2 ? std::ldexp(unit(random), static_cast<int>(random() % 34))
                             : 2000 + unit(random) * 2200) *
        (random() % 2 == 0 ? 1 : -1);
    double x =
        i % 8 == 0 ? (k + unit(random)) * step : static_cast<double>(Multiply(k, step).Value);
    for (int u = ulps(random); u != 0; u += u < 0 ? 1 : -1)
      x = std::nextafter(x, u < 0 ? -INFINITY : INFINITY);
    ExpectIndicesAsExtended(x, step);
  }
}

TEST(LargestIndexSearch, StepsBackWhenTheQuotientRoundsUpOntoAnIndex) {
  // 1639.9 lies just below 16399 * 0.1 as extended rounds that product, and so
  // close to it that the extended quotient 1639.9 / 0.1 rounds up to 16399:
  // the floor of the quotient is one index too many.
  ASSERT_EQ(Quotient(1639.9, 0.1), 16399);
  ASSERT_TRUE(Less(1639.9, Product(16399, 0.1)));
  EXPECT_EQ(FirstTickIndex(1639.9, 0.1), 16398);
  EXPECT_EQ(FirstTickIndex(-1639.9, 0.1), -16398);
  EXPECT_EQ(LastTickIndex(1, 1639.9, 0.1), 16398);
}

// The last index is First wherever To lies below First's tick, however far
// below: the index To alone would give may be far outside the 32-bit range.
// Only an index that is itself outside it overflows.
TEST(LastTickIndex, IsFirstBelowTheFirstTickAndOverflowsOnlyOutsideTheRange) {
  struct TCase {
    std::int32_t First;
    double To;
    double Step;
    std::optional<std::int32_t> Last;  // nothing: IntOverflow
  };
  const std::vector<TCase> cases = {
      {5, -1e30, 1, 5},
      {-3, -0x1p40, 1, -3},
      {1, -1e300, 1e-10, 1},
      {std::numeric_limits<std::int32_t>::max(), -1e20, 1,
       std::numeric_limits<std::int32_t>::max()},
      {1, 0x1p31, 1, std::nullopt},
      {1, 1e30, 1, std::nullopt},
      {-4, 2147483647, 1, 2147483647},
  };
  for (const TCase& c : cases) {
    if (c.Last) {
      EXPECT_EQ(LastTickIndex(c.First, c.To, c.Step), *c.Last) << c.First << ", " << c.To;
    } else {
      EXPECT_TRUE(
          RaisesRunError(TRunErrorKind::IntOverflow, [&] { LastTickIndex(c.First, c.To, c.Step); }))
          << c.First << ", " << c.To;
    }
  }
}

// The step as the walk from 10^30 finds it, one exponent at a time.
int WalkedExponent(double from, double to) {
  const TExtended range = Difference(to, from);
  int n = 30;
  while (Divide(range, PowerOfTen(n)).Value < 1)  // unchecked: a zero step ends the walk
    --n;
  return n;
}

TEST(DecadeExponent, EqualsTheWalkFromTheLargestStep) {
  std::vector<double> ranges{5e-324, 1e-323, 2e-323, 1e-310, 0.1,  1,    9.999999999999998,
                             10,     99,     100,    1e22,   1e23, 1e29, 1e30,
                             1e31,   1e300,  1.7e308};
  for (int n = -320; n <= 35; ++n) {
    const double power = std::strtod(("1e" + std::to_string(n)).c_str(), nullptr);
    for (const double r : {power, std::nextafter(power, 0.0), std::nextafter(power, INFINITY)}) {
      ranges.push_back(r);
    }
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-320, 308);
  for (int i = 0; i < 2000; ++i)
    ranges.push_back(std::pow(10.0, exponent(random)));
  for (const double range : ranges) {
    for (const double from : {0.0, -range / 3, 12345.0}) {
      const double to = from + range;
      if (!(to > from)) continue;  // the sum rounded back onto From
      const int walked = WalkedExponent(from, to);
      if (PowerOfTen(walked) == 0) {  // the walk reached a zero step: an error, both ways
        EXPECT_THROW(DecadeExponent(from, to), TRunError) << from << " .. " << to;
      } else {
        EXPECT_EQ(DecadeExponent(from, to), walked) << from << " .. " << to;
      }
    }
  }
}

// Ranges one extended ulp below, at and above each step, and nearer still:
// To - From keeps bits that no double range has, where the walk's quotient
// lies closest to 1.
TEST(DecadeExponent, EqualsTheWalkForRangesWithinAnUlpOfAStep) {
  for (int n = -300; n <= 30; ++n) {  // where a quarter of that ulp is still a double
    const double power = PowerOfTen(n);
    const double ulp = std::ldexp(1.0, std::ilogb(power) - 63);  // of extended values at 10^n
    ASSERT_TRUE(Less(Difference(power, ulp), power)) << n;
    ASSERT_TRUE(Less(power, Difference(power, -ulp))) << n;
    for (const double from : {ulp, 0.75 * ulp, 0.5 * ulp, 0.0, -0.5 * ulp, -ulp, 2 * ulp}) {
      EXPECT_EQ(DecadeExponent(from, power), WalkedExponent(from, power))
          << "1e" << n << " - " << from;
      EXPECT_EQ(DecadeExponent(-power, -from), WalkedExponent(-power, -from))
          << "1e" << n << " - " << from;
    }
  }
}

// Both ends of every binade, where the decade is read off the exponent, and
// ranges the doubles hold only inexactly, which the walk decides.
TEST(DecadeExponent, EqualsTheWalkAtEveryBinadesEnds) {
  for (int e = -1074; e <= 1023; ++e) {
    const double bottom = std::ldexp(1.0, e);
    const double top = e == 1023 ? std::numeric_limits<double>::max()
                                 : std::nextafter(std::ldexp(1.0, e + 1), 0.0);
    for (const double range : {bottom, top}) {
      for (const double from : {0.0, -range, 0.1, -range / 3}) {
        const double to = from + range;
        if (!(to > from) || std::isinf(to)) continue;
        const int walked = WalkedExponent(from, to);
        if (PowerOfTen(walked) == 0) {
          EXPECT_THROW(DecadeExponent(from, to), TRunError) << from << " .. " << to;
        } else {
          EXPECT_EQ(DecadeExponent(from, to), walked) << from << " .. " << to;
        }
      }
    }
  }
}

TEST(PowerOfTen, IsTheNearestDouble) {
  EXPECT_EQ(PowerOfTen(30), 1e30);
  EXPECT_EQ(PowerOfTen(23), 1e23);
  EXPECT_EQ(PowerOfTen(0), 1.0);
  EXPECT_EQ(PowerOfTen(-1), 0.1);
  EXPECT_EQ(PowerOfTen(-308), 1e-308);
  EXPECT_EQ(PowerOfTen(-323), 1e-323);  // subnormal, twice the smallest double
  EXPECT_EQ(PowerOfTen(-324), 0.0);
  EXPECT_EQ(PowerOfTen(-400), 0.0);
}

TEST(PowerOfTen, KeepsTheValuesTheCRuntimeParsedForEveryExponent) {
  // The C library's strtod (glibc's; musl's in the page), correctly rounded, as the reference.
  for (int n = -330; n <= 30; ++n) {
    const double parsed = std::strtod(("1e" + std::to_string(n)).c_str(), nullptr);
    EXPECT_EQ(BitCast<std::uint64_t>(PowerOfTen(n)), BitCast<std::uint64_t>(parsed)) << "1e" << n;
  }
}

TEST(PlanTicks, EmptyReversedAndUnboundedRangesFail) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr auto kInvalid = TRunErrorKind::FloatInvalidOperation;
  constexpr auto kZeroDivide = TRunErrorKind::FloatDivideByZero;
  constexpr auto kIntOverflow = TRunErrorKind::IntOverflow;
  struct Case {
    double from;
    double to;
    TRunErrorKind error;
  };
  for (const Case c : {
           Case{5, 5, kInvalid},
           Case{0, 0, kInvalid},
           Case{5, 4, kZeroDivide},
           Case{0, -kInf, kZeroDivide},
           Case{kNaN, 1, kInvalid},
           Case{0, kNaN, kInvalid},
           // Indices that leave the 32-bit range.
           Case{0, 1e40, kIntOverflow},
           Case{0, kInf, kIntOverflow},
           Case{-kInf, 0, kIntOverflow},
           Case{3e9, 3e9 + 5, kIntOverflow},
           Case{-1e300, -1e300 + 1e290, kIntOverflow},
       }) {
    EXPECT_TRUE(RaisesRunError(c.error, [&] { PlanTicks(c.from, c.to); }))
        << c.from << " .. " << c.to;
  }
}

TEST(PlanTicks, IndicesAtThe32BitLimitsAreKept) {
  const TTickPlan top = PlanTicks(2147483646.5, 2147483647.5);
  EXPECT_EQ(top.First, 2147483646);
  EXPECT_EQ(top.Last, 2147483647);
  const TTickPlan bottom = PlanTicks(-2147483648.0, -2147483647.0);
  EXPECT_EQ(bottom.First, -2147483647 - 1);
  EXPECT_EQ(bottom.Last, -2147483647);
  EXPECT_TRUE(
      RaisesRunError(TRunErrorKind::IntOverflow, [] { PlanTicks(-2147483649.0, -2147483648.0); }));
  EXPECT_TRUE(
      RaisesRunError(TRunErrorKind::IntOverflow, [] { PlanTicks(2147483647.0, 2147483648.0); }));
}

TEST(EndOfPrefix, FindsTheEndFromAnyGuess) {
  constexpr std::int64_t kBegin = -5;
  constexpr std::int64_t kEnd = 12;
  std::vector<std::int64_t> guesses{INT64_MIN, INT64_MAX};
  for (std::int64_t g = kBegin - 3; g <= kEnd + 3; ++g)
    guesses.push_back(g);
  for (std::int64_t prefixEnd = kBegin; prefixEnd <= kEnd; ++prefixEnd) {
    for (const std::int64_t guess : guesses) {
      const auto holds = [&](std::int64_t d) {
        EXPECT_TRUE(kBegin <= d && d < kEnd) << "tested " << d;
        return d < prefixEnd;
      };
      EXPECT_EQ(EndOfPrefix(kBegin, kEnd, guess, holds), prefixEnd) << "guess " << guess;
    }
  }
}

TEST(IndicesWithPixelIn, FindsTheRunALinearScanFindsWhateverTheGuess) {
  // Monotone pixel maps, rising, falling, flat and in steps, over plans that
  // hold the run at their start, middle and end, all of it or none of it;
  // guesses at, before, after and far outside it.
  struct Map {
    const char* name;
    std::int64_t (*pixel)(std::int32_t);
  };
  const Map maps[] = {
      {"rising", [](std::int32_t d) { return std::int64_t{3} * d - 5; }},
      {"falling", [](std::int32_t d) { return 7 - 2 * std::int64_t{d}; }},
      {"flat", [](std::int32_t) { return std::int64_t{4}; }},
      {"steps", [](std::int32_t d) { return std::int64_t{d} / 4; }},
  };
  struct Guess {
    const char* name;
    std::int64_t (*index)(std::int64_t pixel);
  };
  const Guess guesses[] = {
      {"the rising map's inverse", [](std::int64_t p) { return (p + 5) / 3; }},
      {"the pixel", [](std::int64_t p) { return p; }},
      {"far below", [](std::int64_t) { return std::int64_t{INT64_MIN}; }},
      {"far above", [](std::int64_t) { return std::int64_t{INT64_MAX}; }},
      {"zero", [](std::int64_t) { return std::int64_t{0}; }},
  };
  for (const Map& map : maps) {
    for (const auto& [first, last] : {std::pair{-9, 9}, std::pair{1, 1}, std::pair{-20, -3}}) {
      const TTickPlan plan{.Exponent = 0, .Step = 1, .First = first, .Last = last};
      for (std::int64_t lo = -30; lo <= 30; lo += 3) {
        for (const std::int64_t hi : {lo - 1, lo, lo + 2, lo + 25}) {
          std::vector<std::int64_t> scanned;
          for (std::int32_t d = first; d <= last; ++d) {
            if (lo <= map.pixel(d) && map.pixel(d) <= hi) scanned.push_back(d);
          }
          for (const Guess& guess : guesses) {
            const TIndexRun run = IndicesWithPixelIn(plan, lo, hi, map.pixel, guess.index);
            std::vector<std::int64_t> found;
            for (std::int64_t d = run.Begin; d < run.End; ++d)
              found.push_back(d);
            EXPECT_EQ(found, scanned) << map.name << ", " << first << ".." << last << ", pixels "
                                      << lo << ".." << hi << ", guess " << guess.name;
          }
        }
      }
    }
  }
}

TEST(IndicesWithPixelIn, SearchesTheWhole32BitRange) {
  const TTickPlan plan{.Exponent = 30, .Step = 1e30, .First = INT32_MIN, .Last = INT32_MAX};
  const auto pixel = [](std::int32_t d) { return std::int64_t{d} * 25 + 98; };
  for (const std::int64_t guess :
       {std::int64_t{INT32_MIN}, std::int64_t{0}, std::int64_t{5}, std::int64_t{INT32_MAX} + 1}) {
    const auto near = [&](std::int64_t) { return guess; };
    const TIndexRun run = IndicesWithPixelIn(plan, 0, 269, pixel, near);
    EXPECT_EQ(run.Begin, -3) << guess;  // pixel 23
    EXPECT_EQ(run.End, 7) << guess;     // pixel 273, past 269
    const TIndexRun all = IndicesWithPixelIn(plan, INT64_MIN, INT64_MAX, pixel, near);
    EXPECT_EQ(all.Begin, INT32_MIN) << guess;
    EXPECT_EQ(all.End, std::int64_t{INT32_MAX} + 1) << guess;
  }
}

TEST(IndexNear, IsTheTickNearestXWithinThePlan) {
  const TTickPlan plan{.Exponent = -1, .Step = 0.1, .First = -5, .Last = 20};
  struct Case {
    double x;
    std::int64_t index;
  };
  for (const Case c : {Case{0.3, 3}, Case{0.35, 3}, Case{-0.35, -3}, Case{1.999, 19},
                       Case{-0.5, -5}, Case{-7, -5}, Case{2.0, 21}, Case{1e300, 21}}) {
    EXPECT_LE(std::abs(IndexNear(plan, c.x) - c.index), 1) << c.x;
  }
  EXPECT_EQ(IndexNear(plan, -1e300), -5);
  EXPECT_EQ(IndexNear(plan, 1e300), 21);
  // Just past a first tick whose position was rounded down, so below 5 * S:
  // the quotient truncates to 4, before the plan.
  const TTickPlan fromFive{.Exponent = -1, .Step = 0.1, .First = 5, .Last = 20};
  EXPECT_EQ(IndexNear(fromFive, Sum(TickPosition(5, 0.1), 1e-18)), 5);
}

// IndexNear as the plain extended quotient gives it, between the ticks'
// positions narrowed to doubles.
std::int64_t PlainIndexNear(const TTickPlan& plan, TExtended x) {
  const auto position = [&](std::int32_t d) { return static_cast<double>(Product(d, plan.Step)); };
  if (LessOrEqual(x, position(plan.First))) return plan.First;
  if (LessOrEqual(position(plan.Last), x)) return std::int64_t{plan.Last} + 1;
  return std::max<std::int64_t>(plan.First, TruncToInt32(Quotient(x, plan.Step)));
}

// x a few extended ulps from k * S, where the quotient truncates one way or
// the other, for plans over both signs, short and long, exact and inexact steps.
TEST(IndexNear, EqualsThePlainQuotientAroundEveryIndex) {
  const auto nudged = [](TExtended x, int ulps) {
    std::uint64_t significand = x.Significand();
    significand += static_cast<std::uint64_t>(static_cast<std::int64_t>(ulps));
    return (significand & ExtendedFormat::kLeadingBit) != 0
               ? TExtended::FromBits(significand, x.SignAndExponent())
               : x;
  };
  for (const int n : {-320, -300, -12, -1, 0, 1, 7, 30}) {
    const double step = PowerOfTen(n);
    for (const auto& [first, last] :
         {std::pair{-2100, 2100}, std::pair{1, 9}, std::pair{-2147483647 - 1, 2147483647},
          std::pair{123456, 999999}}) {
      const TTickPlan plan{.Exponent = n, .Step = step, .First = first, .Last = last};
      for (const std::int64_t k :
           {std::int64_t{first} - 1, std::int64_t{first}, std::int64_t{first} + 1, std::int64_t{-1},
            std::int64_t{0}, std::int64_t{1}, std::int64_t{2047}, std::int64_t{2048},
            std::int64_t{last} - 1, std::int64_t{last}}) {
        const TExtended product = Product(TExtended(static_cast<double>(k)), step);
        for (const TExtended centre : {product, Sum(product, TExtended(0.5 * step))}) {
          for (int ulps = -3; ulps <= 3; ++ulps) {
            const TExtended x = nudged(centre, ulps);
            EXPECT_EQ(IndexNear(plan, x), PlainIndexNear(plan, x))
                << k << " * 1e" << n << ", " << ulps << " ulps, plan " << first << ".." << last;
          }
        }
      }
    }
  }
  const TTickPlan plan{.Exponent = 0, .Step = 1, .First = -5, .Last = 5};
  EXPECT_TRUE(RaisesRunError(TRunErrorKind::FloatInvalidOperation,
                             [&] { IndexNear(plan, std::numeric_limits<double>::quiet_NaN()); }));
  EXPECT_EQ(IndexNear(plan, std::numeric_limits<double>::infinity()), 6);
  EXPECT_EQ(IndexNear(plan, TExtended::FromBits(1, 0)), 0);  // the smallest subnormal
}

TEST(IndexNear, EqualsThePlainQuotientOnRandomInputs) {
  std::mt19937_64 random(1912);
  std::uniform_int_distribution<int> exponent(-300, 30);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 20000; ++i) {
    const int n = exponent(random);
    const double step = PowerOfTen(n);
    const TTickPlan plan{.Exponent = n, .Step = step, .First = -2147483647 - 1, .Last = 2147483647};
    // Quotients up to 2^33 in magnitude, and some a tiny step from an integer.
    const double k = std::ldexp(unit(random), static_cast<int>(random() % 34));
    TExtended x = Product(TExtended(i % 2 == 0 ? k : std::round(k)), step);
    if (i % 2 == 1) x = Sum(x, TExtended(unit(random) * 0x1p-60 * step));
    EXPECT_EQ(IndexNear(plan, x), PlainIndexNear(plan, x)) << k << " * 1e" << n;
  }
}

// Every index near zero and around 2^11 and 2^12, with every step: the
// extended product narrowed to double, rounded twice where it must be.
TEST(TickPosition, IsTheExtendedProductNarrowed) {
  // 3825 * 10^-12 rounded straight to double differs from the narrowed extended product.
  ASSERT_NE(3825 * PowerOfTen(-12), static_cast<double>(Product(3825, PowerOfTen(-12))));
  std::vector<std::int32_t> indices{std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max(), 3825, -3825};
  for (std::int32_t i = -2100; i <= 2100; ++i)
    indices.push_back(i);
  for (std::int32_t i = 4000; i <= 4200; ++i)
    indices.push_back(i);
  for (int n = -325; n <= 30; ++n) {
    for (const std::int32_t index : indices) {
      const double step = PowerOfTen(n);
      EXPECT_EQ(BitCast<std::uint64_t>(TickPosition(index, step)),
                BitCast<std::uint64_t>(static_cast<double>(Product(index, step))))
          << index << " * 1e" << n;
    }
  }
}

TEST(TickLabels, ArePlainIntegers) {
  EXPECT_EQ(TickLabel(-3), "-3");
  EXPECT_EQ(TickLabel(0), "0");
  EXPECT_EQ(TickLabel(30), "30");
  EXPECT_EQ(TickPosition(-3, 10), -30.0);
  // 3 * 0.1 rounded to extended lies halfway between two doubles; the even one
  // is the double above the one nearest 0.3.
  EXPECT_EQ(TickPosition(3, 0.1), 0x1.3333333333334p-2);
}

}  // namespace
}  // namespace draw2d
