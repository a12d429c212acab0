// The library as a program uses it: a new picture, the triangle drawn on it and
// its PNG bytes, and each of those three parts alone, so that the table can
// say where a picture's time goes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <vector>

#include "draw2d/Picture.hpp"
#include "scene/Triangle.hpp"

namespace {

using draw2d::TPicture;

// The window's designed client area, which the peers draw at too.
constexpr int kWidth = 270;
constexpr int kHeight = 275;

long MinorPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Runs body once an iteration, and counts the minor page faults an iteration
// takes: memory the allocator gave back to the system and takes again shows
// there, and costs time the parts measured apart may not.
template <typename Body>
void Repeat(benchmark::State& state, Body body) {
  const long before = MinorPageFaults();
  while (state.KeepRunning())
    body();
  state.counters["faults"] = benchmark::Counter(static_cast<double>(MinorPageFaults() - before),
                                                benchmark::Counter::kAvgIterations);
}

// The whole of one picture: made, drawn, encoded, destroyed.
void PictureToPng(benchmark::State& state) {
  Repeat(state, [] {
    TPicture picture(kWidth, kHeight);
    draw2d::DrawTriangle(picture, kWidth, kHeight);
    const std::vector<std::uint8_t> png = picture.Png();
    benchmark::DoNotOptimize(png.data());
  });
}

// A picture made and destroyed, drawing nothing: its white surface and its
// FreeType engine with the face opened.
void NewPicture(benchmark::State& state) {
  Repeat(state, [] {
    TPicture picture(kWidth, kHeight);
    benchmark::DoNotOptimize(picture.Pixels());
  });
}

// A new picture and the triangle on it, without the PNG: less NewPicture, the
// drawing as a fresh picture does it, every glyph rendered for the first time.
void NewPictureAndTriangle(benchmark::State& state) {
  Repeat(state, [] {
    TPicture picture(kWidth, kHeight);
    draw2d::DrawTriangle(picture, kWidth, kHeight);
    benchmark::DoNotOptimize(picture.Pixels());
    benchmark::ClobberMemory();
  });
}

// The triangle drawn again on a picture that has drawn it before: its glyphs
// and text cells are kept, as in a window that is clicked again.
void TriangleAgain(benchmark::State& state) {
  TPicture picture(kWidth, kHeight);
  draw2d::DrawTriangle(picture, kWidth, kHeight);
  Repeat(state, [&picture] {
    draw2d::DrawTriangle(picture, kWidth, kHeight);
    benchmark::ClobberMemory();
  });
}

// Only the encoding: Png() of a picture with the triangle on it.
void PngOfTheTriangle(benchmark::State& state) {
  TPicture picture(kWidth, kHeight);
  draw2d::DrawTriangle(picture, kWidth, kHeight);
  Repeat(state, [&picture] {
    const std::vector<std::uint8_t> png = picture.Png();
    benchmark::DoNotOptimize(png.data());
  });
  state.counters["png_bytes"] = static_cast<double>(picture.Png().size());
}

BENCHMARK(PictureToPng);
BENCHMARK(NewPicture);
BENCHMARK(NewPictureAndTriangle);
BENCHMARK(TriangleAgain);
BENCHMARK(PngOfTheTriangle);

}  // namespace

BENCHMARK_MAIN();
