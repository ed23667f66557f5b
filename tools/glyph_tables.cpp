// SPDX-License-Identifier: MIT
// Build step: renders every glyph the program can show from the Debian font packages with FreeType and
// writes them as the C++ source of the glyph tables (platform/gdi/glyphs/glyph_tables.h). The kanji
// font is indexed by JIS code, the 8 x 16 font by byte; code-page-932 characters outside JIS X 0208 (NEC
// row 13, IBM extensions) come from Unifont through their Unicode code point (glibc iconv "CP932"),
// centred in the cell when Unifont draws them 8 pixels wide. Bitmaps are taken exactly: no anti-aliasing,
// no scaling. A font file missing is reported with the package to install, and nothing is written.
// Usage: kivrel_glyph_tables OUTPUT.cpp FONT_DIR...
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GZIP_H
#include <iconv.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/glyphs/glyph_tables.h"

namespace gdi {
bool SjisToJis(uint8_t lead, uint8_t trail, uint16_t& jis);   // platform/gdi/cp932.cpp
}

namespace {

constexpr int ASCENT = 14;   // the fonts' ascent: a bitmap's top is measured from here
constexpr int HALF_WIDTH = 8, FULL_WIDTH = 16;

struct TFontFile {
    const char* File;
    const char* Package;
    const char* Licence;
};
const TFontFile KANJI{"shnmk16.pcf.gz", "xfonts-shinonome", "public domain"};
const TFontFile ROMAN{"shnm8x16r.pcf.gz", "xfonts-shinonome", "public domain"};
const TFontFile UNIFONT{"unifont.pcf.gz", "xfonts-unifont", "GPL-2+ with the GNU font embedding exception"};

using TRows = std::array<uint16_t, glyphs::GLYPH_HEIGHT>;

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "kivrel_glyph_tables: %s\n", message.c_str());
    std::exit(2);
}

std::vector<FT_Byte> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<FT_Byte>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void* FtAlloc(FT_Memory, long size) { return std::malloc(static_cast<size_t>(size)); }
void FtFree(FT_Memory, void* block) { std::free(block); }
void* FtRealloc(FT_Memory, long, long size, void* block) { return std::realloc(block, static_cast<size_t>(size)); }

// A gzip file inflated whole: FreeType's gzip stream inflates again from the start at every seek backwards,
// which is every glyph. The size is the gzip trailer's (modulo 2^32, ample for a bitmap font; a file cut
// short gives any number there, so sizes past 256 MiB are refused). Empty when the file does not inflate.
std::vector<FT_Byte> Inflated(const std::vector<FT_Byte>& packed) {
    const size_t n = packed.size();
    if (n < 2 || packed[0] != 0x1F || packed[1] != 0x8B) return packed;   // not compressed
    if (n < 18) return {};
    FT_ULong size =
        packed[n - 4] | packed[n - 3] << 8 | packed[n - 2] << 16 | static_cast<FT_ULong>(packed[n - 1]) << 24;
    if (size == 0 || size > (256u << 20)) return {};
    std::vector<FT_Byte> bytes(size);
    FT_MemoryRec_ memory{nullptr, FtAlloc, FtFree, FtRealloc};
    FT_ULong length = size;
    if (FT_Gzip_Uncompress(&memory, bytes.data(), &length, packed.data(), n) != 0 || length != size) return {};
    return bytes;
}

struct TFace {
    std::vector<FT_Byte> Bytes;   // FreeType reads the face from these for as long as it lives
    FT_Face Face = nullptr;
    std::string Path;
};

// Opens file from the first of dirs that has it; a fresh face has no charmap selected (every lookup
// would give glyph 0), so the first is selected. A file missing, empty or unreadable as a font is named,
// with the package that brings it.
void OpenFace(FT_Library library, const std::vector<std::string>& dirs, const TFontFile& font, TFace& face) {
    for (const std::string& dir : dirs) {
        std::string path = dir + "/" + font.File;
        if (!std::filesystem::exists(path)) continue;
        const std::string broken = std::string("font file ") + path +
                                   " is not a font that can be read; reinstall the package " + font.Package;
        std::vector<FT_Byte> packed = ReadFile(path);
        if (packed.empty())
            Fail(std::string("font file ") + path + " is empty; reinstall the package " + font.Package);
        face.Bytes = Inflated(packed);
        face.Path = path;
        if (face.Bytes.empty() || FT_New_Memory_Face(library, face.Bytes.data(),
                                                     static_cast<FT_Long>(face.Bytes.size()), 0, &face.Face) != 0)
            Fail(broken);
        if (face.Face->num_charmaps > 0) FT_Set_Charmap(face.Face, face.Face->charmaps[0]);
        return;
    }
    std::string searched;
    for (const std::string& dir : dirs) searched += " " + dir;
    Fail(std::string("font file ") + font.File + " not found (looked in" + searched + "); install the package " +
         font.Package);
}

// Renders glyph code of face into rows at horizontal offset dx within a cell width wide; false when the
// face has no such glyph.
bool Render(FT_Face face, FT_ULong code, int dx, int width, TRows& rows) {
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
    const FT_Bitmap& b = face->glyph->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    int top = ASCENT - face->glyph->bitmap_top;
    int left = dx + face->glyph->bitmap_left;
    for (int r = 0; r < static_cast<int>(b.rows); ++r) {
        int y = top + r;
        if (y < 0 || y >= glyphs::GLYPH_HEIGHT) continue;
        const unsigned char* src = b.buffer + r * b.pitch;
        for (int c = 0; c < static_cast<int>(b.width); ++c) {
            int x = left + c;
            if (x < 0 || x >= width) continue;
            if ((src[c >> 3] >> (7 - (c & 7))) & 1) rows[y] |= static_cast<uint16_t>(0x8000 >> x);
        }
    }
    return true;
}

// Unicode code point of a code page 932 pair, or 0.
uint32_t CodePoint(iconv_t toUtf32, uint8_t lead, uint8_t trail) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 2, outLeft = sizeof out;
    iconv(toUtf32, nullptr, nullptr, nullptr, nullptr);
    if (iconv(toUtf32, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || outLeft != 4) return 0;
    return static_cast<uint32_t>(out[0]) << 24 | out[1] << 16 | out[2] << 8 | out[3];
}

struct TFonts {
    TFace Kanji, Roman, Unifont;
    iconv_t ToUtf32;
};

enum class TSource { None, Kanji, Unifont };

// The full-width glyph of a pair: the kanji font by JIS code, else Unifont by code point.
TSource DoubleByte(TFonts& fonts, uint8_t lead, uint8_t trail, TRows& rows) {
    rows = {};
    uint16_t jis = 0;
    if (gdi::SjisToJis(lead, trail, jis) && Render(fonts.Kanji.Face, jis, 0, FULL_WIDTH, rows))
        return TSource::Kanji;
    uint32_t cp = CodePoint(fonts.ToUtf32, lead, trail);
    if (cp == 0) return TSource::None;
    FT_Face unifont = fonts.Unifont.Face;
    FT_UInt index = FT_Get_Char_Index(unifont, cp);
    if (index == 0 || FT_Load_Glyph(unifont, index, FT_LOAD_DEFAULT) != 0) return TSource::None;
    int advance = static_cast<int>(unifont->glyph->advance.x >> 6);
    int dx = advance <= HALF_WIDTH ? (FULL_WIDTH - advance) / 2 : 0;
    return Render(unifont, cp, dx, FULL_WIDTH, rows) ? TSource::Unifont : TSource::None;
}

// The glyphs, each once, and the numbers that point at them.
struct TTables {
    std::vector<std::pair<TRows, int>> Glyphs{{TRows{}, 0}};   // number 0: blank, stands for nothing
    std::map<std::pair<TRows, int>, uint16_t> Numbers;
    std::array<uint16_t, 256> Single{};
    std::array<uint16_t, glyphs::GLYPH_LEAD_BYTES * 256> Double{};
    int SingleBytes = 0, FromKanji = 0, FromUnifont = 0;   // characters with a glyph, by font

    uint16_t Add(const TRows& rows, int width) {
        auto [it, added] = Numbers.try_emplace({rows, width}, static_cast<uint16_t>(Glyphs.size()));
        if (added) Glyphs.push_back({rows, width});
        if (Glyphs.size() > 0xFFFF) Fail("too many glyphs for 16-bit numbers");
        return it->second;
    }
};

TTables Build(TFonts& fonts) {
    TTables t;
    for (int b = 0; b < 256; ++b) {
        TRows rows{};
        if (!IsDBCSLeadByte(static_cast<BYTE>(b)) &&
            Render(fonts.Roman.Face, static_cast<FT_ULong>(b), 0, HALF_WIDTH, rows))
            t.Single[b] = t.Add(rows, HALF_WIDTH), ++t.SingleBytes;
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsDBCSLeadByte(static_cast<BYTE>(lead))) continue;
        for (int trail = 0; trail < 256; ++trail) {
            TRows rows{};
            const TSource from = DoubleByte(fonts, static_cast<uint8_t>(lead), static_cast<uint8_t>(trail), rows);
            if (from == TSource::None) continue;
            t.Double[glyphs::DoubleByteSlot(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail))] =
                t.Add(rows, FULL_WIDTH);
            ++(from == TSource::Kanji ? t.FromKanji : t.FromUnifont);
        }
    }
    return t;
}

template <size_t N>
void WriteNumbers(std::FILE* out, const char* declaration, const std::array<uint16_t, N>& numbers) {
    std::fprintf(out, "%s = {", declaration);
    for (size_t i = 0; i < N; ++i) std::fprintf(out, "%s%u,", i % 16 ? " " : "\n    ", numbers[i]);
    std::fprintf(out, "\n};\n\n");
}

void Write(const TTables& t, const TFonts& fonts, const std::string& path) {
    const std::string temporary = path + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "w");
    if (!out) Fail("cannot write " + temporary);
    // The tables carry their fonts' terms: Shinonome's glyphs are public domain, Unifont's GPL-2+, so
    // the tables as a whole (and whatever links them) go out under GPL-2.0-or-later.
    std::fprintf(out, "// SPDX-License-Identifier: GPL-2.0-or-later\n");
    std::fprintf(out, "// Generated by tools/glyph_tables.cpp at build time; do not edit. From:\n");
    for (const auto& [face, font] :
         {std::pair{&fonts.Kanji, &KANJI}, {&fonts.Roman, &ROMAN}, {&fonts.Unifont, &UNIFONT}})
        std::fprintf(out, "//   %s (Debian package %s, %s)\n", face->Path.c_str(), font->Package, font->Licence);
    std::fprintf(out, "#include \"platform/gdi/glyphs/glyph_tables.h\"\n\nnamespace glyphs {\n\n");
    WriteNumbers(out, "const uint16_t GLYPH_SINGLE_BYTE[256]", t.Single);
    WriteNumbers(out, "const uint16_t GLYPH_DOUBLE_BYTE[GLYPH_LEAD_BYTES * 256]", t.Double);
    std::fprintf(out, "const TGlyph GLYPHS[] = {\n");
    for (const auto& [rows, width] : t.Glyphs) {
        std::fprintf(out, "    {{");
        for (int r = 0; r < glyphs::GLYPH_HEIGHT; ++r) std::fprintf(out, "%s0x%04X", r ? "," : "", rows[r]);
        std::fprintf(out, "}, %d},\n", width);
    }
    std::fprintf(out, "};\n\nconst int GLYPH_COUNT = %zu;\n\n}  // namespace glyphs\n", t.Glyphs.size());
    if (std::fclose(out) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) Fail("cannot write " + path);
}

}   // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kivrel_glyph_tables OUTPUT.cpp FONT_DIR...\n");
        return 2;
    }
    const std::vector<std::string> dirs(argv + 2, argv + argc);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) Fail("FreeType could not be started");
    TFonts fonts;
    OpenFace(library, dirs, KANJI, fonts.Kanji);
    OpenFace(library, dirs, ROMAN, fonts.Roman);
    OpenFace(library, dirs, UNIFONT, fonts.Unifont);
    // The charmap of Unifont is Unicode; select it explicitly where the font offers several.
    FT_Select_Charmap(fonts.Unifont.Face, FT_ENCODING_UNICODE);
    fonts.ToUtf32 = iconv_open("UTF-32BE", "CP932");
    if (fonts.ToUtf32 == reinterpret_cast<iconv_t>(-1)) Fail("glibc iconv has no CP932 converter");
    std::printf("glyph tables: rendering code page 932 from %s, %s and %s\n", fonts.Kanji.Path.c_str(),
                fonts.Roman.Path.c_str(), fonts.Unifont.Path.c_str());
    const TTables tables = Build(fonts);
    Write(tables, fonts, argv[1]);
    std::printf(
        "glyph tables: %d single bytes and %d pairs from Shinonome, %d pairs from Unifont; %zu distinct "
        "glyphs written to %s\n",
        tables.SingleBytes, tables.FromKanji, tables.FromUnifont, tables.Glyphs.size() - 1, argv[1]);
    iconv_close(fonts.ToUtf32);
    for (TFace* face : {&fonts.Kanji, &fonts.Roman, &fonts.Unifont}) FT_Done_Face(face->Face);
    FT_Done_FreeType(library);
    return 0;
}
