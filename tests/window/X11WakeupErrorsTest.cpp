// The X11 error filter of the SDL backend drops exactly the error a late
// wake-up message causes, passes every other error on to the handler it
// replaced, and puts that handler back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// After GoogleTest: Xlib defines macros such as None and Bool.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "ui/sdl/X11WakeupErrors.hpp"

namespace {

std::vector<int> forwardedRequests;  // what reached the replaced handler

int RecordError(Display* /*display*/, XErrorEvent* error) {
  forwardedRequests.push_back(error->request_code);
  return 0;
}

struct DisplayCloser {
  void operator()(Display* display) const noexcept { XCloseDisplay(display); }
};

TEST(X11WakeupErrors, DropOnlyBadWindowForSendEventAndPutTheHandlerBack) {
  const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) GTEST_SKIP() << "no X display";
  const auto original = XSetErrorHandler(RecordError);
  forwardedRequests.clear();
  {
    const draw2d::TX11WakeupErrors filter;
    // A window that no longer exists, as SDL's own is when its wake-up arrives.
    const Window gone =
        XCreateSimpleWindow(display.get(), DefaultRootWindow(display.get()), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display.get(), gone);
    XEvent wakeup{};
    wakeup.xclient.type = ClientMessage;
    wakeup.xclient.window = gone;
    wakeup.xclient.format = 8;
    XSendEvent(display.get(), gone, False, NoEventMask, &wakeup);  // dropped
    XMapWindow(display.get(), gone);                               // passed on
    XSync(display.get(), False);
    EXPECT_EQ(forwardedRequests, std::vector<int>{X_MapWindow});
  }
  EXPECT_EQ(XSetErrorHandler(original), &RecordError);
}

}  // namespace
