// picture_threads [--seconds S] [--rounds R] THREADS...
// Pictures a second on several threads at once. For each count of threads it
// starts that many std::threads, each making pictures of its own (a new
// picture, the triangle, Png()) for S seconds, and prints one line:
//   threads=N pictures=P seconds=T png_bytes=B page_faults=F
// (F: the process's minor page faults while they ran.)
// The counts take turns, R rounds over, so that each count sees the same
// moments of a shared machine as the others; an untimed round at the largest
// count goes first.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <latch>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "draw2d/Picture.hpp"
#include "scene/Triangle.hpp"

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 275;

struct TThreadResult {
  long Pictures = 0;
  std::size_t PngBytes = 0;  // of the last picture, which every thread must agree on
  std::exception_ptr Error;
};

// One thread's share: pictures until told to stop. Nothing is shared with the
// other threads but the start line and the stop flag.
void MakePictures(std::latch& startLine, const std::atomic<bool>& stop, TThreadResult& result) {
  startLine.arrive_and_wait();
  try {
    while (!stop.load(std::memory_order_relaxed)) {
      draw2d::TPicture picture(kWidth, kHeight);
      draw2d::DrawTriangle(picture, kWidth, kHeight);
      result.PngBytes = picture.Png().size();
      ++result.Pictures;
    }
  } catch (...) {
    result.Error = std::current_exception();
  }
}

struct TMeasurement {
  long Pictures = 0;
  double Seconds = 0;
  std::size_t PngBytes = 0;
  long PageFaults = 0;
};

long MinorPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

TMeasurement Measure(int threads, std::chrono::duration<double> duration) {
  std::vector<TThreadResult> results(static_cast<std::size_t>(threads));
  std::latch startLine(threads + 1);
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  workers.reserve(results.size());
  for (TThreadResult& result : results)
    workers.emplace_back(MakePictures, std::ref(startLine), std::cref(stop), std::ref(result));
  // The clock starts when every thread is ready, so that starting threads is
  // not counted, and stops when the last one has finished its last picture,
  // which is counted.
  startLine.arrive_and_wait();
  const long faultsBefore = MinorPageFaults();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(duration);
  stop.store(true, std::memory_order_relaxed);
  for (std::thread& worker : workers)
    worker.join();
  const auto end = std::chrono::steady_clock::now();

  TMeasurement measured;
  measured.Seconds = std::chrono::duration<double>(end - start).count();
  measured.PageFaults = MinorPageFaults() - faultsBefore;
  for (const TThreadResult& result : results) {
    if (result.Error) std::rethrow_exception(result.Error);
    if (measured.PngBytes != 0 && result.PngBytes != measured.PngBytes) {
      throw std::runtime_error("threads made PNGs of " + std::to_string(measured.PngBytes) +
                               " and of " + std::to_string(result.PngBytes) + " bytes");
    }
    measured.PngBytes = result.PngBytes;
    measured.Pictures += result.Pictures;
  }
  return measured;
}

[[noreturn]] void Usage() {
  std::fputs("usage: picture_threads [--seconds S] [--rounds R] THREADS...\n", stderr);
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 0.5;
  int rounds = 3;
  std::vector<int> counts;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string_view argument = argv[i];
      if (argument == "--seconds" && i + 1 < argc) {
        seconds = std::stod(argv[++i]);
      } else if (argument == "--rounds" && i + 1 < argc) {
        rounds = std::stoi(argv[++i]);
      } else {
        counts.push_back(std::stoi(argv[i]));
        if (counts.back() < 1) Usage();
      }
    }
  } catch (const std::logic_error&) {  // std::stod and std::stoi's errors
    Usage();
  }
  if (counts.empty() || seconds <= 0 || rounds < 1) Usage();

  try {
    // Untimed, once at the largest count: the first pictures of a process are
    // slower, as its heap grows and the allocator makes its arenas.
    int most = 0;
    for (const int threads : counts)
      most = std::max(most, threads);
    Measure(most, std::chrono::duration<double>(seconds));
    for (int round = 0; round < rounds; ++round) {
      for (const int threads : counts) {
        const TMeasurement measured = Measure(threads, std::chrono::duration<double>(seconds));
        std::printf("threads=%d pictures=%ld seconds=%.6f png_bytes=%zu page_faults=%ld\n", threads,
                    measured.Pictures, measured.Seconds, measured.PngBytes, measured.PageFaults);
        std::fflush(stdout);
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "picture_threads: %s\n", error.what());
    return 1;
  }
  return 0;
}
