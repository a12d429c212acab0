// Draws a filled box with a word and a line across it, then reads the pixels
// back and prints how many are still the box's colour: the box's inside less
// what the word and the line cover.
#include <draw2d/Draw2D.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <iostream>

namespace {

// The pixels of `picture` that are `colour`, each row read up to the width:
// a row's pixels beyond it, up to the stride, are not the picture's.
std::size_t CountPixels(const draw2d::TPicture& picture, draw2d::TColor colour) {
  const std::uint32_t* row = picture.Pixels();
  std::size_t count = 0;
  for (int y = 0; y < picture.Height(); ++y, row += picture.Stride()) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (row[x] == colour) ++count;
    }
  }
  return count;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: count-pixels OUTPUT.png\n";
    return 2;
  }
  try {
    // Its three bytes differ, so reading a pixel in the wrong byte order
    // would find none.
    const draw2d::TColor box = draw2d::RGB(32, 128, 192);

    draw2d::TPicture picture(200, 120);
    draw2d::TCanvas& canvas = picture.Canvas();
    canvas.Brush.Color = box;
    canvas.Rectangle(20, 20, 180, 100);  // a black outline round 158 x 78 pixels

    canvas.Font.Color = draw2d::clWhite;
    canvas.Font.Height = 20;
    canvas.TextOut(60, 30, "Draw2D");  // its cell filled with the box's colour

    canvas.Pen.Color = draw2d::clRed;
    canvas.Pen.Width = 3;
    canvas.MoveTo(30, 90);
    canvas.LineTo(170, 60);

    std::cout << CountPixels(picture, box) << '\n';
    picture.SavePng(argv[1]);
  } catch (const std::exception& error) {
    std::cerr << "count-pixels: " << error.what() << '\n';
    return 1;
  }
}
