// The plotting layer's public operations under inputs no scene would pass: each
// gives its defined error or a defined result, and never anything else.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "draw2d/RunError.hpp"
#include "plot/TickPlan.hpp"
#include "plot/WorldMapping.hpp"
#include "tests/DrawingFixture.hpp"
#include "tests/ExpectedError.hpp"
#include "tests/PixelArt.hpp"

namespace draw2d {
namespace {

using testing_support::RaisesRunError;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSubnormal = std::numeric_limits<double>::denorm_min();

constexpr auto kOverflow = TRunErrorKind::FloatOverflow;
constexpr auto kZeroDivide = TRunErrorKind::FloatDivideByZero;
constexpr auto kInvalid = TRunErrorKind::FloatInvalidOperation;
constexpr auto kIntOverflow = TRunErrorKind::IntOverflow;

// The column of x after fitting xMin..xMax onto `width` pixels.
std::int32_t Column(int width, double xMin, double xMax, double x) {
  // The vertical fit is fixed at 0..1 on 100 pixels, so an error can be put down to the horizontal
  // arguments. FitScale has to run before MapX, which reads the scale it fills in.
  TScaleState scale;
  FitScale(scale, width, 100, xMin, xMax, 0, 1);
  return MapX(scale, x);
}

// The call is stored rather than made, so that it throws inside RaisesRunError and not while the
// table is being built.
struct FailingCase {
  const char* name;
  std::function<void()> call;
  TRunErrorKind expected;
};

TEST(HostileInputs, FailWithTheirDefinedErrors) {
  // Which error comes out depends on the operands: 270 pixels over an empty window is 270 / 0, a
  // division by zero, but 0 pixels over an empty window is 0 / 0, an invalid operation.
  const FailingCase cases[] = {
      {"NaN window edge", [] { Column(270, kNaN, 70, 0); }, kOverflow},
      {"subnormal-wide window", [] { Column(270, 0, kSubnormal, 0); }, kOverflow},
      {"empty window", [] { Column(270, 1e308, 1e308, 0); }, kZeroDivide},
      {"empty window, empty image", [] { Column(0, 3, 3, 0); }, kInvalid},
      {"window of infinite width", [] { Column(270, -kInf, kInf, 0); }, kInvalid},  // X0 = 0 * inf
      {"NaN point", [] { Column(270, -40, 70, kNaN); }, kInvalid},
      {"infinite point", [] { Column(270, -40, 70, -kInf); }, kInvalid},
      {"point far outside", [] { Column(100000, -40, 70, 1e308); }, kInvalid},
      {"infinite point on a zero scale", [] { Column(0, -40, 70, kInf); }, kInvalid},
      {"storing 1e308", [] { ToReal6(1e308); }, kOverflow},
      {"storing -infinity", [] { ToReal6(-kInf); }, kOverflow},
      {"ticks over NaN", [] { PlanTicks(kNaN, kNaN); }, kInvalid},
      {"ticks over nothing", [] { PlanTicks(0, 0); }, kInvalid},
      {"ticks reversed", [] { PlanTicks(1e308, -1e308); }, kZeroDivide},
      {"ticks over a subnormal range", [] { PlanTicks(0, kSubnormal); }, kZeroDivide},
      {"ticks over the whole double range", [] { PlanTicks(-1e308, 1e308); }, kIntOverflow},
      {"ticks to infinity", [] { PlanTicks(-5, kInf); }, kIntOverflow},
  };
  for (const FailingCase& c : cases) {
    EXPECT_TRUE(RaisesRunError(c.expected, c.call)) << c.name;
  }
}

// Results of different types are brought to one 32-bit integer, so that columns, exponents, tick
// indices and a stored byte can share a table.
struct ResultCase {
  const char* name;
  std::function<std::int32_t()> call;
  std::int32_t expected;
};

TEST(HostileInputs, OrGiveDefinedResults) {
  // The ordinary columns follow from scale times distance to the left edge, cut to a whole number.
  // At 270 pixels over -40..70 the point 0 lies at 40 * 270 / 110 = 98.18, so 98. With 1 pixel, 69
  // lies at 109 / 110, so 0. Reversed, 110 pixels over 70..-40 give a scale of -1, and -40 lies at
  // -1 * (-40 - 70) = 110.
  const ResultCase cases[] = {
      // A scale below the six-byte range is stored as 0: everything maps to 0.
      {"window of width 2e308", [] { return Column(270, -1e308, 1e308, 5); }, 0},
      {"window of infinite width, point 0", [] { return Column(270, 0, kInf, 0); }, 0},
      {"image 0 wide", [] { return Column(0, -40, 70, 50); }, 0},
      {"image 1 wide", [] { return Column(1, -40, 70, 69); }, 0},
      {"image 100000 wide", [] { return Column(100000, -40, 70, 70); }, 99999},
      {"reversed window", [] { return Column(110, 70, -40, -40); }, 110},  // KX = -1 exactly
      {"subnormal point", [] { return Column(270, -40, 70, kSubnormal); }, 98},
      {"ticks over a subnormal-sized step", [] { return PlanTicks(0, 2e-323).Exponent; }, -323},
      {"ticks over 1e35", [] { return PlanTicks(0, 1e35).Exponent; }, 30},
      {"ticks far from zero", [] { return PlanTicks(1e9, 1e9 + 5).First; }, 1000000000},
      {"storing a subnormal",
       [] { return static_cast<std::int32_t>(ToReal6(kSubnormal).Bytes[0]); }, 0},
  };
  for (const ResultCase& c : cases) {
    // An unexpected run error becomes a failure carrying the case's name, and the loop goes on.
    // Uncaught, it would end the test and hide the cases after it.
    try {
      EXPECT_EQ(c.call(), c.expected) << c.name;
    } catch (const TRunError& error) {
      ADD_FAILURE() << c.name << ": " << error.what();
    }
  }
}

using HostileDrawing = testing_support::DrawingFixture;

TEST_F(HostileDrawing, FailingCallsDrawNothing) {
  // Ticks off the 32-bit columns, a NaN axis position, a NaN end, a far end.
  EXPECT_TRUE(RaisesRunError(kInvalid, [&] { form.TicksX(clRed, 1e9, 1e9 + 5, 0); }));
  EXPECT_TRUE(RaisesRunError(kInvalid, [&] { form.TicksY(clRed, -20, 60, kNaN); }));
  // A NaN end raises overflow, as the NaN window edge does in the table above, whereas a NaN axis
  // position raises an invalid operation.
  EXPECT_TRUE(RaisesRunError(kOverflow, [&] { form.AxisX(clRed, kNaN, 0, 0); }));
  // The far end is expected to fail as an invalid operation, not as an overflow like the storing
  // of 1e308.
  EXPECT_TRUE(RaisesRunError(
      kInvalid, [&] { form.DrawSegment(RealPoint(0, 0), RealPoint(1e38, 0), clRed); }));
  // One count after all four calls is enough: 270 * 275 is the whole surface, so a single pixel
  // left by a call that failed halfway would lower it.
  EXPECT_EQ(testing_support::CountPixels(Surface(), Surface().Bounds(), clWhite), 270 * 275);
}

}  // namespace
}  // namespace draw2d
