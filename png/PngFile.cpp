#include "png/PngFile.hpp"

#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace draw2d {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw std::runtime_error(path + ": " + what);
}

std::string SystemReason(int error) {
  return std::generic_category().message(error);
}

// Pixels x to x + 7 of row, all of `pair`'s colour (a colour in both halves).
bool EightOfColour(const TColor* row, int x, std::uint64_t pair) {
  std::array<std::uint64_t, 4> words{};
  std::memcpy(words.data(), row + x, sizeof(words));
  return ((words[0] ^ pair) | (words[1] ^ pair) | (words[2] ^ pair) | (words[3] ^ pair)) == 0;
}

// The end of the run of row[x]'s colour that starts at x. Eight pixels are
// compared at a time, without a branch among them: the pictures are runs of
// one colour, many of them hundreds of pixels long, and a pixel-by-pixel
// comparison was most of the time the writer spends outside libpng.
int RunEnd(const TColor* row, int x, int width) {
  const TColor colour = row[x];
  const std::uint64_t pair = (std::uint64_t{colour} << 32) | colour;
  for (++x; x + 8 <= width && EightOfColour(row, x, pair); x += 8) {
  }
  while (x < width && row[x] == colour)
    ++x;
  return x;
}

// The image's colours in order of first appearance, or nothing when there
// are more than 256. A palette stores a third of the bytes of RGB.
std::optional<std::vector<TColor>> FewColours(const TBitmap& image) {
  std::vector<TColor> colours;
  for (int y = 0; y < image.Height(); ++y) {
    const TColor* row = image.Row(y);
    for (int x = 0; x < image.Width(); x = RunEnd(row, x, image.Width())) {
      if (std::find(colours.begin(), colours.end(), row[x]) != colours.end()) continue;
      if (colours.size() == 256) return std::nullopt;
      colours.push_back(row[x]);
    }
  }
  return colours;
}

// One row as palette indices, a run at a time; every colour of the row is in
// the palette.
void IndexRow(const TColor* row, int width, const std::vector<TColor>& palette, png_byte* out) {
  std::size_t index = 0;
  for (int x = 0; x < width;) {
    const int end = RunEnd(row, x, width);
    if (palette[index] != row[x])
      index = static_cast<std::size_t>(std::find(palette.begin(), palette.end(), row[x]) -
                                       palette.begin());
    std::fill(out + x, out + end, static_cast<png_byte>(index));
    x = end;
  }
}

void RgbRow(const TColor* row, int width, png_byte* out) {
  for (int x = 0; x < width; ++x, out += 3) {
    out[0] = static_cast<png_byte>(row[x] >> 16);
    out[1] = static_cast<png_byte>(row[x] >> 8);
    out[2] = static_cast<png_byte>(row[x]);
  }
}

// What libpng's callbacks report back: the sink's exception, or libpng's text.
struct TWriteState {
  const TPngSink* Sink;
  std::exception_ptr SinkFailure;
  std::array<char, 200> Message{};
};

bool Deliver(TWriteState& state, std::span<const std::uint8_t> bytes) noexcept {
  try {
    (*state.Sink)(bytes);
    return true;
  } catch (...) {
    state.SinkFailure = std::current_exception();
    return false;
  }
}

// The callbacks run inside libpng's C frames, which an exception must not
// cross: failures leave through png_error's longjmp back to EncodeRows.
void WriteCallback(png_struct* png, png_byte* data, std::size_t length) {
  auto* state = static_cast<TWriteState*>(png_get_io_ptr(png));
  if (!Deliver(*state, {data, length})) png_error(png, "the output failed");
}

void FlushCallback(png_struct* /*png*/) {}  // the sink sees every byte as it comes

[[noreturn]] void ErrorCallback(png_struct* png, const char* message) {
  auto* state = static_cast<TWriteState*>(png_get_error_ptr(png));
  const std::size_t length = std::min(std::strlen(message), state->Message.size() - 1);
  std::copy_n(message, length, state->Message.data());
  png_longjmp(png, 1);
}

// The working memory of one encoding at a time on each thread, kept for the
// next: the compressor's window and tables (about 280 KiB) come from it, and
// given back to the system after each picture, as the allocator does with
// memory of that size, they would be taken again, page by page, by the next.
// Handed out in order and taken back all at once, when the writer is done;
// left unset, so that only the pages an encoding uses are ever touched.
class TEncoderMemory {
 public:
  static constexpr std::size_t kBytes = std::size_t{512} * 1024;

  // The thread's memory, or nullptr while an encoding on this thread has it.
  static TEncoderMemory* Claim() {
    thread_local TEncoderMemory memory;
    if (memory.claimed_) return nullptr;
    memory.claimed_ = true;
    memory.used_ = 0;
    return &memory;
  }
  void Release() { claimed_ = false; }

  static png_voidp Allocate(png_struct* png, png_alloc_size_t size) {
    auto* memory = static_cast<TEncoderMemory*>(png_get_mem_ptr(png));
    constexpr std::size_t kAlignment = alignof(std::max_align_t);
    const std::size_t start = (memory->used_ + kAlignment - 1) / kAlignment * kAlignment;
    if (size <= kBytes - start) {
      if (!memory->bytes_)
        memory->bytes_ = std::make_unique_for_overwrite<std::max_align_t[]>(kBytes / kAlignment);
      memory->used_ = start + size;
      return reinterpret_cast<png_byte*>(memory->bytes_.get()) + start;
    }
    return std::malloc(size);  // NOLINT(cppcoreguidelines-no-malloc): libpng frees it by Free
  }
  static void Free(png_struct* png, png_voidp pointer) {
    const auto* memory = static_cast<TEncoderMemory*>(png_get_mem_ptr(png));
    const auto* bytes = reinterpret_cast<const png_byte*>(memory->bytes_.get());
    const auto* at = static_cast<const png_byte*>(pointer);
    if (bytes != nullptr && at >= bytes && at < bytes + kBytes) return;  // taken back at Release
    std::free(pointer);  // NOLINT(cppcoreguidelines-no-malloc)
  }

 private:
  std::unique_ptr<std::max_align_t[]> bytes_;
  std::size_t used_ = 0;
  bool claimed_ = false;
};

png_struct* CreateWriter(TWriteState& state, TEncoderMemory* memory) {
  if (memory == nullptr)
    return png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, ErrorCallback, nullptr);
  return png_create_write_struct_2(PNG_LIBPNG_VER_STRING, &state, ErrorCallback, nullptr, memory,
                                   TEncoderMemory::Allocate, TEncoderMemory::Free);
}

// Owns libpng's writer and its header, released on every way out.
class TPngWriter {
 public:
  explicit TPngWriter(TWriteState& state)
      : memory_(TEncoderMemory::Claim()), png_(CreateWriter(state, memory_)) {
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
    if (info_ == nullptr) {
      png_destroy_write_struct(&png_, nullptr);
      if (memory_ != nullptr) memory_->Release();
      throw std::runtime_error("libpng: out of memory");
    }
    png_set_write_fn(png_, &state, WriteCallback, FlushCallback);
  }
  ~TPngWriter() {
    png_destroy_write_struct(&png_, &info_);
    if (memory_ != nullptr) memory_->Release();
  }
  TPngWriter(const TPngWriter&) = delete;
  TPngWriter& operator=(const TPngWriter&) = delete;

  png_struct* Png() const { return png_; }
  png_info* Info() const { return info_; }

 private:
  TEncoderMemory* memory_;
  png_struct* png_;
  png_info* info_ = nullptr;
};

struct TRows {
  const TBitmap* Image;
  const std::vector<TColor>* Palette;  // null: RGB
  png_byte* Buffer;                    // one converted row
};

// libpng reports an error by a longjmp back into this frame. Neither this
// frame nor the callbacks hold anything with a destructor, so the jump skips
// no clean-up; the caller owns all memory.
bool EncodeRows(png_struct* png, png_info* info, const TRows& rows) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  const TBitmap& image = *rows.Image;
  const auto width = static_cast<png_uint_32>(image.Width());
  const auto height = static_cast<png_uint_32>(image.Height());
  if (rows.Palette != nullptr) {
    std::array<png_color, 256> entries{};
    for (std::size_t i = 0; i < rows.Palette->size(); ++i) {
      const TColor colour = (*rows.Palette)[i];
      entries[i] = {static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                    static_cast<png_byte>(colour)};
    }
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, entries.data(), static_cast<int>(rows.Palette->size()));
  } else {
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  }
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  // No row filters: the pictures are mostly flat colour and compress well
  // anyway, and the adaptive filters cost most of the run time.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_NO_FILTERS);
  png_write_info(png, info);
  for (int y = 0; y < image.Height(); ++y) {
    if (rows.Palette != nullptr)
      IndexRow(image.Row(y), image.Width(), *rows.Palette, rows.Buffer);
    else
      RgbRow(image.Row(y), image.Width(), rows.Buffer);
    png_write_row(png, rows.Buffer);
  }
  png_write_end(png, nullptr);
  return true;
}

// Owns a png_image for reading: png_image_free runs on every way out.
class TPngImage {
 public:
  TPngImage() { image_.version = PNG_IMAGE_VERSION; }
  ~TPngImage() { png_image_free(&image_); }
  TPngImage(const TPngImage&) = delete;
  TPngImage& operator=(const TPngImage&) = delete;

  png_image& Get() { return image_; }

 private:
  png_image image_{};
};

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

void WritePng(const TBitmap& image, const TPngSink& sink) {
  if (image.Width() == 0 || image.Height() == 0)
    throw std::runtime_error("cannot write an empty image");
  const std::optional<std::vector<TColor>> palette = FewColours(image);
  std::vector<png_byte> buffer(static_cast<std::size_t>(image.Width()) * (palette ? 1 : 3));
  TWriteState state{&sink, nullptr, {}};
  const TPngWriter writer(state);
  if (EncodeRows(writer.Png(), writer.Info(),
                 {&image, palette ? &*palette : nullptr, buffer.data()}))
    return;
  if (state.SinkFailure) std::rethrow_exception(state.SinkFailure);
  throw std::runtime_error(std::string("libpng: ") + state.Message.data());
}

void WritePng(const TBitmap& image, const std::string& path) {
  FileHandle file(std::fopen(path.c_str(), "wb"));
  if (!file) Fail(path, "cannot create the file: " + SystemReason(errno));
  try {
    WritePng(image, [&file](std::span<const std::uint8_t> bytes) {
      if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        throw std::runtime_error("cannot write the file: " + SystemReason(errno));
    });
    if (std::fclose(file.release()) != 0)
      throw std::runtime_error("cannot write the file: " + SystemReason(errno));
  } catch (const std::runtime_error& error) {
    Fail(path, error.what());
  }
}

TBitmap ReadPng(const std::string& path) {
  TPngImage owner;
  png_image& header = owner.Get();
  if (png_image_begin_read_from_file(&header, path.c_str()) == 0) Fail(path, header.message);
  header.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(header));
  if (png_image_finish_read(&header, nullptr, rgb.data(), 0, nullptr) == 0)
    Fail(path, header.message);
  TBitmap image(static_cast<int>(header.width), static_cast<int>(header.height), clBlack);
  std::size_t i = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x, i += 3) {
      image.SetPixel(x, y, RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
    }
  }
  return image;
}

}  // namespace draw2d
