// SPDX-License-Identifier: MIT
// PNG output of a surface or part of it, for failing tests and for people to look at.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/surface.h"

namespace gdi {

bool WritePng(const TSurface& surface, const std::string& path);
bool WritePng(const uint32_t* pixels, int width, int height, int stride, const std::string& path);

}   // namespace gdi
