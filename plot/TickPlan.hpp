#pragma once

#include <cstdint>
#include <string>

#include "plot/Extended.hpp"

namespace draw2d {

// Where the ticks of an axis from From to To go: at every multiple d * S of the
// decade step S = 10^n, for d from First to Last. Pure arithmetic: drawing the
// marks and labels is the caller's business.
struct TTickPlan {
  int Exponent = 0;        // n; the legend says "*10" with n raised beside it
  double Step = 0;         // S, the double nearest 10^n
  std::int32_t First = 0;  // index of the first tick, never 0
  std::int32_t Last = 0;   // index of the last tick, >= First
};

// The double nearest 10^n (correctly rounded); 0 where 10^n is below half the
// smallest subnormal double. n <= 30.
double PowerOfTen(int n);

// Largest n <= 30 whose step S leaves (To - From) / S >= 1 in extended
// precision. An empty or reversed range finds none: n falls until S is 0 and
// the division fails, FloatInvalidOperation for To = From and
// FloatDivideByZero for To < From. A NaN bound fails the comparison with
// FloatInvalidOperation.
int DecadeExponent(double From, double To);

// From / S truncated toward zero, but never 0: the largest d >= 1 with d * S <= From
// for From >= 0, the smallest d <= -1 with d * S >= From otherwise, the
// products d * S rounded to extended. IntOverflow when d leaves the 32-bit range.
std::int32_t FirstTickIndex(double From, double Step);

// The last index drawn: the largest d with d * S <= To, but at least First (the
// first tick is drawn without testing it against To). IntOverflow when it
// leaves the 32-bit range.
std::int32_t LastTickIndex(std::int32_t First, double To, double Step);

// All of the above for one axis; raises before anything is drawn.
TTickPlan PlanTicks(double From, double To);

// The world position d * S of tick d, formed in extended and handed on as a double.
double TickPosition(std::int32_t index, double Step);

// Labels are plain decimal integers: a minus sign for negatives, no padding.
std::string TickLabel(std::int32_t value);

}  // namespace draw2d
