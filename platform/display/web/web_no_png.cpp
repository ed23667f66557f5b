// PNG output in the page: there is no libpng for the browser and no file to write to, so writing a PNG
// fails, as it does on the desktop when a file cannot be made. Only a headless display asked to save its
// frames (tests on the desktop) writes PNGs; the page never asks.
#include "platform/gdi/surface.h"

namespace gdi {

bool WritePng(const TSurface&, const std::string&) { return false; }

bool WritePng(const uint32_t*, int, int, int, const std::string&) { return false; }

}  // namespace gdi
