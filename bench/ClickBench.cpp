// In-process figures: a click against the floor of touching every pixel once,
// and ticks far from zero against ticks near it.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "app/Taviro_U.hpp"
#include "bench/MapPoints.hpp"
#include "draw2d/RunError.hpp"
#include "plot/TickPlan.hpp"
#include "plot/WorldMapping.hpp"

// Counts heap allocations, so a benchmark can report how many a click makes.
// g++ sees malloc in the replaced operator new and free in operator delete but
// not that they pair up; the replacement is the standard way to count.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t /*size*/) noexcept {
  std::free(p);
}

namespace {

using draw2d::TDraw2D;

// Draws once first (glyphs rendered and cached, as after the first click),
// then measures each further drawing.
template <typename Draw>
void MeasureRepeated(benchmark::State& state, Draw draw) {
  draw();
  while (state.KeepRunning()) {
    draw();
    benchmark::ClobberMemory();
  }
}

void MemsetFloor(benchmark::State& state) {
  const auto pixels = static_cast<std::size_t>(state.range(0) * state.range(1));
  std::vector<std::uint32_t> surface(pixels);
  while (state.KeepRunning()) {
    std::memset(surface.data(), 0xFF, pixels * sizeof(std::uint32_t));
    benchmark::ClobberMemory();
  }
}

// One window for each size, kept for the run: the wipe and the click then
// work on the same memory, whose pages the system may have backed
// differently for each new allocation of a large surface.
TDraw2D& FormOfSize(const benchmark::State& state) {
  static std::map<std::pair<std::int64_t, std::int64_t>, std::unique_ptr<TDraw2D>> forms;
  auto& form = forms[{state.range(0), state.range(1)}];
  if (!form) {
    form = std::make_unique<TDraw2D>(static_cast<int>(state.range(0)),
                                     static_cast<int>(state.range(1)));
  }
  return *form;
}

// The click's own wipe alone: the surface filled with the background as a
// click fills it, to show beside the memset floor how much of the click it is.
void Wipe(benchmark::State& state) {
  TDraw2D& form = FormOfSize(state);
  draw2d::TCanvas& canvas = form.Image1->Canvas();
  canvas.Brush.Color = draw2d::clWhite;
  canvas.Pen.Color = draw2d::clWhite;
  canvas.Pen.Width = 1;
  while (state.KeepRunning()) {
    canvas.Rectangle(0, 0, form.ClientWidth(), form.ClientHeight());
    benchmark::ClobberMemory();
  }
}

void Click(benchmark::State& state) {
  TDraw2D& form = FormOfSize(state);
  form.Triangle();  // the first click renders and caches the glyphs
  const long before = allocations.load();
  while (state.KeepRunning()) {
    form.Triangle();
    benchmark::ClobberMemory();
  }
  state.counters["allocs/click"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

// The same axis of five or six ticks, near zero and a billion away from it.
void Ticks(benchmark::State& state, double from) {
  TDraw2D form;
  form.FitWorld(from - 1, from + 6, -1, 1);
  MeasureRepeated(state, [&] { form.TicksX(draw2d::clRed, from, from + 5, 0); });
}

void TicksNearZero(benchmark::State& state) {
  Ticks(state, 0);
}
void TicksFarFromZero(benchmark::State& state) {
  Ticks(state, 1e9);
}

// The fair reference for the axis far from zero: the axis near zero, plus the
// sixty glyphs of the far axis's six ten-digit labels, drawn where its labels
// go. Text costs by the glyph wherever it lies; what is left to compare is
// the arithmetic of the two distances from zero.
void TicksNearZeroWithTheFarLabels(benchmark::State& state) {
  TDraw2D form;
  form.FitWorld(-1, 6, -1, 1);
  const auto draw = [&] {
    form.TicksX(draw2d::clRed, 0, 5, 0);
    for (int d = 0; d <= 5; ++d) {
      const std::array<char, 11> label{
          '1', '0', '0', '0', '0', '0', '0', '0', '0', static_cast<char>('0' + d), '\0'};
      form.Image1->Canvas().TextOut(form.ScreenX(d) + 2, form.ScreenY(0) + 5, label.data());
    }
  };
  MeasureRepeated(state, draw);
}

// Only the placement: step, first and last index. This is the part whose cost
// must not grow with the distance from zero; drawing ten-digit labels instead of
// one-digit ones does grow, with the text.
void PlanNearZero(benchmark::State& state) {
  while (state.KeepRunning())
    benchmark::DoNotOptimize(draw2d::PlanTicks(0, 5));
}
void PlanFarFromZero(benchmark::State& state) {
  while (state.KeepRunning())
    benchmark::DoNotOptimize(draw2d::PlanTicks(1e9, 1e9 + 5));
}

// The scene's two axes: step, first and last index.
void PlanSceneTicks(benchmark::State& state) {
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(draw2d::PlanTicks(-30, 50));
    benchmark::DoNotOptimize(draw2d::PlanTicks(-20, 60));
  }
}

// Ticks 30 pixels apart, nine of them on the surface: ticks 1 to 9 alone,
// against ticks 1 to about 2^31 (the largest step, 10^30, is reached), whose
// pixels leave the 32-bit range near index 7e7. That range ends with the
// mapping's error, as it must; the figure is what it costs to get there.
constexpr double kStep = 1e30;

void NineVisibleTicks(benchmark::State& state, double to) {
  TDraw2D form;
  form.FitWorld(0.5 * kStep, 9.5 * kStep, -1, 1);
  const auto draw = [&] {
    try {
      form.TicksX(draw2d::clRed, kStep, to, 0);
    } catch (const draw2d::TRunError& error) {
      benchmark::DoNotOptimize(error.Kind());
    }
  };
  MeasureRepeated(state, draw);
}

void TicksNineOfNine(benchmark::State& state) {
  NineVisibleTicks(state, 9 * kStep);
}
// The fair reference for the long range, which must end with the mapping's
// error: the nine ticks, and the same error raised once.
void TicksNineOfNineAndTheError(benchmark::State& state) {
  TDraw2D form;
  form.FitWorld(0.5 * kStep, 9.5 * kStep, -1, 1);
  const auto draw = [&] {
    form.TicksX(draw2d::clRed, kStep, 9 * kStep, 0);
    try {
      benchmark::DoNotOptimize(form.ScreenX(1e38));
    } catch (const draw2d::TRunError& error) {
      benchmark::DoNotOptimize(error.Kind());
    }
  };
  MeasureRepeated(state, draw);
}
void TicksNineOf2To31(benchmark::State& state) {
  NineVisibleTicks(state, 2147000000 * kStep);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({270, 275})->Args({1920, 1080})->Args({3840, 2160});
}

BENCHMARK(MemsetFloor)->Apply(Sizes);
BENCHMARK(Wipe)->Apply(Sizes);
BENCHMARK(Click)->Apply(Sizes);
BENCHMARK(TicksNearZero);
BENCHMARK(TicksFarFromZero);
BENCHMARK(TicksNearZeroWithTheFarLabels);
BENCHMARK(TicksNineOfNine);
BENCHMARK(TicksNineOfNineAndTheError);
BENCHMARK(TicksNineOf2To31);
BENCHMARK(PlanNearZero);
BENCHMARK(PlanFarFromZero);
BENCHMARK(MapPoints<draw2d::MapX>)->Name("MapX");
BENCHMARK(MapPoints<draw2d::MapY>)->Name("MapY");
BENCHMARK(PlanSceneTicks);

}  // namespace

BENCHMARK_MAIN();
