// SPDX-License-Identifier: GPL-2.0-or-later
// The game's icon as files. The screen's pixels are 48/35 as tall as wide, so the cut-out is
// stretched to that before it is fitted to the square: by area, in linear light, so that edges
// stay sharp when it grows and colours stay true when it shrinks.
#include "tools/icon_image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace icon {
namespace {

constexpr double kPixelAspect = 48.0 / 35.0;  // height of a screen pixel over its width
constexpr double kFill = 15.0 / 16.0;         // of the square's side that the picture spans

struct Linear {  // premultiplied by alpha
  double red = 0, green = 0, blue = 0, alpha = 0;
};

double ToLinear(std::uint8_t value) {
  const double v = value / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

std::uint8_t FromLinear(double value) {
  const double v = value <= 0.0031308 ? value * 12.92 : 1.055 * std::pow(value, 1 / 2.4) - 0.055;
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// Side of the square, in screen pixel widths.
double SquareSide(const Picture& picture) {
  return std::max(picture.width, static_cast<int>(std::ceil(picture.height * kPixelAspect))) /
         kFill;
}

struct Tap {
  int source;
  double weight;  // the part of the destination pixel that the source pixel covers
};

// For each of destLength pixels, the source pixels under it when source pixel j spans
// [offset + j * scale, offset + (j + 1) * scale).
std::vector<std::vector<Tap>> Taps(int destLength, int sourceLength, double scale, double offset) {
  std::vector<std::vector<Tap>> taps(destLength);
  for (int i = 0; i < destLength; ++i) {
    const double from = (i - offset) / scale;
    const double to = (i + 1 - offset) / scale;
    const int first = std::max(0, static_cast<int>(std::floor(from)));
    const int last = std::min(sourceLength, static_cast<int>(std::ceil(to)));
    for (int j = first; j < last; ++j) {
      const double overlap = std::min<double>(to, j + 1) - std::max<double>(from, j);
      if (overlap > 0) taps[i].push_back({j, overlap * scale});
    }
  }
  return taps;
}

void Accumulate(Linear& sum, const Linear& value, double weight) {
  sum.red += value.red * weight;
  sum.green += value.green * weight;
  sum.blue += value.blue * weight;
  sum.alpha += value.alpha * weight;
}

// The picture fitted to sizePx x sizePx as 8-bit RGBA, straight (not premultiplied) alpha.
std::vector<std::uint8_t> Fit(const Picture& picture, int sizePx) {
  const double scaleX = sizePx / SquareSide(picture);
  const double scaleY = scaleX * kPixelAspect;
  const auto across = Taps(sizePx, picture.width, scaleX, (sizePx - picture.width * scaleX) / 2);
  const auto down = Taps(sizePx, picture.height, scaleY, (sizePx - picture.height * scaleY) / 2);

  std::vector<Linear> rows(static_cast<std::size_t>(sizePx) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < sizePx; ++x) {
      for (const Tap& tap : across[x]) {
        const platform::Rgb& rgb = picture.pixels[y * picture.width + tap.source];
        Accumulate(rows[y * sizePx + x],
                   {ToLinear(rgb.red), ToLinear(rgb.green), ToLinear(rgb.blue), 1}, tap.weight);
      }
    }
  }
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(sizePx) * sizePx * 4);
  for (int y = 0; y < sizePx; ++y) {
    for (int x = 0; x < sizePx; ++x) {
      Linear sum;
      for (const Tap& tap : down[y]) Accumulate(sum, rows[tap.source * sizePx + x], tap.weight);
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * sizePx + x) * 4];
      if (sum.alpha > 0) {
        out[0] = FromLinear(sum.red / sum.alpha);
        out[1] = FromLinear(sum.green / sum.alpha);
        out[2] = FromLinear(sum.blue / sum.alpha);
      }
      out[3] = static_cast<std::uint8_t>(std::lround(std::min(sum.alpha, 1.0) * 255));
    }
  }
  return rgba;
}

void OnPngError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Kept apart from the caller so that no object with a destructor lives across the longjmp.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, const std::uint8_t* rgba,
               int sizePx) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, sizePx, sizePx, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < sizePx; ++y) png_write_row(png, &rgba[y * sizePx * 4]);
  png_write_end(png, info);
  return true;
}

std::string Hex(const platform::Rgb& rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text;
}

}  // namespace

Picture CutOut(const platform::Raster& raster, const platform::Palette& palette, int left, int top,
               int width, int height) {
  Picture picture{width, height, {}};
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      picture.pixels.push_back(palette[raster[y * platform::kScreenWidth + x] & 15]);
    }
  }
  return picture;
}

bool WriteIconPng(const std::string& path, const Picture& picture, int sizePx, std::string& error) {
  const std::vector<std::uint8_t> rgba = Fit(picture, sizePx);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot create the file";
    return false;
  }
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool written = info != nullptr && WriteRows(png, info, file, rgba.data(), sizePx);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(file) != 0 && written) {
    error = "cannot write the file";
    return false;
  }
  return written;
}

// Each run reaches half a pixel into the next run and the next row, which are drawn over it
// later: a renderer that smooths edges then leaves no seams between them.
bool WriteIconSvg(const std::string& path, const Picture& picture, std::string& error) {
  const double side = SquareSide(picture);
  char text[200];
  std::snprintf(
      text, sizeof text,
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
      "viewBox=\"0 0 %.3f %.3f\">\n<g transform=\"translate(%.3f %.3f) scale(1 %.6f)\">\n",
      side, side, (side - picture.width) / 2, (side - picture.height * kPixelAspect) / 2,
      kPixelAspect);
  std::string svg = text;
  for (int y = 0; y < picture.height; ++y) {
    const double height = y + 1 < picture.height ? 1.5 : 1;
    for (int x = 0; x < picture.width;) {
      const platform::Rgb& colour = picture.pixels[y * picture.width + x];
      int end = x + 1;
      while (end < picture.width && picture.pixels[y * picture.width + end] == colour) ++end;
      const double width = end - x + (end < picture.width ? 0.5 : 0);
      std::snprintf(text, sizeof text,
                    "<rect x=\"%d\" y=\"%d\" width=\"%g\" height=\"%g\" "
                    "fill=\"%s\"/>\n",
                    x, y, width, height, Hex(colour).c_str());
      svg += text;
      x = end;
    }
  }
  svg += "</g>\n</svg>\n";
  std::ofstream out(path, std::ios::binary);
  out << svg;
  if (!out.flush()) {
    error = "cannot write the file";
    return false;
  }
  return true;
}

}  // namespace icon
