// SPDX-License-Identifier: GPL-2.0-or-later
// Screenshots: the screen as an 8-bit indexed PNG whose pixel values are the colour numbers.
#pragma once

#include <string>

#include "platform/state/screen.h"

namespace platform {

// The pixels with the palette as the bytes of a PNG file; false with the reason in error.
bool EncodePng(const Raster& pixels, const Palette& palette, std::string& bytes,
               std::string& error);
// Writes the pixels with the palette; on failure returns false with the reason in error.
bool WritePng(const std::string& path, const Raster& pixels, const Palette& palette,
              std::string& error);
// Reads such a PNG back (for tests and tools); false with the reason when it is not one.
bool ReadPng(const std::string& path, Raster& pixels, Palette& palette, std::string& error);

// The screen as it looks now, written to path as an output of the run (see output_files.h).
void WriteScreenshot(const std::string& path);

}  // namespace platform
