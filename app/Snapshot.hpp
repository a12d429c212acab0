#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/Bitmap.hpp"

namespace draw2d {

struct TSnapshotRequest {
  int Clicks = 1;
  std::optional<std::pair<int, int>> ClientSize;  // resize before the clicks
};

struct TSnapshot {
  TBitmap Frame;                        // the client area as the window shows it
  std::vector<std::string> ErrorBoxes;  // texts of any error boxes shown
};

// Runs the program's own window, handlers and loop on the in-memory backend:
// start-up, then the resize, then the clicks (in the middle of the client area).
TSnapshot RenderSnapshot(const TSnapshotRequest& request);

}  // namespace draw2d
