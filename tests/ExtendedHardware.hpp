#pragma once

// The x87 itself, as the reference for the software extended arithmetic. Only
// where long double is the x87 format.
#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <optional>

#include "draw2d/RunError.hpp"
#include "plot/Extended.hpp"
#include "tests/ExtendedHardCases.hpp"

static_assert(LDBL_MANT_DIG == 64, "the hardware reference needs the x87 extended format");

namespace draw2d::testing_support {

inline long double ToHardware(TExtended value) {
  unsigned char raw[sizeof(long double)]{};
  const std::uint64_t significand = value.Significand();
  const std::uint16_t signAndExponent = value.SignAndExponent();
  std::memcpy(raw, &significand, sizeof significand);
  std::memcpy(raw + sizeof significand, &signAndExponent, sizeof signAndExponent);
  long double hardware = 0;
  std::memcpy(&hardware, raw, sizeof raw);
  return hardware;
}

inline TExtended FromHardware(long double hardware) {
  unsigned char raw[sizeof(long double)]{};
  std::memcpy(raw, &hardware, sizeof raw);
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, raw, sizeof significand);
  std::memcpy(&signAndExponent, raw + sizeof significand, sizeof signAndExponent);
  return TExtended::FromBits(significand, signAndExponent);
}

inline bool SameBits(TExtended a, TExtended b) {
  return a.Significand() == b.Significand() && a.SignAndExponent() == b.SignAndExponent();
}

inline unsigned RaisedConditions() {
  const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  return ((raised & FE_INVALID) != 0 ? kInvalidOperation : 0U) |
         ((raised & FE_DIVBYZERO) != 0 ? kDivideByZero : 0U) |
         ((raised & FE_OVERFLOW) != 0 ? kOverflow : 0U);
}

// The operation on the x87. The operands pass through volatiles so that the
// operation happens after the flags are cleared and before they are read.
inline TExtendedResult OnHardware(TExtendedOperation operation, TExtended a, TExtended b) {
  const volatile long double x = ToHardware(a);
  const volatile long double y = ToHardware(b);
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile long double result = 0;
  switch (operation) {
    case TExtendedOperation::Add:
      result = x + y;
      break;
    case TExtendedOperation::Subtract:
      result = x - y;
      break;
    case TExtendedOperation::Multiply:
      result = x * y;
      break;
    case TExtendedOperation::Divide:
      result = x / y;
      break;
  }
  const unsigned conditions = RaisedConditions();
  return {FromHardware(result), conditions};
}

// A checked helper's outcome: its value, or the error it raised instead.
struct TCheckedOutcome {
  TExtended Value;
  std::optional<TRunErrorKind> Error;

  friend bool operator==(const TCheckedOutcome& x, const TCheckedOutcome& y) {
    return x.Error == y.Error && (x.Error || SameBits(x.Value, y.Value));
  }
};

// What the checked helper for `operation` must do, as its contract reads, from
// the hardware's unchecked value and conditions: a zero divisor fails unless
// the dividend is a NaN; an invalid operation fails unless an operand is a NaN
// (an unnormal counts as one); an overflow fails.
inline TCheckedOutcome CheckedOnHardware(TExtendedOperation operation, TExtended a, TExtended b) {
  if (operation == TExtendedOperation::Divide && IsZero(b) && !IsNaN(a)) {
    return {{},
            IsZero(a) ? TRunErrorKind::FloatInvalidOperation : TRunErrorKind::FloatDivideByZero};
  }
  const TExtendedResult hardware = OnHardware(operation, a, b);
  if ((hardware.Conditions & kInvalidOperation) != 0 && !IsNaN(a) && !IsNaN(b)) {
    return {{}, TRunErrorKind::FloatInvalidOperation};
  }
  if ((hardware.Conditions & kOverflow) != 0) return {{}, TRunErrorKind::FloatOverflow};
  return {hardware.Value, std::nullopt};
}

inline TCheckedOutcome CheckedInSoftware(TExtendedOperation operation, TExtended a, TExtended b) {
  try {
    switch (operation) {
      case TExtendedOperation::Add:
        return {Sum(a, b), std::nullopt};
      case TExtendedOperation::Subtract:
        return {Difference(a, b), std::nullopt};
      case TExtendedOperation::Multiply:
        return {Product(a, b), std::nullopt};
      case TExtendedOperation::Divide:
        return {Quotient(a, b), std::nullopt};
    }
  } catch (const TRunError& error) {
    return {{}, error.Kind()};
  }
  return {};
}

}  // namespace draw2d::testing_support
