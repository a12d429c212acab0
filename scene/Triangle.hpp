#pragma once

#include "draw2d/Picture.hpp"

namespace draw2d {

// The scene a click draws: wipes the client area, clientWidth x clientHeight
// pixels from the corner, then draws the triangle ABC in the world window
// -40..70 by -30..80 fitted onto the picture's image area, its corner
// letters, and red axes through the origin with their ticks and legends.
// Sets all the canvas state it relies on, so every call draws the same picture.
void DrawTriangle(TPicture& picture, int clientWidth, int clientHeight);

}  // namespace draw2d
