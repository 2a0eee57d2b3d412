#pragma once

#include <string>

#include "render/Bitmap.hpp"

namespace desktop {

// Writes the bitmap as an 8-bit RGBA PNG (straight alpha). Returns false with a reason in
// `error` when the file cannot be written.
bool WritePng(const std::string& path, const render::Bitmap& bitmap, std::string& error);

}  // namespace desktop
