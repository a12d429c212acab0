// The graph of y = x^2 / 10 for x from -10 to 10, a polyline of 40 segments on
// a world window of its own, with both axes, their ticks and legends: the
// x axis in tens (its legend *10 raised to 1), the y axis in units (raised to 0).
#include <draw2d/Draw2D.hpp>

#include <exception>
#include <iostream>

namespace {

double Parabola(double x) {
  return x * x / 10;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: parabola OUTPUT.png\n";
    return 2;
  }
  try {
    draw2d::TPicture picture(400, 300);
    draw2d::TCanvas& canvas = picture.Canvas();
    // Wider than the curve to the right and above, where the legends go.
    picture.FitWorld(-12, 14, -2, 12.5);

    const draw2d::TColor axes = draw2d::clBlack;
    canvas.Font.Height = 10;
    picture.AxisX(axes, -11, 11, 0);
    picture.AxisY(axes, -1, 11, 0);
    picture.TicksX(axes, -10, 10, 0);  // a span of 20: steps of 10
    picture.TicksY(axes, 1, 9, 0);     // a span of 8: steps of 1

    // x steps by halves, which doubles hold exactly.
    canvas.Pen.Width = 2;
    constexpr int kSegments = 40;
    double x = -10;
    for (int i = 1; i <= kSegments; ++i) {
      const double next = -10 + i * 0.5;
      picture.DrawSegment(draw2d::RealPoint(x, Parabola(x)),
                          draw2d::RealPoint(next, Parabola(next)), draw2d::clBlue);
      x = next;
    }

    picture.SavePng(argv[1]);
  } catch (const std::exception& error) {
    std::cerr << "parabola: " << error.what() << '\n';
    return 1;
  }
}
