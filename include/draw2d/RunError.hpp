#pragma once

#include <stdexcept>
#include <string_view>

namespace draw2d {

// The run-time errors a drawing operation can raise. Each carries the text a
// user sees for it (what() gives it); the window shows it in an error box.
enum class TRunErrorKind {
  FloatOverflow,          // "Floating point overflow"
  FloatDivideByZero,      // "Floating point division by zero"
  FloatInvalidOperation,  // "Invalid floating point operation"
  IntOverflow,            // "Integer overflow"
};

// The text of an error of this kind.
std::string_view RunErrorText(TRunErrorKind kind);

class TRunError : public std::runtime_error {
 public:
  explicit TRunError(TRunErrorKind kind);
  TRunErrorKind Kind() const noexcept { return kind_; }

 private:
  TRunErrorKind kind_;
};

}  // namespace draw2d
