#include "ui/ProgramMain.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace draw2d {
namespace {

// main's status and standard error for a start that returns or throws; the
// headless backend's ShowStartupError shows nothing, so the line is the report.
TEST(ProgramMain, ReportsAnExceptionEscapingTheStartOnOneLineAndReturnsOne) {
  struct Case {
    bool throws;
    int status;
    const char* printed;
  };
  for (const Case c : {Case{false, 0, ""}, Case{true, 1, "probe: no display here\n"}}) {
    bool started = false;
    ::testing::internal::CaptureStderr();
    const int status = ProgramMain("probe", "Draw2D", [&] {
      started = true;
      if (c.throws) throw std::runtime_error("no display here");
    });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed);
    EXPECT_TRUE(started);
    EXPECT_EQ(status, c.status);
  }
}

}  // namespace
}  // namespace draw2d
