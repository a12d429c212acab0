#pragma once

#include <algorithm>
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

// Consecutive tick indices, Begin up to but not including End; empty when End <=
// Begin. 64 bits wide, so that a run can end just past the largest index.
struct TIndexRun {
  std::int64_t Begin = 0;
  std::int64_t End = 0;
};

// The first index in begin..end at which holds, true for a prefix of the
// indices, is false; end if it never is. The search gallops out from guess and
// then bisects: exact for any guess, a handful of tests for a close one.
template <typename Test>
std::int64_t EndOfPrefix(std::int64_t begin, std::int64_t end, std::int64_t guess, Test holds) {
  guess = std::clamp(guess, begin, end);
  std::int64_t low = begin;  // every index before low holds
  std::int64_t high = end;   // no index from high on holds
  if (guess < end && holds(guess)) {
    low = guess + 1;
    for (std::int64_t step = 1; guess + step < high; step *= 2) {
      if (!holds(guess + step)) {
        high = guess + step;
        break;
      }
      low = guess + step + 1;
    }
  } else {
    high = guess;
    for (std::int64_t step = 1; guess - step >= low; step *= 2) {
      if (holds(guess - step)) {
        low = guess - step + 1;
        break;
      }
      high = guess - step;
    }
  }
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (holds(middle)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

// The indices d of First..Last with lo <= pixelOf(d) <= hi, for a pixelOf
// monotone in d, rising or falling: one run. indexAtPixel(p) guesses the index
// whose pixel is p; any guess gives the exact run, a close one a quick search.
template <typename PixelOf, typename IndexAtPixel>
TIndexRun IndicesWithPixelIn(const TTickPlan& plan, std::int64_t lo, std::int64_t hi,
                             PixelOf pixelOf, IndexAtPixel indexAtPixel) {
  const auto pixel = [&](std::int64_t d) { return pixelOf(static_cast<std::int32_t>(d)); };
  const auto within = [&](std::int64_t p) { return lo <= p && p <= hi; };
  const std::int64_t end = std::int64_t{plan.Last} + 1;
  const std::int64_t firstPixel = pixel(plan.First);
  const std::int64_t lastPixel = pixel(plan.Last);
  if (firstPixel == lastPixel) return {plan.First, within(firstPixel) ? end : plan.First};
  // Both tests hold for a prefix of the indices; the run lies between the two
  // ends. A run that reaches an end of the plan needs no search for that end.
  const bool rising = firstPixel < lastPixel;
  const auto beforeRun = [&](std::int64_t d) { return rising ? pixel(d) < lo : pixel(d) > hi; };
  const auto notPastRun = [&](std::int64_t d) { return rising ? pixel(d) <= hi : pixel(d) >= lo; };
  return {
      within(firstPixel) ? plan.First
                         : EndOfPrefix(plan.First, end, indexAtPixel(rising ? lo : hi), beforeRun),
      within(lastPixel) ? end
                        : EndOfPrefix(plan.First, end, indexAtPixel(rising ? hi : lo), notPastRun)};
}

// x / S truncated toward zero, kept within First..Last + 1: the index of the
// tick at or next to world x, as a guess for searching.
std::int64_t IndexNear(const TTickPlan& plan, TExtended x);

// Labels are plain decimal integers: a minus sign for negatives, no padding.
std::string TickLabel(std::int32_t value);

}  // namespace draw2d
