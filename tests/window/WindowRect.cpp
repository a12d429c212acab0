// Prints where Windows itself says the window captioned "Triangle " is: the
// left and top of its outer rectangle (frame and caption included), then the
// width and height of its client area, one line. Exit status 1 when there is
// no such window. Under wine the X window shows only the client area, so this
// is the one way to see the frame's place.
#include <windows.h>

#include <cstdio>

int main() {
  // Coordinates in real pixels, as the program itself declares.
  SetProcessDPIAware();
  HWND window = FindWindowW(nullptr, L"Triangle ");
  RECT outer{};
  RECT client{};
  if (window == nullptr || GetWindowRect(window, &outer) == 0 ||
      GetClientRect(window, &client) == 0) {
    std::fputs("window-rect: no window captioned 'Triangle '\n", stderr);
    return 1;
  }
  std::printf("%ld %ld %ld %ld\n", outer.left, outer.top, client.right - client.left,
              client.bottom - client.top);
  return 0;
}
