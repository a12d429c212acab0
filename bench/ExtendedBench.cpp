// The software extended arithmetic against the x87's own, operation by
// operation, and the world mapping both ways: how much the exactness on every
// processor costs where the hardware could do it.
#include <benchmark/benchmark.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>

#include "bench/MapPoints.hpp"
#include "plot/Extended.hpp"
#include "plot/WorldMapping.hpp"
#include "tests/ExtendedHardware.hpp"

static_assert(LDBL_MANT_DIG == 64, "the hardware rows need the x87 extended format");

namespace {

using draw2d::TExtended;
using draw2d::testing_support::ToHardware;

constexpr std::size_t kPairs = 1024;

// Ordinary operands, as the plotting layer meets them: doubles of mixed
// magnitude and sign, no zeros, infinities or NaNs.
std::array<double, 2 * kPairs> MakeOperands() {
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> mantissa(1, 2);
  std::uniform_int_distribution<int> exponent(-20, 20);
  std::array<double, 2 * kPairs> operands{};
  for (double& operand : operands)
    operand = std::ldexp(mantissa(random), exponent(random)) * ((random() & 1) != 0 ? -1 : 1);
  return operands;
}

const std::array<double, 2 * kPairs> kOperands = MakeOperands();

// The operation over the operand pairs in turn, with the operands held as
// `Number`: the software type or the hardware's long double.
template <typename Number, typename Operation>
void OverPairs(benchmark::State& state, Operation operation) {
  std::array<Number, 2 * kPairs> operands{};
  for (std::size_t i = 0; i < operands.size(); ++i)
    operands[i] = kOperands[i];
  std::size_t next = 0;
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(operation(operands[next], operands[next + 1]));
    next = (next + 2) % operands.size();
  }
}

template <typename Operation>
void Software(benchmark::State& state, Operation operation) {
  OverPairs<TExtended>(state, operation);
}

template <typename Operation>
void Hardware(benchmark::State& state, Operation operation) {
  OverPairs<long double>(state, operation);
}

void SoftwareAdd(benchmark::State& state) {
  Software(state, [](TExtended a, TExtended b) { return draw2d::Sum(a, b); });
}
void SoftwareMultiply(benchmark::State& state) {
  Software(state, [](TExtended a, TExtended b) { return draw2d::Product(a, b); });
}
void SoftwareDivide(benchmark::State& state) {
  Software(state, [](TExtended a, TExtended b) { return draw2d::Quotient(a, b); });
}
void SoftwareLess(benchmark::State& state) {
  Software(state, [](TExtended a, TExtended b) { return draw2d::Less(a, b); });
}

// The hardware rows check their conditions as the helpers did on the hardware:
// a result that is not finite from finite operands raised.
long double Checked(long double result) {
  if (!std::isfinite(result)) throw std::overflow_error("not finite");
  return result;
}

void HardwareAdd(benchmark::State& state) {
  Hardware(state, [](long double a, long double b) { return Checked(a + b); });
}
void HardwareMultiply(benchmark::State& state) {
  Hardware(state, [](long double a, long double b) { return Checked(a * b); });
}
void HardwareDivide(benchmark::State& state) {
  Hardware(state, [](long double a, long double b) { return Checked(a / b); });
}
void HardwareLess(benchmark::State& state) {
  Hardware(state, [](long double a, long double b) {
    if (std::isnan(a) || std::isnan(b)) throw std::domain_error("NaN");
    return a < b;
  });
}

// MapX as it was computed on the hardware: X0 + KX * x, truncated.
std::int32_t HardwareMapX(const draw2d::TScaleState& scale, double x) {
  const long double sum =
      Checked(ToHardware(ToExtended(scale.X0)) + Checked(ToHardware(ToExtended(scale.KX)) * x));
  const long double truncated = std::trunc(sum);
  if (!(truncated >= std::numeric_limits<std::int32_t>::min() &&
        truncated <= std::numeric_limits<std::int32_t>::max())) {
    throw std::domain_error("outside");
  }
  return static_cast<std::int32_t>(truncated);
}

// MapY the same way: Y0 - KY * y.
std::int32_t HardwareMapY(const draw2d::TScaleState& scale, double y) {
  const long double difference =
      Checked(ToHardware(ToExtended(scale.Y0)) - Checked(ToHardware(ToExtended(scale.KY)) * y));
  const long double truncated = std::trunc(difference);
  if (!(truncated >= std::numeric_limits<std::int32_t>::min() &&
        truncated <= std::numeric_limits<std::int32_t>::max())) {
    throw std::domain_error("outside");
  }
  return static_cast<std::int32_t>(truncated);
}

BENCHMARK(SoftwareAdd);
BENCHMARK(HardwareAdd);
BENCHMARK(SoftwareMultiply);
BENCHMARK(HardwareMultiply);
BENCHMARK(SoftwareDivide);
BENCHMARK(HardwareDivide);
BENCHMARK(SoftwareLess);
BENCHMARK(HardwareLess);
BENCHMARK(MapPoints<draw2d::MapX>)->Name("SoftwareMapX");
BENCHMARK(MapPoints<HardwareMapX>)->Name("HardwareMapX");
BENCHMARK(MapPoints<draw2d::MapY>)->Name("SoftwareMapY");
BENCHMARK(MapPoints<HardwareMapY>)->Name("HardwareMapY");

}  // namespace

BENCHMARK_MAIN();
