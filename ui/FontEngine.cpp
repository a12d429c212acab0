/*
 * Turns the embedded typeface into pixel metrics and monochrome glyph runs for whichever font
 * height is asked for. A single FreeType face serves every height: each TFaceAtHeight works out
 * its em size once, and Render applies that size to the shared face before loading a character.
 * Faces are kept in a map under their resolved height, and each calls back into its engine for
 * glyphs it does not yet hold, so it must not outlive the engine. FreeType failures surface as
 * std::runtime_error.
 */
#include "ui/FontEngine.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "ui/EmbeddedFont.hpp"

namespace draw2d {

namespace {

constexpr int kDefaultHeight = -11;  // 8 points at 96 pixels per inch

void Check(FT_Error error, const char* what) {
  if (error != 0) {
    throw std::runtime_error(std::string("FreeType: ") + what + " failed (error " +
                             std::to_string(error) + ")");
  }
}

// 64 bits wide everywhere: a long has only 32 on Windows, too few for a cell
// height times the face's units.
struct WindowsMetrics {
  std::int64_t unitsPerEm;
  std::int64_t ascent;
  std::int64_t descent;
};

// FreeType gives the descender as a negative number below the baseline, so the fallback negates it
// to match the OS/2 table's positive descent.
WindowsMetrics MetricsOf(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr) return {face->units_per_EM, os2->usWinAscent, os2->usWinDescent};
  return {face->units_per_EM, face->ascender, -face->descender};
}

// Rounds halves up for the non-negative values used here: 7 / 2 gives (7 + 1) / 2 = 4.
std::int64_t RoundedDiv(std::int64_t numerator, std::int64_t denominator) {
  return (numerator + denominator / 2) / denominator;
}

}  // namespace

struct TFontEngine::FreeTypeHandles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;

  FreeTypeHandles() {
    Check(FT_Init_FreeType(&library), "FT_Init_FreeType");
    const std::span<const unsigned char> data = EmbeddedFontData();
    const FT_Error error =
        FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &face);
    // A constructor that throws gets no destructor call, so the library is released here before
    // Check raises the error.
    if (error != 0) FT_Done_FreeType(library);
    Check(error, "FT_New_Memory_Face");
  }
  ~FreeTypeHandles() {
    // The face goes first, because FT_Done_FreeType also frees the faces still open in its
    // library.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
  FreeTypeHandles(const FreeTypeHandles&) = delete;
  FreeTypeHandles& operator=(const FreeTypeHandles&) = delete;
};

TFontEngine::TFontEngine() : handles_(std::make_unique<FreeTypeHandles>()) {}

TFontEngine::~TFontEngine() = default;

TFaceAtHeight& TFontEngine::FaceAtOtherHeight(int height) {
  const int resolved = height == 0 ? kDefaultHeight : height;
  auto& face = faces_[resolved];
  // If construction throws, the entry stays empty and the last face unchanged, so the next request
  // tries again.
  if (!face) face.reset(new TFaceAtHeight(*this, resolved));
  lastHeight_ = height;
  lastFace_ = face.get();
  return *face;
}

TFaceAtHeight::TFaceAtHeight(TFontEngine& engine, int height) : engine_(&engine) {
  const WindowsMetrics m = MetricsOf(engine.handles_->face);
  const std::int64_t cellUnits = m.ascent + m.descent;
  if (height > 0) {  // the cell is given: scale the em so ascent + descent fill it
    // With 1000 units per em, ascent 900 and descent 300, height 20 gives 64 * 20 * 1000 / 1200 =
    // 1067, an em of about 16.7 pixels, and an ascent of 15.
    emSize26_6_ = RoundedDiv(std::int64_t{64} * height * m.unitsPerEm, cellUnits);
    ascent_ = static_cast<int>(RoundedDiv(std::int64_t{height} * m.ascent, cellUnits));
    cellHeight_ = height;
  } else {  // the em is given
    // Widened before negating, since the lowest int has no positive counterpart in 32 bits.
    const std::int64_t em = -std::int64_t{height};
    emSize26_6_ = 64 * em;
    const std::int64_t ascent = RoundedDiv(em * m.ascent, m.unitsPerEm);
    const std::int64_t cell = ascent + RoundedDiv(em * m.descent, m.unitsPerEm);
    // Characters near 2^31 pixels high have a taller cell than 32-bit pixel
    // coordinates can hold.
    if (cell > std::numeric_limits<int>::max()) {
      throw std::runtime_error("font height " + std::to_string(height) +
                               " is too large: its cell would be " + std::to_string(cell) +
                               " pixels high");
    }
    ascent_ = static_cast<int>(ascent);
    cellHeight_ = static_cast<int>(cell);
  }
}

void TFaceAtHeight::Render(unsigned char character) {
  glyphs_[character] = engine_->Render(*this, character);
}

TGlyph TFontEngine::Render(const TFaceAtHeight& atHeight, unsigned char character) {
  FT_Face face = handles_->face;
  if (faceSetInFreeType_ != &atHeight) {
    // FreeType takes the size as a long, which on Windows cannot hold an em of
    // more than 2^25 pixels.
    const auto emSize = static_cast<FT_F26Dot6>(atHeight.emSize26_6_);
    if (emSize != atHeight.emSize26_6_) Check(FT_Err_Invalid_Pixel_Size, "FT_Set_Char_Size");
    // At 72 dots per inch a point is one pixel, so the em passes through unscaled.
    Check(FT_Set_Char_Size(face, 0, emSize, 72, 72), "FT_Set_Char_Size");
    // Recorded only after success, so a failed size is set again next time.
    faceSetInFreeType_ = &atHeight;
  }
  Check(FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), "FT_Load_Char");
  FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;

  TGlyph glyph;
  glyph.Left = slot->bitmap_left;
  glyph.Top = slot->bitmap_top;
  glyph.Width = static_cast<int>(bitmap.width);
  glyph.Height = static_cast<int>(bitmap.rows);
  // Rounds 1/64 pixels to whole ones: 416 (6.5 pixels) becomes 448 >> 6 = 7.
  glyph.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
  for (int y = 0; y < glyph.Height; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
    const auto isSet = [row](int x) { return ((row[x / 8] >> (7 - x % 8)) & 1) != 0; };
    for (int x = 0; x < glyph.Width;) {
      if (!isSet(x)) {
        ++x;
        continue;
      }
      const int begin = x;
      while (x < glyph.Width && isSet(x))
        ++x;
      glyph.Runs.push_back({y, begin, x});
    }
  }
  return glyph;
}

}  // namespace draw2d
