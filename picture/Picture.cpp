// A picture's life, canvas and pixels; its PNG output is in PictureOutput.cpp,
// its world operations in plot/Draw2DOperations.cpp and its canvas's
// primitives in ui/Canvas.cpp.
#include "draw2d/Picture.hpp"

#include <stdexcept>
#include <string>
#include <utility>

#include "picture/PictureAccess.hpp"
#include "picture/PictureState.hpp"

namespace draw2d {

namespace {

// Builds a picture around one heap-held state, then answers for its size, canvas and pixels by
// reading through that pointer. The public constructor checks the size here first, while
// TPictureAccess::Unchecked skips the check and so can make a 0 x 0 picture. The accessors don't
// test the pointer, so a picture that has been moved from may only be assigned to or destroyed.
std::unique_ptr<TPictureState> CheckedState(int width, int height) {
  const auto inRange = [](int side) { return side >= 1 && side <= TPicture::kMaxSide; };
  if (!inRange(width) || !inRange(height)) {
    throw std::invalid_argument("Picture size " + std::to_string(width) + " x " +
                                std::to_string(height) + " is outside 1 to " +
                                std::to_string(TPicture::kMaxSide) + " pixels a side");
  }
  return std::make_unique<TPictureState>(width, height);
}

}  // namespace

TPicture::TPicture(int Width, int Height) : state_(CheckedState(Width, Height)) {}
TPicture::TPicture(std::unique_ptr<TPictureState> state) noexcept : state_(std::move(state)) {}
TPicture::TPicture(TPicture&& other) noexcept = default;
TPicture& TPicture::operator=(TPicture&& other) noexcept = default;
// Defaulted here, where TPictureState is complete, because unique_ptr needs the full type to
// delete it.
TPicture::~TPicture() = default;

int TPicture::Width() const noexcept {
  return state_->Surface.Width();
}

int TPicture::Height() const noexcept {
  return state_->Surface.Height();
}

TCanvas& TPicture::Canvas() noexcept {
  return state_->Canvas;
}

const TCanvas& TPicture::Canvas() const noexcept {
  return state_->Canvas;
}

void TPicture::SetImageArea(int Width, int Height) {
  if (Width < 0 || Height < 0) {
    throw std::invalid_argument("Image area " + std::to_string(Width) + " x " +
                                std::to_string(Height) + " has a negative side");
  }
  // Neither resizes the surface nor touches Scale: the new area counts from the next FitWorld.
  // Zero sides are accepted.
  state_->AreaWidth = Width;
  state_->AreaHeight = Height;
}

int TPicture::ImageAreaWidth() const noexcept {
  return state_->AreaWidth;
}

int TPicture::ImageAreaHeight() const noexcept {
  return state_->AreaHeight;
}

const std::uint32_t* TPicture::Pixels() const noexcept {
  return state_->Surface.Row(0);
}

std::size_t TPicture::Stride() const noexcept {
  // Counted in 32-bit pixels, not bytes: a picture 640 wide gives 640, not 2560.
  return static_cast<std::size_t>(state_->Surface.Width());
}

TPicture TPictureAccess::Unchecked(int width, int height) {
  return TPicture(std::make_unique<TPictureState>(width, height));
}

const TBitmap& TPictureAccess::Surface(const TPicture& picture) noexcept {
  return picture.state_->Surface;
}

TBitmap TPictureAccess::TakeSurface(TPicture& picture) noexcept {
  // Only the bitmap leaves; the state stays, with its canvas still bound to the emptied Surface.
  return std::move(picture.state_->Surface);
}

}  // namespace draw2d
