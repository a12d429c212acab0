#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/TextCells.hpp"

namespace draw2d {

// Text terms, as the canvas uses them.
//
//   font height  A positive height is the height of the character cell in
//                pixels; a negative height -c asks for characters c pixels high
//                (an em of c pixels), the cell then being as high as the face's
//                ascent and descent at that size. 0 means the default, -11.
//   cell         The box a line of text occupies: as wide as the sum of its
//                characters' advances, as high as ascent + descent.
//   ascent       Pixels from the cell's top to the baseline, from the face's
//                Windows ascent metric; descent, from the baseline to the cell's
//                bottom, from its Windows descent metric.
//   origin       TextOut(x, y) puts the cell's top-left corner at (x, y): the
//                baseline runs along row y + ascent.
//   opaque fill  With a solid brush the whole cell is filled with the brush
//                colour before the characters are set.
//
// Glyphs are rendered monochrome (hinted for it), so a pixel is either the
// font colour or left as it was: text adds no colours to the picture.

// A horizontal run of set pixels in a glyph: columns Begin..End-1 of row Row,
// relative to the glyph's box.
struct TGlyphRun {
  int Row = 0;
  int Begin = 0;
  int End = 0;
};

// One glyph as the runs of its set pixels, placed relative to the pen position
// on the baseline. Runs draw with a fill each, rather than a test per pixel.
struct TGlyph {
  int Left = 0;  // columns from the pen position to the box's first column
  int Top = 0;   // rows from the box's first row up to the baseline
  int Width = 0;
  int Height = 0;
  int Advance = 0;  // columns the pen moves on
  std::vector<TGlyphRun> Runs;
};

// The face at one font height: its metrics, and its glyphs, each rendered the
// first time it is asked for and kept.
class TFaceAtHeight {
 public:
  int Ascent() const { return ascent_; }
  int CellHeight() const { return cellHeight_; }

  // Bytes are Latin-1 characters. Inline, for the kept glyph: text asks for
  // every character twice, to measure and to draw it.
  const TGlyph& Glyph(unsigned char character) {
    auto& slot = glyphs_[character];
    if (!slot) Render(character);
    return *slot;
  }
  std::int64_t TextWidth(std::string_view text) {
    std::int64_t width = 0;
    for (const char c : text)
      width += Glyph(static_cast<unsigned char>(c)).Advance;
    return width;
  }

  // The cells of text drawn at this height, which the canvas composes.
  TTextCellCache& Cells() { return cells_; }

 private:
  void Render(unsigned char character);

  friend class TFontEngine;
  TFaceAtHeight(class TFontEngine& engine, int height);

  TFontEngine* engine_;
  std::int64_t emSize26_6_ = 0;  // requested em size in 1/64 pixel
  int ascent_ = 0;
  int cellHeight_ = 0;
  std::array<std::optional<TGlyph>, 256> glyphs_;
  TTextCellCache cells_;
};

// The program's one text face, compiled in, so text looks the same on every
// machine and start-up looks no font up. Each form owns an engine and hands it
// to the canvases of its controls; an engine renders on one thread only, since
// drawing text fills its glyph caches.
class TFontEngine {
 public:
  TFontEngine();
  TFontEngine(const TFontEngine&) = delete;
  TFontEngine& operator=(const TFontEngine&) = delete;
  ~TFontEngine();

  // 0 means the default height, -11. Inline, for the face asked for last: text
  // comes in stretches of one height (a tick's labels, a scene's letters), and
  // every TextOut asks.
  TFaceAtHeight& FaceAt(int height) {
    if (lastFace_ != nullptr && lastHeight_ == height) return *lastFace_;
    return FaceAtOtherHeight(height);
  }

 private:
  friend class TFaceAtHeight;
  TFaceAtHeight& FaceAtOtherHeight(int height);
  TGlyph Render(const TFaceAtHeight& face, unsigned char character);

  struct FreeTypeHandles;
  std::unique_ptr<FreeTypeHandles> handles_;
  std::map<int, std::unique_ptr<TFaceAtHeight>> faces_;
  int lastHeight_ = 0;                 // as asked for, 0 kept as 0
  TFaceAtHeight* lastFace_ = nullptr;  // faces_'s entry for lastHeight_, which never moves
  const TFaceAtHeight* faceSetInFreeType_ = nullptr;  // the height FreeType renders at
};

}  // namespace draw2d
