#include "ui/sdl/X11WakeupErrors.hpp"

#include <SDL_loadso.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace draw2d {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

// Xlib has one handler per process and calls it with no context of ours, so
// the handler it replaced and the function that puts it back live here.
ErrorHandler replacedHandler = nullptr;
SetErrorHandler setErrorHandler = nullptr;

int DropLateWakeups(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return replacedHandler(display, error);
}

}  // namespace

void TX11WakeupErrors::LibraryCloser::operator()(void* library) const noexcept {
  SDL_UnloadObject(library);
}

TX11WakeupErrors::TX11WakeupErrors() : library_(SDL_LoadObject("libX11.so.6")) {
  if (!library_) return;
  setErrorHandler =
      reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(library_.get(), "XSetErrorHandler"));
  if (setErrorHandler != nullptr) replacedHandler = setErrorHandler(DropLateWakeups);
}

TX11WakeupErrors::~TX11WakeupErrors() {
  if (setErrorHandler == nullptr) return;
  setErrorHandler(replacedHandler);
  setErrorHandler = nullptr;
  replacedHandler = nullptr;
}

}  // namespace draw2d
