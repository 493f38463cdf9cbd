// SPDX-License-Identifier: GPL-2.0-or-later
// Screenshots as 8-bit indexed PNG files through libpng: the pixel values are the colour numbers
// and the palette is the display's at that moment.
#include "platform/run_tools/png.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/run_tools/output_files.h"

namespace platform {
namespace {

// Turns a Raster and its Palette into PNG bytes in memory and reads such a file back. EncodePng
// makes the bytes both for WritePng, which puts them in a plain file, and for WriteScreenshot,
// which passes them to WriteOutput. In both directions a libpng error goes to OnPngError, which
// leaves the message in the caller's error string and jumps to the setjmp in WriteRows or
// ReadRows. Those return false, and their caller destroys the libpng structures.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void OnPngError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  // An error handler may not return to libpng, so the jump comes last, once the message is stored.
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

// Given a null flush function, libpng would use its own, which takes the io pointer for a FILE;
// here it is a string.
void NoFlush(png_structp) {}

// Kept apart from the callers so that no object with a destructor lives across the longjmp.
bool WriteRows(png_structp png, png_infop info, std::string& bytes, const Raster& pixels,
               const Palette& palette) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y) {
    png_write_row(png, &pixels[y * kScreenWidth]);
  }
  png_write_end(png, info);
  return true;
}

bool ReadRows(png_structp png, png_infop info, std::FILE* file, Raster& pixels, Palette& palette,
              std::string& error) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  // Checked before a row is read, because png_read_row stores as many pixels as the file's own
  // width gives, and a wider picture would run past the Raster.
  if (png_get_image_width(png, info) != kScreenWidth ||
      png_get_image_height(png, info) != kScreenHeight ||
      png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_bit_depth(png, info) != 8) {
    error = "not an 8-bit indexed 640 x 350 picture";
    return false;
  }
  png_colorp colours = nullptr;
  int count = 0;
  // The colours stay owned by libpng and last until the structures are destroyed, so they are
  // copied and not freed.
  png_get_PLTE(png, info, &colours, &count);
  if (count != 16) {
    error = "the palette does not hold 16 colours";
    return false;
  }
  for (int i = 0; i < 16; ++i) palette[i] = {colours[i].red, colours[i].green, colours[i].blue};
  for (int y = 0; y < kScreenHeight; ++y) {
    png_read_row(png, &pixels[y * kScreenWidth], nullptr);
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool EncodePng(const Raster& pixels, const Palette& palette, std::string& bytes,
               std::string& error) {
  bytes.clear();
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool encoded = info != nullptr && WriteRows(png, info, bytes, pixels, palette);
  // Null pointers are accepted, so this one call serves a failed creation, a failed encoding and a
  // success.
  png_destroy_write_struct(&png, &info);
  return encoded;
}

bool WritePng(const std::string& path, const Raster& pixels, const Palette& palette,
              std::string& error) {
  std::string bytes;
  if (!EncodePng(pixels, palette, bytes, error)) return false;
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = "cannot create the file";
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  // Buffered bytes may fail to reach the file only at the close, so its result counts. The release
  // keeps FileCloser from closing a second time, and fclose stands first so that a short write
  // still closes the file.
  if (std::fclose(file.release()) != 0 || !written) {
    error = "cannot write the file";
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, Raster& pixels, Palette& palette, std::string& error) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = "cannot open the file";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool read = info != nullptr && ReadRows(png, info, file.get(), pixels, palette, error);
  png_destroy_read_struct(&png, &info, nullptr);
  return read;
}

void WriteScreenshot(const std::string& path) {
  auto pixels = std::make_unique<Raster>();
  RenderScreen(*pixels);
  std::string bytes, error;
  if (!EncodePng(*pixels, CurrentPalette(), bytes, error)) {
    std::fprintf(stderr, "tolimoza: cannot make the screenshot %s: %s\n", path.c_str(),
                 error.c_str());
    return;
  }
  // WriteOutput reports its own failures, so there is no result to check.
  WriteOutput(path, "screenshot", bytes);
}

}  // namespace platform
