/*
 * Maps each kind of run-time error to a fixed message and builds the exception that carries both.
 */
#include "draw2d/RunError.hpp"

#include <string>

namespace draw2d {

std::string_view RunErrorText(TRunErrorKind kind) {
  switch (kind) {
    case TRunErrorKind::FloatOverflow:
      return "Floating point overflow";
    case TRunErrorKind::FloatDivideByZero:
      return "Floating point division by zero";
    case TRunErrorKind::FloatInvalidOperation:
      return "Invalid floating point operation";
    case TRunErrorKind::IntOverflow:
      return "Integer overflow";
  }
  // Reached when kind matches no case above, such as an integer cast to the enum.
  return "Unknown run-time error";
}

// The explicit std::string is needed because std::runtime_error has no constructor taking a
// string_view.
TRunError::TRunError(TRunErrorKind kind)
    : std::runtime_error(std::string(RunErrorText(kind))), kind_(kind) {}

}  // namespace draw2d
