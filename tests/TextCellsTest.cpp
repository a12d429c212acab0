#include "ui/TextCells.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace draw2d {
namespace {

struct TKeptText {
  std::string Text;
  TColor Brush;
  TColor Font;
  int Width;
  int Height;
};

// Keeps a cell for each text, every pixel of it set to a colour of its own.
void Keep(TTextCellCache& cells, const TKeptText& kept, TColor mark) {
  TTextCell* cell = cells.Add(kept.Text, kept.Brush, kept.Font, kept.Width, kept.Height);
  ASSERT_NE(cell, nullptr) << kept.Text;
  ASSERT_EQ(cell->Width, kept.Width);
  ASSERT_EQ(cell->Height, kept.Height);
  std::fill_n(cell->Pixels,
              static_cast<std::size_t>(kept.Width) * static_cast<std::size_t>(kept.Height), mark);
}

// Whether the cell found for the text, if any, is the one kept for it: its
// size, and its pixels untouched by the cells kept since.
::testing::AssertionResult FoundIntactOrGone(const TTextCellCache& cells, const TKeptText& kept,
                                             TColor mark, bool mustBeFound) {
  const TTextCell* cell = cells.Find(kept.Text, kept.Brush, kept.Font);
  if (cell == nullptr) {
    if (!mustBeFound) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << kept.Text << "' is gone";
  }
  if (cell->Width != kept.Width || cell->Height != kept.Height) {
    return ::testing::AssertionFailure() << "'" << kept.Text << "' found with another cell";
  }
  const auto size = static_cast<std::size_t>(kept.Width) * static_cast<std::size_t>(kept.Height);
  if (!std::all_of(cell->Pixels, cell->Pixels + size, [mark](TColor p) { return p == mark; })) {
    return ::testing::AssertionFailure() << "'" << kept.Text << "' has pixels of another cell";
  }
  return ::testing::AssertionSuccess();
}

// A click's texts, each in two colours, and keys that differ from one of
// them only in a byte past the first word, in length (a NUL more), or in one
// colour: every one is kept apart from the others and all stay found.
TEST(TextCells, KeepsEachTextAndColoursApartAndAClicksWorthTogether) {
  std::vector<TKeptText> texts;
  for (const char* label : {"-3", "-2", "-1", "0", "1", "2", "3", "4", "5", "6", "*10"}) {
    texts.push_back({label, clWhite, clRed, 6, 10});
    texts.push_back({label, clWhite, clBlue, 6, 10});
  }
  for (const char* letter : {"A", "B", "C"})
    texts.push_back({letter, clWhite, clBlue, 12, 20});
  texts.push_back({"Click on me!", clWhite, clBlack, 70, 13});
  texts.push_back({"Click on me!ABCD", clWhite, clBlack, 90, 13});  // the longest kept
  texts.push_back({"Click on me!ABCE", clWhite, clBlack, 90, 13});
  texts.push_back({std::string("1\0", 2), clWhite, clRed, 6, 10});
  texts.push_back({"1", clRed, clRed, 6, 10});
  texts.push_back({"1", clBlack, clRed, 6, 10});
  texts.push_back({"", clWhite, clRed, 0, 10});
  TTextCellCache cells;
  for (std::size_t i = 0; i < texts.size(); ++i)
    Keep(cells, texts[i], static_cast<TColor>(i + 1));
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_TRUE(FoundIntactOrGone(cells, texts[i], static_cast<TColor>(i + 1), true));
  EXPECT_EQ(cells.Find("7", clWhite, clRed), nullptr);
  EXPECT_EQ(cells.Find("1", clWhite, clWindowText), nullptr);
}

// Text longer than kLongestText, and cells of more pixels than kept in all
// or of a negative size, are not kept.
TEST(TextCells, KeepsNoTextOrCellTooLarge) {
  constexpr auto kMost = static_cast<std::int64_t>(TTextCellCache::kPixels);
  const std::string longest(TTextCellCache::kLongestText, '8');
  const std::string tooLong(TTextCellCache::kLongestText + 1, '8');
  struct Case {
    std::string Text;
    std::int64_t Width;
    int Height;
    bool Kept;
  };
  const std::vector<Case> cases = {
      {longest, 7, 10, true},
      {tooLong, 7, 10, false},
      {"1", kMost, 1, true},
      {"1", kMost + 1, 1, false},
      {"1", 1, static_cast<int>(kMost) + 1, false},
      {"1", kMost / 2, 3, false},
      {"1", std::int64_t{1} << 40, 1 << 30, false},
      {"1", -6, 10, false},
      {"1", 6, -10, false},
  };
  for (const Case& c : cases) {
    TTextCellCache cells;
    const TTextCell* added = cells.Add(c.Text, clWhite, clRed, c.Width, c.Height);
    EXPECT_EQ(added != nullptr, c.Kept)
        << c.Text.size() << " bytes, " << c.Width << " x " << c.Height;
    EXPECT_EQ(cells.Find(c.Text, clWhite, clRed), added);
  }
}

// Far more texts than the cache keeps, in cells of several sizes: a cell
// found is always the text's own, with its pixels as set, whether its slot
// was taken or the pixels ran out and every cell went; the one kept last is
// always found.
TEST(TextCells, ACellFoundIsAlwaysTheTextsOwnWhenCellsGo) {
  TTextCellCache cells;
  std::vector<TKeptText> texts;
  for (int i = 0; i < 600; ++i) {
    texts.push_back({std::to_string(i * 7919), clWhite, clRed, 5 + i % 23, 8 + i % 17});
    Keep(cells, texts.back(), static_cast<TColor>(i + 1));
    for (std::size_t j = 0; j < texts.size(); ++j) {
      ASSERT_TRUE(
          FoundIntactOrGone(cells, texts[j], static_cast<TColor>(j + 1), j + 1 == texts.size()))
          << "after keeping " << texts.size();
    }
  }
}

}  // namespace
}  // namespace draw2d
