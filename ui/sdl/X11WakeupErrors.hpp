#pragma once

#include <memory>

namespace draw2d {

// SDL's X11 driver ends its own event wait by sending a message to the window
// through a second connection to the server. When the wait ends because the
// window is being closed, that message can reach the server after the window
// is gone; the server's BadWindow error then surfaces when SDL_Quit closes the
// connection, and Xlib's default handler ends the process with status 1.
//
// While this object lives, X11 errors of exactly that kind (BadWindow for a
// SendEvent; nothing else here sends events) are dropped, and every other
// error goes on to the handler it replaced. Made before SDL_Init, it is the
// handler SDL saves and puts back at SDL_Quit, so it is in place when the
// error arrives; it must outlive SDL_Quit. Without libX11 loaded there is no
// X11 connection to guard, and it does nothing.
class TX11WakeupErrors {
 public:
  TX11WakeupErrors();
  ~TX11WakeupErrors();
  TX11WakeupErrors(const TX11WakeupErrors&) = delete;
  TX11WakeupErrors& operator=(const TX11WakeupErrors&) = delete;

 private:
  struct LibraryCloser {
    void operator()(void* library) const noexcept;
  };
  std::unique_ptr<void, LibraryCloser> library_;
};

}  // namespace draw2d
