// The floor for draw2d's start-up: the same window, one white frame presented
// the same way (window surface, no OpenGL), closed by the same message.
// main stays our own on Windows too, as draw2d's does.
#define SDL_MAIN_HANDLED
#include <SDL.h>

int main() {
  SDL_SetMainReady();
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Triangle ", 156, 42, 270, 275, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
  SDL_UpdateWindowSurface(window);
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) break;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
