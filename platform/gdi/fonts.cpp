// Glyph loading and caching. The kanji font is indexed by JIS code, the 8 x 16 font by byte; characters
// of code page 932 outside JIS X 0208 (NEC row 13, IBM extensions) come from Unifont through their
// Unicode code point (glibc iconv "CP932"), centred in the cell when Unifont draws them 8 pixels wide.
#include "platform/gdi/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GZIP_H
#include <iconv.h>

#include <array>
#include <future>
#include <initializer_list>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/gdi/gdi.h"

namespace gdi {

namespace {

struct TFonts {
    FT_Library Library = nullptr;
    FT_Face Kanji = nullptr;     // shnmk16: JIS X 0208, 16 x 16
    FT_Face Roman = nullptr;     // shnm8x16r: JIS X 0201, 8 x 16
    FT_Face Unifont = nullptr;   // Unicode fallback
    iconv_t ToUtf32 = reinterpret_cast<iconv_t>(-1);
};

TFonts fonts;
bool loaded = false;
std::vector<std::string> fontDirs;   // where LoadFontsOrExit looked: Unifont is opened from there later

const std::vector<std::string> X11_FONT_DIRS = {
    "/usr/share/fonts/X11/misc", "/usr/share/fonts/misc", "/usr/share/X11/fonts/misc",
    "/usr/X11R6/lib/X11/fonts/misc", "/usr/local/share/fonts/X11/misc",
};

struct TCacheEntry {
    TGlyph Glyph;
    bool Ready;
};

// Double-byte cache: 60 lead bytes x 256 trail bytes, filled lazily.
std::array<TCacheEntry, 60 * 256> doubleCache{};
std::array<TCacheEntry, 256> singleCache{};

// The bytes of faces opened from memory: FreeType reads them in place for as long as the face lives.
std::map<FT_Face, std::vector<FT_Byte>> faceBytes;

void* FtAlloc(FT_Memory, long size) { return std::malloc(static_cast<size_t>(size)); }
void FtFree(FT_Memory, void* block) { std::free(block); }
void* FtRealloc(FT_Memory, long, long size, void* block) { return std::realloc(block, static_cast<size_t>(size)); }

// A gzip-compressed font read through FreeType's stream is inflated again from its start at every seek
// backwards (each glyph load): a file small enough is inflated once into memory instead. Empty when the
// file is not such a file (too large, not gzip, unreadable); the caller then opens it as a stream.
std::vector<FT_Byte> InflatedFile(const std::string& path) {
    constexpr FT_ULong IN_MEMORY_LIMIT = 2u << 20;
    std::vector<FT_Byte> packed, bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    FT_Byte head[2] = {}, tail[4] = {};   // the gzip magic; the uncompressed size, modulo 2^32
    long packedSize = -1;
    if (std::fread(head, 1, 2, f) == 2 && head[0] == 0x1F && head[1] == 0x8B && std::fseek(f, -4, SEEK_END) == 0 &&
        std::fread(tail, 1, 4, f) == 4)
        packedSize = std::ftell(f);
    FT_ULong size = tail[0] | tail[1] << 8 | tail[2] << 16 | static_cast<FT_ULong>(tail[3]) << 24;
    if (packedSize >= 18 && size > 0 && size <= IN_MEMORY_LIMIT) {
        packed.resize(static_cast<size_t>(packedSize));
        if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(packed.data(), 1, packed.size(), f) != packed.size())
            packed.clear();
    }
    std::fclose(f);
    if (packed.empty()) return bytes;
    bytes.resize(size);
    FT_MemoryRec_ memory{nullptr, FtAlloc, FtFree, FtRealloc};
    FT_ULong length = size;
    if (FT_Gzip_Uncompress(&memory, bytes.data(), &length, packed.data(), packed.size()) != 0 || length != size)
        bytes.clear();
    return bytes;
}

// Font files read and inflated ahead on a thread of their own (see PrefetchFonts), by path.
struct TPrefetchedFile {
    std::string Path;
    std::vector<FT_Byte> Bytes;
};
std::future<std::vector<TPrefetchedFile>> prefetch;
std::vector<TPrefetchedFile> prefetched;

// The bytes read ahead for path, if any (taken: each is used once).
std::vector<FT_Byte> TakePrefetched(const std::string& path) {
    for (TPrefetchedFile& f : prefetched)
        if (f.Path == path) return std::move(f.Bytes);
    return {};
}

FT_Error NewFace(const std::string& path, FT_Face* face) {
    std::vector<FT_Byte> bytes = TakePrefetched(path);
    if (bytes.empty()) bytes = InflatedFile(path);
    if (bytes.empty()) return FT_New_Face(fonts.Library, path.c_str(), 0, face);
    FT_Error error =
        FT_New_Memory_Face(fonts.Library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, face);
    if (error == 0) faceBytes[*face] = std::move(bytes);
    return error;
}

void DoneFace(FT_Face face) {
    FT_Done_Face(face);
    faceBytes.erase(face);
}

// What keeps a font file from being used: missing, empty, unreadable; empty when nothing does.
std::string FileProblem(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return "not found";
    if (!S_ISREG(st.st_mode)) return "is not a file";
    if (st.st_size == 0) return "is empty";
    if (access(path.c_str(), R_OK) != 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
    return {};
}

std::string JoinDirs(const std::vector<std::string>& dirs) {
    std::string joined;
    for (const std::string& dir : dirs) joined += (joined.empty() ? "" : ", ") + dir;
    return joined;
}

// The message for a font that cannot be had: which file, what is wrong with it, what to install.
std::string FontProblem(const std::vector<std::string>& dirs, const std::string& path, const std::string& problem,
                        const char* file, const char* package) {
    if (path.empty())
        return std::string("kivrel: font file ") + file + " not found in " + JoinDirs(dirs) + "; install the package " +
               package;
    return "kivrel: font file " + path + " " + problem + "; reinstall the package " + package;
}

// The first copy of file in dirs that exists, where OpenFace looks first; empty when there is none.
std::string FirstPath(const std::vector<std::string>& dirs, const char* file) {
    for (const std::string& dir : dirs) {
        std::string path = dir + "/" + file;
        struct stat st;
        if (stat(path.c_str(), &st) == 0) return path;
    }
    return {};
}

// Opens file from the first of dirs that has a usable copy; null with the reason in problem otherwise.
FT_Face OpenFace(const std::vector<std::string>& dirs, const char* file, const char* package, std::string& problem) {
    std::string firstPath, firstProblem;
    for (const std::string& dir : dirs) {
        std::string path = dir + "/" + file;
        std::string why = FileProblem(path);
        FT_Face face = nullptr;
        if (why.empty()) {
            if (FT_Error error = NewFace(path, &face); error != 0) {
                char text[64];
                std::snprintf(text, sizeof text, "is not a font that can be read (FreeType error 0x%02X)", error);
                why = text;
            }
        }
        if (why.empty()) {
            // A fresh face has no charmap selected: every lookup would give glyph 0.
            if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
            return face;
        }
        if (why != "not found" && firstPath.empty()) firstPath = path, firstProblem = why;
    }
    problem = FontProblem(dirs, firstPath, firstProblem, file, package);
    return nullptr;
}

// Only looks: a missing or unusable file is reported at start, before it is first needed.
std::string FileCheck(const std::vector<std::string>& dirs, const char* file, const char* package) {
    std::string path = FirstPath(dirs, file);
    std::string problem = path.empty() ? "not found" : FileProblem(path);
    return problem.empty() ? std::string() : FontProblem(dirs, path, problem, file, package);
}

// Once the program runs, a font that fails only costs its characters: they are drawn as the placeholder
// box, and the user is told once of each problem.
void Warn(const std::string& problem) {
    static std::set<std::string> said;
    if (problem.empty() || !said.insert(problem).second) return;
    std::fprintf(stderr, "%s; its characters are drawn as boxes\n", problem.c_str());
}

std::string unifontProblem;   // set once Unifont could not be opened: it is not tried again

// Unifont is large (tens of thousands of glyphs read through gzip) and few pictures need it: it is opened
// when the first character outside the Shinonome fonts is drawn.
FT_Face Unifont() {
    if (fonts.Unifont == nullptr && unifontProblem.empty()) {
        std::string problem;
        fonts.Unifont = OpenFace(fontDirs, "unifont.pcf.gz", "xfonts-unifont", problem);
        // The charmap of Unifont is Unicode; select it explicitly where the font offers several.
        if (fonts.Unifont) FT_Select_Charmap(fonts.Unifont, FT_ENCODING_UNICODE);
        unifontProblem = problem;
        Warn(problem);
    }
    return fonts.Unifont;
}

void EnsureLoaded() {
    if (loaded) return;
    Warn(LoadFonts(X11_FONT_DIRS));
    loaded = true;   // what could not be opened stays null and draws placeholders
}

// Renders glyph code of face into g at horizontal offset dx; false when the face has no such glyph.
bool Render(FT_Face face, FT_ULong code, int dx, TGlyph& g) {
    if (face == nullptr) return false;
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
    const FT_Bitmap& b = face->glyph->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    int top = FONT_ASCENT - face->glyph->bitmap_top;
    int left = dx + face->glyph->bitmap_left;
    for (int r = 0; r < static_cast<int>(b.rows); ++r) {
        int y = top + r;
        if (y < 0 || y >= FONT_HEIGHT) continue;
        const unsigned char* src = b.buffer + r * b.pitch;
        for (int c = 0; c < static_cast<int>(b.width); ++c) {
            int x = left + c;
            if (x < 0 || x >= g.Width) continue;
            if ((src[c >> 3] >> (7 - (c & 7))) & 1) g.Rows[y] |= static_cast<uint16_t>(0x8000 >> x);
        }
    }
    return true;
}

// Unicode code point of a code page 932 pair, or 0.
uint32_t CodePoint(uint8_t lead, uint8_t trail) {
    if (fonts.ToUtf32 == reinterpret_cast<iconv_t>(-1)) return 0;
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 2, outLeft = sizeof out;
    iconv(fonts.ToUtf32, nullptr, nullptr, nullptr, nullptr);
    if (iconv(fonts.ToUtf32, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || outLeft != 4)
        return 0;
    return static_cast<uint32_t>(out[0]) << 24 | out[1] << 16 | out[2] << 8 | out[3];
}

void LoadDouble(uint8_t lead, uint8_t trail, TGlyph& g) {
    g = TGlyph{{}, FONT_FULL_WIDTH};
    uint16_t jis = 0;
    if (SjisToJis(lead, trail, jis) && Render(fonts.Kanji, jis, 0, g)) return;
    if (uint32_t cp = CodePoint(lead, trail)) {
        FT_Face unifont = Unifont();
        FT_UInt index = unifont ? FT_Get_Char_Index(unifont, cp) : 0;
        if (index != 0 && FT_Load_Glyph(unifont, index, FT_LOAD_DEFAULT) == 0) {
            int advance = static_cast<int>(unifont->glyph->advance.x >> 6);
            int dx = advance <= FONT_HALF_WIDTH ? (FONT_FULL_WIDTH - advance) / 2 : 0;
            if (Render(unifont, cp, dx, g)) return;
        }
    }
    g = PlaceholderGlyph(FONT_FULL_WIDTH);
}

int LeadIndex(uint8_t lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

}  // namespace

std::string LoadFonts(const std::vector<std::string>& dirs) {
    if (fonts.Library == nullptr && FT_Init_FreeType(&fonts.Library) != 0) return "kivrel: FreeType could not be started";
    // Loading again (from other directories) first lets go of what the last load opened.
    for (FT_Face* face : {&fonts.Kanji, &fonts.Roman, &fonts.Unifont})
        if (*face != nullptr) DoneFace(*face), *face = nullptr;
    unifontProblem.clear();
    if (fonts.ToUtf32 != reinterpret_cast<iconv_t>(-1)) iconv_close(fonts.ToUtf32);
    fonts.ToUtf32 = reinterpret_cast<iconv_t>(-1);
    if (prefetch.valid()) prefetched = prefetch.get();   // files read elsewhere are only used if found here too
    std::string kanjiProblem, romanProblem;
    fonts.Kanji = OpenFace(dirs, "shnmk16.pcf.gz", "xfonts-shinonome", kanjiProblem);
    fonts.Roman = OpenFace(dirs, "shnm8x16r.pcf.gz", "xfonts-shinonome", romanProblem);
    prefetched.clear();
    fontDirs = dirs;
    fonts.ToUtf32 = iconv_open("UTF-32BE", "CP932");
    loaded = true;
    if (!kanjiProblem.empty()) return kanjiProblem;
    if (!romanProblem.empty()) return romanProblem;
    return FileCheck(dirs, "unifont.pcf.gz", "xfonts-unifont");
}

void LoadFontsOrExit(const std::vector<std::string>& dirs) {
    const std::string problem = LoadFonts(dirs);
    if (problem.empty()) return;
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::exit(2);
}

std::string CheckFontFiles() {
    for (auto [file, package] : {std::pair{"shnmk16.pcf.gz", "xfonts-shinonome"},
                                 std::pair{"shnm8x16r.pcf.gz", "xfonts-shinonome"},
                                 std::pair{"unifont.pcf.gz", "xfonts-unifont"}})
        if (std::string problem = FileCheck(X11_FONT_DIRS, file, package); !problem.empty()) return problem;
    return {};
}

const TGlyph& PlaceholderGlyph(int width) {
    static const TGlyph half = [] {
        TGlyph g{{}, FONT_HALF_WIDTH};
        for (int y = 2; y <= 13; ++y) g.Rows[y] = y == 2 || y == 13 ? 0x7E00 : 0x4200;
        return g;
    }();
    static const TGlyph full = [] {
        TGlyph g{{}, FONT_FULL_WIDTH};
        for (int y = 2; y <= 13; ++y) g.Rows[y] = y == 2 || y == 13 ? 0x3FFC : 0x2004;
        return g;
    }();
    return width == FONT_HALF_WIDTH ? half : full;
}

const TGlyph& SingleByteGlyph(uint8_t byte) {
    TCacheEntry& e = singleCache[byte];
    if (!e.Ready) {
        EnsureLoaded();
        e.Glyph = TGlyph{{}, FONT_HALF_WIDTH};
        if (IsDBCSLeadByte(byte) || !Render(fonts.Roman, byte, 0, e.Glyph)) e.Glyph = PlaceholderGlyph(FONT_HALF_WIDTH);
        e.Ready = true;
    }
    return e.Glyph;
}

const TGlyph& DoubleByteGlyph(uint8_t lead, uint8_t trail) {
    if (!IsDBCSLeadByte(lead)) return PlaceholderGlyph(FONT_FULL_WIDTH);
    TCacheEntry& e = doubleCache[static_cast<size_t>(LeadIndex(lead)) * 256 + trail];
    if (!e.Ready) {
        EnsureLoaded();
        LoadDouble(lead, trail, e.Glyph);
        e.Ready = true;
    }
    return e.Glyph;
}

void PrefetchFonts() {
    if (loaded || prefetch.valid()) return;
    try {
        prefetch = std::async(std::launch::async, [] {
            std::vector<TPrefetchedFile> files;
            for (const char* file : {"shnmk16.pcf.gz", "shnm8x16r.pcf.gz"}) {
                std::string path = FirstPath(X11_FONT_DIRS, file);
                if (!path.empty()) files.push_back(TPrefetchedFile{path, InflatedFile(path)});
            }
            return files;
        });
    } catch (const std::system_error&) {
        // No second thread to be had: the fonts are read when first needed, as without a prefetch.
    }
}

}  // namespace gdi
