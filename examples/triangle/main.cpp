// The window's picture after a click: the triangle ABC with its corner
// letters, and red axes through the origin with their ticks, on 270 x 275.
#include <draw2d/Draw2D.hpp>

#include <exception>
#include <iostream>

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: triangle OUTPUT.png\n";
    return 2;
  }
  try {
    draw2d::TPicture picture(270, 275);
    draw2d::TCanvas& canvas = picture.Canvas();
    picture.FitWorld(-40, 70, -30, 80);

    const draw2d::TRealPoint A = draw2d::RealPoint(-20, -10);
    const draw2d::TRealPoint B = draw2d::RealPoint(10, 50);
    const draw2d::TRealPoint C = draw2d::RealPoint(50, 25);
    canvas.Pen.Width = 2;
    picture.DrawSegment(A, B, draw2d::clBlue);
    picture.DrawSegment(B, C, draw2d::clBlue);
    picture.DrawSegment(A, C, draw2d::clBlue);

    // Each letter's cell, 20 pixels high, placed beside its corner's pixel.
    canvas.Font.Color = draw2d::clBlue;
    canvas.Font.Height = 20;
    canvas.TextOut(picture.ScreenX(-20) - 5, picture.ScreenY(-10) + 10, "A");
    canvas.TextOut(picture.ScreenX(10), picture.ScreenY(50) - 25, "B");
    canvas.TextOut(picture.ScreenX(50) + 5, picture.ScreenY(25), "C");

    canvas.Pen.Width = 1;
    canvas.Font.Height = 10;
    picture.AxisX(draw2d::clRed, -35, 65, 0);
    picture.AxisY(draw2d::clRed, -25, 75, 0);
    picture.TicksX(draw2d::clRed, -30, 50, 0);
    picture.TicksY(draw2d::clRed, -20, 60, 0);

    picture.SavePng(argv[1]);
  } catch (const std::exception& error) {
    std::cerr << "triangle: " << error.what() << '\n';
    return 1;
  }
}
