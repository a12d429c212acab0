// close-window WINDOW_ID: asks a window to close the way a window manager does,
// with a WM_DELETE_WINDOW client message, so the program's own close handling
// runs (xdotool's windowclose destroys the window instead).
#include <X11/Xlib.h>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

struct DisplayCloser {
  void operator()(Display* display) const noexcept { XCloseDisplay(display); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: close-window WINDOW_ID\n";
    return 2;
  }
  const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) {
    std::cerr << "close-window: cannot open the display\n";
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  if (XSendEvent(display.get(), window, False, NoEventMask, &event) == 0) {
    std::cerr << "close-window: XSendEvent failed\n";
    return 1;
  }
  XSync(display.get(), False);
  return 0;
}
