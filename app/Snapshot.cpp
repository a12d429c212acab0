#include "app/Snapshot.hpp"

#include <tuple>

#include "app/Taviro_U.hpp"
#include "ui/Application.hpp"
#include "ui/headless/HeadlessBackend.hpp"

namespace draw2d {

TSnapshot RenderSnapshot(const TSnapshotRequest& request) {
  THeadlessBackend backend;
  TApplication application(backend, "Draw2D");
  TDraw2D form;
  int width = form.ClientWidth();
  int height = form.ClientHeight();
  if (request.ClientSize) {
    std::tie(width, height) = *request.ClientSize;
    backend.PostResize(width, height);
  }
  backend.PostClick(width / 2, height / 2, request.Clicks);
  application.Run(form);

  // What the window shows, without composing a copy of it where the picture
  // alone is that.
  TSnapshot snapshot{form.TakeClientImage(), {}};
  for (const auto& box : backend.ErrorBoxes())
    snapshot.ErrorBoxes.push_back(box.Text);
  return snapshot;
}

}  // namespace draw2d
