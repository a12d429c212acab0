// The software extended arithmetic against the x87 on arbitrary bit patterns:
// each operation's value and raised conditions, the conversion to double, the
// order and the floor must all be the hardware's, bit for bit.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzInput.hpp"
#include "tests/ExtendedHardware.hpp"

namespace {

using namespace draw2d;
using testing_support::OnHardware;
using testing_support::SameBits;
using testing_support::TExtendedOperation;
using testing_support::ToHardware;

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckOperation(TExtendedOperation operation, TExtended a, TExtended b) {
  const TExtendedResult software = testing_support::Apply(operation, a, b);
  const TExtendedResult hardware = OnHardware(operation, a, b);
  Check(SameBits(software.Value, hardware.Value) && software.Conditions == hardware.Conditions);
  // The checked helper, which has inline code of its own for the usual operands.
  Check(testing_support::CheckedInSoftware(operation, a, b) ==
        testing_support::CheckedOnHardware(operation, a, b));
}

void CheckUnary(TExtended value) {
  const volatile long double x = ToHardware(value);
  const volatile auto narrowed = static_cast<double>(x);
  Check(std::bit_cast<std::uint64_t>(static_cast<double>(value)) ==
        std::bit_cast<std::uint64_t>(static_cast<double>(narrowed)));
  if (IsFinite(value) || IsInfinite(value)) {
    Check(SameBits(Floor(value), testing_support::FromHardware(std::floor(x))));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::TFuzzInput input(data, size);
  const TExtended a = input.TakeExtended();
  const TExtended b = input.TakeExtended();
  for (const auto operation : {TExtendedOperation::Add, TExtendedOperation::Subtract,
                               TExtendedOperation::Multiply, TExtendedOperation::Divide}) {
    CheckOperation(operation, a, b);
  }
  const volatile long double x = ToHardware(a);
  const volatile long double y = ToHardware(b);
  Check((x < y) == (a < b) && (x <= y) == (a <= b) && (x == y) == (a == b));
  CheckUnary(a);
  return 0;
}
