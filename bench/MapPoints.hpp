#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "plot/WorldMapping.hpp"

// One mapped coordinate on the scene's scale: a Real6 read back, a product and
// a sum in extended precision, a truncation. The points sweep the window so no
// single operand pattern is measured.
template <std::int32_t (*Map)(const draw2d::TScaleState&, double)>
void MapPoints(benchmark::State& state) {
  draw2d::TScaleState scale;
  draw2d::FitScale(scale, 270, 275, -40, 70, -30, 80);
  std::array<double, 256> points{};
  for (std::size_t i = 0; i < points.size(); ++i)
    points[i] = -40 + 110.0 * static_cast<double>(i) / 255;
  std::size_t next = 0;
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(Map(scale, points[next]));
    next = (next + 1) % points.size();
  }
}
