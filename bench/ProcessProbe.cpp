// process_probe [--window] [--runs N] -- COMMAND [ARGS...]
// Runs COMMAND N times and prints the median wall time from fork to exit and the
// median peak resident memory. With --window it watches the X server for the
// program's first window to be mapped and at once asks it to close, as a
// window manager would (WM_DELETE_WINDOW), so the time covers start-up, the
// first frame and an orderly exit.
#include <X11/Xlib.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

struct Sample {
  double wallMs;
  long maxRssKb;
};

void SendClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// Waits for the first top-level window to be mapped, or for the child to end.
void CloseFirstWindow(Display* display, pid_t child) {
  const int fd = ConnectionNumber(display);
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) {
        SendClose(display, event.xmap.window);
        return;
      }
    }
    siginfo_t ended{};  // the child ended before showing a window: nothing to close
    if (waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        ended.si_pid != 0) {
      return;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval timeout{0, 10000};
    select(fd + 1, &readable, nullptr, nullptr, &timeout);
  }
}

Sample RunOnce(char** command, Display* display) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(command[0], command);
    _exit(127);
  }
  if (display != nullptr) CloseFirstWindow(display, child);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "process_probe: %s failed (status %d)\n", command[0], status);
    std::exit(1);
  }
  return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  bool window = false;
  int runs = 15;
  int i = 1;
  for (; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    if (std::string_view(argv[i]) == "--window") window = true;
    if (std::string_view(argv[i]) == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
  }
  if (i + 1 >= argc) {
    std::fprintf(stderr, "usage: process_probe [--window] [--runs N] -- COMMAND [ARGS...]\n");
    return 2;
  }
  Display* display = nullptr;
  if (window) {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
      std::fprintf(stderr, "process_probe: cannot open the display\n");
      return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
  }
  std::vector<double> wall;
  std::vector<long> rss;
  for (int run = 0; run < runs; ++run) {
    const Sample sample = RunOnce(argv + i + 1, display);
    wall.push_back(sample.wallMs);
    rss.push_back(sample.maxRssKb);
  }
  std::printf("wall_ms=%.2f maxrss_kb=%ld\n", Median(wall), Median(rss));
  if (display != nullptr) XCloseDisplay(display);
  return 0;
}
