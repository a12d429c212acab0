#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "draw2d/RunError.hpp"

namespace draw2d::testing_support {

// The `Error` that `call` raises, or nothing when it returns normally. Any
// other exception passes through and fails the test on its own.
template <typename Error, typename Call>
std::optional<Error> ErrorRaisedBy(Call&& call) {
  try {
    std::forward<Call>(call)();
  } catch (const Error& error) {
    return error;
  }
  return std::nullopt;
}

// Succeeds when `call` raises the run-time error `kind` with that kind's text;
// otherwise the failure says what was raised instead, or that nothing was:
//   EXPECT_TRUE(RaisesRunError(TRunErrorKind::FloatOverflow, [] { ToReal6(1e300); }));
template <typename Call>
testing::AssertionResult RaisesRunError(TRunErrorKind kind, Call&& call) {
  const std::optional<TRunError> error = ErrorRaisedBy<TRunError>(std::forward<Call>(call));
  if (!error) {
    return testing::AssertionFailure()
           << "raised nothing instead of \"" << RunErrorText(kind) << "\"";
  }
  if (error->Kind() != kind || error->what() != RunErrorText(kind)) {
    return testing::AssertionFailure()
           << "raised \"" << error->what() << "\" instead of \"" << RunErrorText(kind) << "\"";
  }
  return testing::AssertionSuccess();
}

}  // namespace draw2d::testing_support
