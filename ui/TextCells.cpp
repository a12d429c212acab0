#include "ui/TextCells.hpp"

#include <algorithm>
#include <bit>
#include <memory>

namespace draw2d {

TTextCellCache::TKey TTextCellCache::KeyOf(std::string_view text, TColor brush, TColor font) {
  TKey key;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint64_t byte = static_cast<unsigned char>(text[i]);
    key.Text[i / 8] |= byte << (8 * (i % 8));
  }
  key.Length = text.size();
  key.Colours = (std::uint64_t{brush} << 32) | font;
  return key;
}

std::size_t TTextCellCache::HomeSlot(const TKey& key) {
  // Every word mixed in by a multiplication with an odd constant, whose top
  // bits pick the slot: the labels of a click differ in a byte or two, or in
  // length, and still spread over the slots.
  std::uint64_t hash = key.Length * 0xff51afd7ed558ccd + key.Colours * 0xc4ceb9fe1a85ec53;
  for (const std::uint64_t word : key.Text)
    hash = (hash ^ word) * 0x9e3779b97f4a7c15;
  constexpr int kSlotBits = std::countr_zero(kSlots);
  return static_cast<std::size_t>(hash >> (64 - kSlotBits));
}

const TTextCell* TTextCellCache::Find(std::string_view text, TColor brush, TColor font) const {
  if (text.size() > kLongestText) return nullptr;
  const TKey key = KeyOf(text, brush, font);
  const std::size_t home = HomeSlot(key);
  for (std::size_t probe = 0; probe < kProbes; ++probe) {
    const TSlot& slot = slots_[(home + probe) % kSlots];
    if (slot.Generation == generation_ && slot.Key == key) return &slot.Cell;
  }
  return nullptr;
}

TTextCellCache::TSlot& TTextCellCache::SlotForNewCell(std::size_t home) {
  for (std::size_t probe = 0; probe < kProbes; ++probe) {
    TSlot& slot = slots_[(home + probe) % kSlots];
    if (slot.Generation != generation_) return slot;
  }
  return slots_[home];  // its pixels stay unused until all cells go
}

TTextCell* TTextCellCache::Add(std::string_view text, TColor brush, TColor font, std::int64_t width,
                               int height) {
  constexpr auto kMost = static_cast<std::int64_t>(kPixels);
  if (text.size() > kLongestText || width < 0 || height < 0 || width > kMost || height > kMost ||
      width * height > kMost) {
    return nullptr;
  }
  const auto size = static_cast<std::size_t>(width * height);
  // Left unset: a cell's pixels are all composed before it is drawn, and a
  // program drawing a little text touches only the pages its cells use.
  if (!pixels_) pixels_.reset(new TColor[kPixels]);
  if (size > kPixels - pixelsUsed_) {  // every cell goes; a new generation starts
    ++generation_;
    pixelsUsed_ = 0;
  }
  const TKey key = KeyOf(text, brush, font);
  TSlot& slot = SlotForNewCell(HomeSlot(key));
  slot.Generation = generation_;
  slot.Key = key;
  slot.Cell = {static_cast<int>(width), height, pixels_.get() + pixelsUsed_};
  pixelsUsed_ += size;
  return &slot.Cell;
}

}  // namespace draw2d
