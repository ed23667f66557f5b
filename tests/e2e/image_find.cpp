// SPDX-License-Identifier: MIT
// A test tool for the end-to-end scripts: finds where one picture lies, pixel for pixel, inside another.
//   kivrel_image_find HAYSTACK.rgb WIDTH HEIGHT NEEDLE.rgb WIDTH HEIGHT
// Both files are raw 8-bit RGB (ImageMagick: convert x.png rgb:x.rgb). Prints "X Y" of the first place
// where every pixel of the needle matches, or nothing and exit status 1 when there is none.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

bool ReadRaw(const char* path, long width, long height, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return width > 0 && height > 0 && out.size() == static_cast<size_t>(width * height * 3);
}

}   // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: kivrel_image_find HAYSTACK.rgb W H NEEDLE.rgb W H\n");
        return 2;
    }
    long hw = std::atol(argv[2]), hh = std::atol(argv[3]), nw = std::atol(argv[5]), nh = std::atol(argv[6]);
    std::vector<unsigned char> hay, needle;
    if (!ReadRaw(argv[1], hw, hh, hay) || !ReadRaw(argv[4], nw, nh, needle)) {
        std::fprintf(stderr, "kivrel_image_find: a file does not hold W x H RGB pixels\n");
        return 2;
    }
    const size_t row = static_cast<size_t>(nw) * 3;
    for (long y = 0; y + nh <= hh; ++y)
        for (long x = 0; x + nw <= hw; ++x) {
            long r = 0;
            while (r < nh && std::memcmp(&hay[((y + r) * hw + x) * 3], &needle[r * nw * 3], row) == 0) ++r;
            if (r == nh) {
                std::printf("%ld %ld\n", x, y);
                return 0;
            }
        }
    return 1;
}
