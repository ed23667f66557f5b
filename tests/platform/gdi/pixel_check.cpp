// SPDX-License-Identifier: MIT
// Picture comparison with PNG output on failure (see pixel_check.h).
#include "pixel_check.h"
#include "platform/gdi/png_output.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface_dc.h"

#include <cstdlib>
#include <sstream>

namespace gditest {

namespace {

// Builds surfaces from character pictures, compares surfaces pixel by pixel and saves both sides
// as PNG files when they differ. MatchesPicture goes through PictureSurface into SameSurface,
// which asks OutputPath for file names once a mismatch is found. OutputPath falls back to the
// runner's temporary directory when the environment variable is unset or empty or mkdir fails, and
// trims that directory's slash because it adds its own. Slashes in a test name become underscores,
// or they would read as directories.
std::string OutputPath(const std::string& tag, const char* kind) {
    const char* dir = std::getenv("KIVREL_TEST_OUT");
    const std::string temp = ::testing::TempDir();   // the test runner's own, ending in '/'
    std::string base = dir && *dir ? dir : temp.substr(0, temp.size() - 1);
    std::string cmd = "mkdir -p '" + base + "'";
    if (std::system(cmd.c_str()) != 0) base = temp.substr(0, temp.size() - 1);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "gdi";
    for (char& c : name)
        if (c == '/') c = '_';
    return base + "/" + name + (tag.empty() ? "" : "-" + tag) + "-" + kind + ".png";
}

}   // namespace

TPalette DefaultPalette() { return TPalette{{'.', 0xFFFFFF}, {'#', 0x000000}}; }

gdi::TSurface PictureSurface(const std::vector<std::string>& rows, const TPalette& palette) {
    int h = static_cast<int>(rows.size());
    // The first row sets the width, so the other rows must be just as long; no rows give a 0 by 0
    // surface.
    int w = h ? static_cast<int>(rows[0].size()) : 0;
    gdi::TSurface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto it = palette.find(rows[y][x]);
            // A character the palette lacks becomes magenta, which stands out as a mismatch
            // against a drawing without that colour.
            s.Pixels()[y * w + x] = it == palette.end() ? 0xFF00FF : it->second;
        }
    return s;
}

::testing::AssertionResult SameSurface(const gdi::TSurface& got, const gdi::TSurface& expected,
                                       const std::string& tag) {
    std::ostringstream why;
    if (got.Width() != expected.Width() || got.Height() != expected.Height()) {
        why << "size " << got.Width() << "x" << got.Height() << ", expected " << expected.Width() << "x"
            << expected.Height();
    } else {
        int bad = 0;
        for (int y = 0; y < got.Height(); ++y)
            for (int x = 0; x < got.Width(); ++x)
                if (got.At(x, y) != expected.At(x, y)) {
                    // The message lists the first eight mismatches, while the count goes on to the
                    // end.
                    if (bad < 8)
                        why << " (" << x << "," << y << ")=" << std::hex << got.At(x, y) << " not "
                            << expected.At(x, y) << std::dec;
                    ++bad;
                }
        if (bad == 0) return ::testing::AssertionSuccess();
        why << "  [" << bad << " pixels differ]";
    }
    std::string gotPath = OutputPath(tag, "got"), expectedPath = OutputPath(tag, "expected");
    gdi::WritePng(got, gotPath);
    gdi::WritePng(expected, expectedPath);
    return ::testing::AssertionFailure() << why.str() << "\n  see " << gotPath << " and " << expectedPath;
}

::testing::AssertionResult MatchesPicture(const gdi::TSurface& got, const std::vector<std::string>& rows,
                                          const TPalette& palette, const std::string& tag) {
    return SameSurface(got, PictureSurface(rows, palette), tag);
}

HDC WholeSurfaceDC(gdi::TSurface& surface, POINT origin) {
    RECT all{0, 0, static_cast<int16_t>(surface.Width()), static_cast<int16_t>(surface.Height())};
    return gdi::CreateSurfaceDC(&surface, origin, gdi::TRegion(all));
}

void FillPattern(gdi::TSurface& s) {
    // The sums 37x + 101y are distinct on a surface up to 101 pixels wide, and an odd multiplier
    // keeps them distinct in the low 24 bits while they stay below 2^24. Pixel (1, 0) becomes
    // 0x049695.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            s.Pixels()[y * s.Width() + x] = static_cast<uint32_t>((x * 37 + y * 101) * 2654435761u) & 0xFFFFFF;
}

}   // namespace gditest
