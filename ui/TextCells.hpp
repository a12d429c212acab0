#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "draw2d/Color.hpp"

namespace draw2d {

// A text's cell as TextOut leaves it: Width x Height pixels, row by row, of
// the brush colour with the glyphs' pixels set in the font colour.
struct TTextCell {
  int Width = 0;
  int Height = 0;
  TColor* Pixels = nullptr;
};

// The cells a face drew text in, kept so that text drawn again, as every
// click draws its tick labels, copies its cell instead of filling it and
// setting each glyph pixel. Bounded: kSlots cells and kPixels pixels (64 KiB)
// at most. A cell goes when a text whose slots are all taken needs one; all go
// when the pixels run out, and are composed again as they are drawn. Drawing
// the same texts again allocates nothing.
class TTextCellCache {
 public:
  static constexpr std::size_t kLongestText = 16;
  static constexpr std::size_t kPixels = std::size_t{16} * 1024;

  // The kept cell of text in these colours, or nullptr.
  const TTextCell* Find(std::string_view text, TColor brush, TColor font) const;

  // A new cell for text in these colours, its pixels for the caller to set;
  // nullptr where the text or the cell is too large to keep.
  TTextCell* Add(std::string_view text, TColor brush, TColor font, std::int64_t width, int height);

 private:
  // A text and its colours, the text's bytes packed into words, zero past its
  // end, so that a slot is compared in a few words rather than byte by byte.
  struct TKey {
    std::array<std::uint64_t, kLongestText / 8> Text{};
    std::uint64_t Length = 0;
    std::uint64_t Colours = 0;  // brush and font
    friend bool operator==(const TKey&, const TKey&) = default;
  };
  struct TSlot {
    std::uint64_t Generation = 0;  // kept while it is the cache's generation
    TKey Key;
    TTextCell Cell;
  };
  // A text's cell lies in one of the kProbes slots from its key's home slot.
  static constexpr std::size_t kSlots = 64;
  static constexpr std::size_t kProbes = 4;
  static_assert(std::has_single_bit(kSlots) && kLongestText % 8 == 0);

  // For text no longer than kLongestText.
  static TKey KeyOf(std::string_view text, TColor brush, TColor font);
  static std::size_t HomeSlot(const TKey& key);
  TSlot& SlotForNewCell(std::size_t home);

  std::array<TSlot, kSlots> slots_{};
  std::unique_ptr<TColor[]> pixels_;  // kPixels once a cell is kept
  std::size_t pixelsUsed_ = 0;
  std::uint64_t generation_ = 1;
};

}  // namespace draw2d
