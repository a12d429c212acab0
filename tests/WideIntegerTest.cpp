#include "plot/WideInteger.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace draw2d {
namespace {

constexpr std::uint64_t kMax = ~std::uint64_t{0};

struct TProductCase {
  std::uint64_t A, B, High, Low;
};

// Every carry between the 32-bit columns, and the largest product.
constexpr TProductCase kProducts[] = {
    {kMax, kMax, 0xFFFFFFFFFFFFFFFE, 0x1},
    {0x8000000000000000, 0x8000000000000000, 0x4000000000000000, 0x0},
    {0xFFFFFFFF, 0xFFFFFFFF, 0x0, 0xFFFFFFFE00000001},
    {0x100000001, 0xFFFFFFFF, 0x0, kMax},
    {kMax, 0x2, 0x1, 0xFFFFFFFFFFFFFFFE},
    {kMax, 0x1FFFFFFFF, 0x1FFFFFFFE, 0xFFFFFFFE00000001},
    {0x8000000080000000, 0xFFFFFFFF00000001, 0x8000000000000000, 0x80000000},
    {0x0, kMax, 0x0, 0x0},
    {0x123456789ABCDEF0, 0x0FEDCBA987654321, 0x0121FA00AD77D742, 0x2236D88FE5618CF0},
};

TEST(WideInteger, ProductsAreExact) {
  for (const TProductCase& c : kProducts) {
    EXPECT_EQ(WideProduct(c.A, c.B), TUInt128(c.High, c.Low)) << std::hex << c.A << " * " << c.B;
    EXPECT_EQ(WideProduct(c.B, c.A), TUInt128(c.High, c.Low)) << std::hex << c.B << " * " << c.A;
  }
}

struct TDivisionCase {
  std::uint64_t High, Low, Divisor, Quotient, Remainder;
};

// The largest quotients, divisors with and without their leading bit,
// dividends whose estimated digits are corrected zero, one and two times, and
// the last two: a correction whose partial remainder reaches exactly 2^32,
// where the estimate is right and correcting on would shift that remainder
// out of 64 bits (as is and with the divisor's leading bit to be shifted up).
constexpr TDivisionCase kDivisions[] = {
    {0xFFFFFFFFFFFFFFFE, kMax, kMax, kMax, 0xFFFFFFFFFFFFFFFE},
    {0xFFFF, 0x1234, 0x8000000000000000, 0x1FFFE, 0x1234},
    {0x0, kMax, 0x1, kMax, 0x0},
    {0x2, 0x0, 0x3, 0xAAAAAAAAAAAAAAAA, 0x2},
    {0xFFFFFFFE, kMax, 0xFFFFFFFF, kMax, 0xFFFFFFFE},
    {0x606363AB05222FB2, 0x96D604649DA4EF01, 0x80000000C9D459C5, 0xC0C6C754DA4C69F4,
     0x70E759BBBDF1923D},
    {0x01DAAD0F74A6AEC3, 0x62C82185D55EC1A5, 0x80000000F729B4C8, 0x03B55A1EE224344B,
     0x3E98DC22F74E2B0D},
    {0x77ED411280929509, 0xB5D0476420249F01, 0x80000000EDC7F47D, 0xEFDA82234393E545,
     0x051BAC8B10C4E850},
    {0x4A6B0CD644, 0x9B08923D10C67FD9, 0x9AEA7B5BF5, 0x7AFA085D9D007864, 0x69647BBC25},
    {0x800000017FFFFFFF, 0x0, 0x8000000180000000, 0xFFFFFFFFFFFFFFFE, 0x300000000},
    {0x40000000BFFFFFFF, 0x8000000000000000, 0x40000000C0000000, 0xFFFFFFFFFFFFFFFE, 0x180000000},
};

TEST(WideInteger, QuotientsAreExact) {
  for (const TDivisionCase& c : kDivisions) {
    const TWideDivision division = WideQuotient(TUInt128(c.High, c.Low), c.Divisor);
    EXPECT_EQ(division.Quotient, c.Quotient)
        << std::hex << c.High << ':' << c.Low << " / " << c.Divisor;
    EXPECT_EQ(division.Remainder, c.Remainder)
        << std::hex << c.High << ':' << c.Low << " / " << c.Divisor;
  }
}

// Quotient * divisor + remainder gives the dividend back, the remainder below
// the divisor, over operands of every length.
TEST(WideInteger, QuotientAndRemainderRebuildTheDividend) {
  std::mt19937_64 random(18);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t divisor = (random() >> (random() % 64)) | 1;
    const TUInt128 dividend((random() >> (random() % 64)) % divisor, random());
    const TWideDivision division = WideQuotient(dividend, divisor);
    ASSERT_LT(division.Remainder, divisor);
    ASSERT_EQ(WideProduct(division.Quotient, divisor) + TUInt128{division.Remainder}, dividend)
        << std::hex << dividend.High() << ':' << dividend.Low() << " / " << divisor;
  }
}

struct TShiftCase {
  int Shift;
  TUInt128 Left, Right;  // of 0x8000000000000001'0000000000000003
};

constexpr TShiftCase kShifts[] = {
    {0, {0x8000000000000001, 0x3}, {0x8000000000000001, 0x3}},
    {1, {0x2, 0x6}, {0x4000000000000000, 0x8000000000000001}},
    {63, {0x8000000000000001, 0x8000000000000000}, {0x1, 0x2}},
    {64, {0x3, 0x0}, {0x0, 0x8000000000000001}},
    {65, {0x6, 0x0}, {0x0, 0x4000000000000000}},
    {127, {0x8000000000000000, 0x0}, {0x0, 0x1}},
};

TEST(WideInteger, ShiftsCrossTheHalves) {
  constexpr TUInt128 kValue(0x8000000000000001, 0x3);
  for (const TShiftCase& c : kShifts) {
    EXPECT_EQ(kValue << c.Shift, c.Left) << "<< " << c.Shift;
    EXPECT_EQ(kValue >> c.Shift, c.Right) << ">> " << c.Shift;
  }
}

#ifndef NDEBUG
// What the interface needs, checked where assertions are compiled in: a
// quotient that fits 64 bits, from a non-zero divisor, and shifts by no
// negative count.
TEST(WideIntegerDeathTest, BrokenPreconditionsAreCaughtInDebugBuilds) {
  EXPECT_DEATH(WideQuotient(TUInt128(0, 1), 0), "d != 0");
  EXPECT_DEATH(WideQuotient(TUInt128(3, 0), 3), "n.High\\(\\) < d");
  EXPECT_DEATH(WideQuotient(TUInt128(kMax, 0), 2), "n.High\\(\\) < d");
  volatile int negative = -1;  // not a constant: the shift happens at run time
  EXPECT_DEATH(static_cast<void>(TUInt128(1, 1) << negative), "shift >= 0");
  EXPECT_DEATH(static_cast<void>(TUInt128(1, 1) >> negative), "shift >= 0");
}
#endif

TEST(WideInteger, SumsAndDifferencesCarryBetweenTheHalves) {
  constexpr TUInt128 kOne{1};
  EXPECT_EQ(TUInt128(0, kMax) + kOne, TUInt128(1, 0));
  EXPECT_EQ(TUInt128(1, 0) - kOne, TUInt128(0, kMax));
  EXPECT_EQ(TUInt128(kMax, kMax) + kOne, TUInt128{});  // wraps modulo 2^128
  EXPECT_EQ(TUInt128{} - kOne, TUInt128(kMax, kMax));
  EXPECT_LT(TUInt128(0, kMax), TUInt128(1, 0));
  EXPECT_EQ(LeadingZeros(TUInt128(0, 1)), 127);
  EXPECT_EQ(LeadingZeros(TUInt128(1, 0)), 63);
}

}  // namespace
}  // namespace draw2d
