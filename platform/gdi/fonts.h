// The one bitmap font of the platform: 8 x 16 single-byte and 16 x 16 double-byte glyphs for code page
// 932, loaded from the Shinonome and Unifont PCF files with FreeType, cached as 1-bit rows.
// Not a font manager: there is one face and one size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gdi {

constexpr int FONT_HEIGHT = 16;
constexpr int FONT_ASCENT = 14;
constexpr int FONT_DESCENT = 2;
constexpr int FONT_HALF_WIDTH = 8;
constexpr int FONT_FULL_WIDTH = 16;

// One glyph: row r's pixel x is bit (15 - x) of Rows[r]; Width is 8 or 16.
struct TGlyph {
    uint16_t Rows[FONT_HEIGHT];
    uint8_t Width;
};

const TGlyph& SingleByteGlyph(uint8_t byte);
const TGlyph& DoubleByteGlyph(uint8_t lead, uint8_t trail);
const TGlyph& PlaceholderGlyph(int width);   // the visible box drawn for a character no font has

// Shift-JIS lead and trail to a JIS X 0208 code (row * 256 + cell); false when the pair is not in
// its 94 x 94 rows.
bool SjisToJis(uint8_t lead, uint8_t trail, uint16_t& jis);

// Opens the font files, searching dirs in order. Answers the message for the first file that cannot be
// used (which file, what is wrong with it, which package to install), empty when all can; what could not
// be opened draws the placeholder. Called with the X11 font directories on the first glyph.
std::string LoadFonts(const std::vector<std::string>& dirs);
// LoadFonts, and on a problem the message on stderr and exit code 2 (for tools, before any window).
void LoadFontsOrExit(const std::vector<std::string>& dirs);
// Whether the font files of the X11 font directories are there, non-empty and readable: the message for
// the first that is not, empty when all are. Cheap (only looks), for the program's start.
std::string CheckFontFiles();

// Starts reading and inflating the 16-dot font files of the X11 font directories on a second thread, so
// that the work overlaps other start-up work; the first glyph then only opens them. Reading ahead
// changes nothing else: a file missing is reported by LoadFontsOrExit as before.
void PrefetchFonts();

}  // namespace gdi
