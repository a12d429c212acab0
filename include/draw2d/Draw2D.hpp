#pragma once

// Everything a program draws with: pictures, their canvas, colours, world
// points and errors.
#include "draw2d/Canvas.hpp"
#include "draw2d/Color.hpp"
#include "draw2d/Picture.hpp"
#include "draw2d/Real6.hpp"
#include "draw2d/RunError.hpp"
#include "draw2d/Version.hpp"
