// TextOut with the 16-dot fonts: cell sizes, opaque and transparent backgrounds, heavy box lines that
// join their neighbours, the fallback font for codes outside JIS X 0208, and placeholders.
#include "pixel_check.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface_dc.h"

using gditest::TCanvas;

namespace {

constexpr uint32_t WHITE = 0xFFFFFF, RED = 0xFF0000, BLACK = 0;

// The bounding box of pixels not equal to background; empty (right <= left) when none.
RECT InkBox(const gdi::TSurface& s, uint32_t background) {
    RECT r{32767, 32767, -1, -1};
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y) != background) {
                r.left = std::min<int16_t>(r.left, x), r.top = std::min<int16_t>(r.top, y);
                r.right = std::max<int16_t>(r.right, x + 1), r.bottom = std::max<int16_t>(r.bottom, y + 1);
            }
    return r;
}

TEST(Text, SjisToJisArithmetic) {
    struct { uint16_t Sjis, Jis; } cases[] = {
        {0x8140, 0x2121}, {0x819C, 0x217C}, {0x84AA, 0x282C}, {0x84B4, 0x2836}, {0x889F, 0x3021},
        {0x9FFC, 0x5E7E}, {0xE040, 0x5F21}, {0xEAA4, 0x7426}, {0x8740, 0x2D21}, {0x829F, 0x2421},
    };
    for (auto c : cases) {
        uint16_t jis = 0;
        EXPECT_TRUE(gdi::SjisToJis(c.Sjis >> 8, c.Sjis & 0xFF, jis)) << std::hex << c.Sjis;
        EXPECT_EQ(jis, c.Jis) << std::hex << c.Sjis;
    }
    uint16_t jis = 0;
    for (uint16_t bad : {0x8130, 0x817F, 0x81FD, 0xF040, 0xFC40, 0x4141})
        EXPECT_FALSE(gdi::SjisToJis(bad >> 8, bad & 0xFF, jis)) << std::hex << bad;
}

TEST(Text, OpaqueCellsAndTextColour) {
    TCanvas canvas(40, 20);
    SetBkColor(canvas.Dc, RGB(255, 0, 0));
    TextOut(canvas.Dc, 2, 1, "\x81\x40", 2);                 // ideographic space: background only
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(canvas.Surface.At(x, y), (x >= 2 && x < 18 && y >= 1 && y < 17) ? RED : WHITE) << x << "," << y;
    TextOut(canvas.Dc, 18, 1, "\x81\x9C", 2);                // ●: black ink on red, inside its cell only
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 18; x < 40; ++x) {
            uint32_t p = canvas.Surface.At(x, y);
            bool inCell = x < 34 && y >= 1 && y < 17;
            ASSERT_TRUE(inCell ? (p == RED || p == BLACK) : p == WHITE) << x << "," << y;
            ink += p == BLACK;
        }
    EXPECT_GT(ink, 100) << "the circle is filled";
    EXPECT_EQ(canvas.Surface.At(26, 9), BLACK) << "its centre is inked";
}

TEST(Text, TransparentLeavesTheBackgroundAndMixModeIsIgnored) {
    TCanvas canvas(20, 16, 0x123456);
    SetBkMode(canvas.Dc, TRANSPARENT);
    SetROP2(canvas.Dc, R2_NOT);
    SetTextColor(canvas.Dc, RGB(0, 0, 0));
    TextOut(canvas.Dc, 0, 0, "\x81\x9C", 2);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) {
            uint32_t p = canvas.Surface.At(x, y);
            ASSERT_TRUE(p == 0x123456 || (p == BLACK && x < 16)) << x << "," << y;
        }
    EXPECT_EQ(canvas.Surface.At(8, 8), BLACK);
}

// Three heavy horizontals and two heavy verticals: the strokes run through the cell edges unbroken.
TEST(Text, HeavyBoxDrawingJoinsWithoutAGap) {
    TCanvas canvas(48, 32);
    TextOut(canvas.Dc, 0, 0, "\x84\xAA\x84\xAA\x84\xAA", 6);   // ━━━
    int fullRows = 0;
    for (int y = 0; y < 16; ++y) {
        int black = 0;
        for (int x = 0; x < 48; ++x) black += canvas.Surface.At(x, y) == BLACK;
        EXPECT_TRUE(black == 0 || black == 48) << "row " << y;
        fullRows += black == 48;
    }
    EXPECT_EQ(fullRows, 2) << "heavy lines are 2 pixels thick";

    TCanvas column(16, 32);
    TextOut(column.Dc, 0, 0, "\x84\xAB", 2);                    // ┃ over ┃
    TextOut(column.Dc, 0, 16, "\x84\xAB", 2);
    int fullColumns = 0;
    for (int x = 0; x < 16; ++x) {
        int black = 0;
        for (int y = 0; y < 32; ++y) black += column.Surface.At(x, y) == BLACK;
        fullColumns += black == 32;
    }
    EXPECT_EQ(fullColumns, 2);

    TCanvas cross(16, 16);
    TextOut(cross.Dc, 0, 0, "\x84\xB4", 2);                     // ╋ reaches all four edges
    RECT box = InkBox(cross.Surface, WHITE);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 16);
    EXPECT_EQ(box.bottom, 16);
}

TEST(Text, SingleBytesAreHalfCellsAndExtentsAddUp) {
    TCanvas canvas(40, 16);
    SetBkColor(canvas.Dc, RGB(255, 0, 0));
    TextOut(canvas.Dc, 0, 0, "A\x82\xA0" "B", 4);   // A あ B
    EXPECT_EQ(InkBox(canvas.Surface, WHITE).right, 32);
    EXPECT_EQ(GetTextExtent(canvas.Dc, "A\x82\xA0" "B", 4), static_cast<DWORD>(MAKELONG(32, 16)));
    EXPECT_EQ(GetTextExtent(canvas.Dc, "A\x82", 2), static_cast<DWORD>(MAKELONG(16, 16)));
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.Dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    EXPECT_EQ(tm.tmAscent, 14);
    EXPECT_EQ(tm.tmDescent, 2);
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
}

// A lead byte with its trail outside count draws one visible placeholder cell and reads no further.
TEST(Text, LoneLeadByteIsAPlaceholderCell) {
    TCanvas canvas(24, 16);
    const char text[] = {'A', '\x82', '\xA0'};
    TextOut(canvas.Dc, 0, 0, text, 2);
    RECT box = InkBox(canvas.Surface, WHITE);
    EXPECT_LE(box.right, 16);
    int ink = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) ink += canvas.Surface.At(x, y) == BLACK;
    EXPECT_GT(ink, 10);
}

struct TGlyphCase {
    const char* Name;
    const char Bytes[3];
    int InkLeft, InkRight;   // expected ink columns lie within [InkLeft, InkRight)
};

// Outside JIS X 0208: NEC row 13 and the IBM extensions come from Unifont; an 8-pixel-wide Unifont
// glyph is centred in the cell; a code no font has shows the placeholder box.
TEST(Text, FallbackGlyphsAndPlaceholder) {
    const TGlyphCase cases[] = {
        {"circled_one_8740", "\x87\x40", 0, 16},
        {"small_roman_one_FA40", "\xFA\x40", 4, 12},
        {"ibm_kanji_ED40", "\xED\x40", 0, 16},
    };
    for (const TGlyphCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCanvas canvas(16, 16);
        TextOut(canvas.Dc, 0, 0, c.Bytes, 2);
        RECT box = InkBox(canvas.Surface, WHITE);
        ASSERT_LT(box.left, box.right) << "no ink";
        EXPECT_GE(box.left, c.InkLeft);
        EXPECT_LE(box.right, c.InkRight);
    }
    const gdi::TGlyph& userDefined = gdi::DoubleByteGlyph(0xF0, 0x40);
    const gdi::TGlyph& placeholder = gdi::PlaceholderGlyph(16);
    EXPECT_TRUE(std::equal(std::begin(userDefined.Rows), std::end(userDefined.Rows), std::begin(placeholder.Rows)));
    int ink = 0;
    for (uint16_t row : placeholder.Rows) ink += __builtin_popcount(row);
    EXPECT_GT(ink, 20);
}

// Cells cut by the surface edge or by a clip region show exactly the visible part of the whole cell.
TEST(Text, ClippedCellsShowTheVisiblePartOfTheWholeCell) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        SCOPED_TRACE(mode);
        TCanvas whole(40, 20, 0x00FF00);
        SetBkMode(whole.Dc, mode);
        SetBkColor(whole.Dc, RGB(255, 0, 0));
        TextOut(whole.Dc, 3, 2, "\x81\xA1" "A\x8F\x49", 5);
        gdi::TSurface cut(40, 20, 0x00FF00);
        gdi::TRegion visible(RECT{0, 0, 40, 20});
        visible.Subtract(RECT{5, 0, 9, 20});
        visible.Subtract(RECT{20, 6, 40, 11});
        HDC dc = gdi::CreateSurfaceDC(&cut, POINT{-7, -4}, visible);
        SetBkMode(dc, mode);
        SetBkColor(dc, RGB(255, 0, 0));
        TextOut(dc, 10, 6, "\x81\xA1" "A\x8F\x49", 5);
        gdi::DeleteSurfaceDC(dc);
        gdi::TSurface expected = whole.Surface;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                if (!visible.Contains(x, y)) expected.Pixels()[y * 40 + x] = 0x00FF00;
        EXPECT_TRUE(gditest::SameSurface(cut, expected, mode == OPAQUE ? "opaque" : "transparent"));
    }
}

TEST(FontFiles, MissingFileNamesThePackage) {
    EXPECT_EXIT(gdi::LoadFontsOrExit({"/nonexistent-font-dir"}), testing::ExitedWithCode(2), "xfonts-shinonome");
    // Files read ahead from the usual directories stand in for nothing: the directories asked for decide.
    EXPECT_EXIT(
        {
            gdi::PrefetchFonts();
            gdi::LoadFontsOrExit({"/nonexistent-font-dir"});
        },
        testing::ExitedWithCode(2), "xfonts-shinonome");
}

TEST(FontFiles, GlyphsReadAheadAreTheGlyphsReadWhenNeeded) {
    // Each load in a child of its own, so that neither is the load this process already made; the child
    // sends the rows of a kanji and of a letter back through a pipe.
    auto rowsOf = [](bool ahead) {
        int fds[2];
        if (pipe(fds) != 0) return std::vector<uint16_t>();
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            if (ahead) gdi::PrefetchFonts();
            std::vector<uint16_t> rows;
            for (const gdi::TGlyph* g : {&gdi::DoubleByteGlyph(0x8A, 0xBF), &gdi::SingleByteGlyph('A')})   // 漢 A
                rows.insert(rows.end(), g->Rows, g->Rows + gdi::FONT_HEIGHT);
            const ssize_t size = static_cast<ssize_t>(rows.size() * sizeof(uint16_t));
            _exit(write(fds[1], rows.data(), static_cast<size_t>(size)) == size ? 0 : 1);
        }
        close(fds[1]);
        std::vector<uint16_t> rows(2 * gdi::FONT_HEIGHT);
        const ssize_t got = read(fds[0], rows.data(), rows.size() * sizeof(uint16_t));
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (got != static_cast<ssize_t>(rows.size() * sizeof(uint16_t)) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            rows.clear();
        return rows;
    };
    const std::vector<uint16_t> whenNeeded = rowsOf(false), readAhead = rowsOf(true);
    ASSERT_EQ(whenNeeded.size(), 2u * gdi::FONT_HEIGHT);
    EXPECT_EQ(readAhead, whenNeeded);
    EXPECT_NE(std::count(whenNeeded.begin(), whenNeeded.end(), 0), static_cast<long>(whenNeeded.size()));
}

// A directory holding links to the installed Shinonome files, and to Unifont when asked; named after
// the running test, since tests run side by side in processes of their own.
std::string FontDirWith(bool unifont) {
    std::string dir = testing::TempDir() + "fonts_" + testing::UnitTest::GetInstance()->current_test_info()->name() +
                      "_" + std::to_string(getpid()) + (unifont ? "_all" : "_no_unifont");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<std::string> files = {"shnmk16.pcf.gz", "shnm8x16r.pcf.gz"};
    if (unifont) files.push_back("unifont.pcf.gz");
    for (const std::string& f : files) std::filesystem::create_symlink("/usr/share/fonts/X11/misc/" + f, dir + "/" + f);
    return dir;
}

TEST(FontFiles, AFileMissingEmptyOrBrokenAtStartIsNamedWithWhatIsWrong) {
    EXPECT_EXIT(gdi::LoadFontsOrExit({FontDirWith(false)}), testing::ExitedWithCode(2),
                "unifont.pcf.gz not found .*install the package xfonts-unifont");
    struct TCase {
        const char* Name;
        std::string Bytes;
        const char* Says;
    };
    const TCase cases[] = {
        {"empty", "", "shnmk16.pcf.gz is empty; reinstall the package xfonts-shinonome"},
        {"not a font", "this is no font", "shnmk16.pcf.gz is not a font that can be read .*xfonts-shinonome"},
    };
    for (const TCase& c : cases) {
        const std::string dir = FontDirWith(true);
        std::filesystem::remove(dir + "/shnmk16.pcf.gz");
        std::ofstream(dir + "/shnmk16.pcf.gz") << c.Bytes;
        EXPECT_EXIT(gdi::LoadFontsOrExit({dir}), testing::ExitedWithCode(2), c.Says) << c.Name;
    }
}

TEST(FontFiles, UnifontFailingAfterStartDrawsThePlaceholderAndWarnsOnce) {
    // Present at start; removed, emptied or broken (a package upgrade half done) when a character outside
    // the Shinonome fonts is first drawn (0xFB40, 0xFB41: IBM kanji). The program goes on.
    for (const char* how : {"removed", "empty", "broken"}) {
        const std::string dir = FontDirWith(true);
        EXPECT_EXIT(
            {
                gdi::LoadFontsOrExit({dir});
                std::filesystem::remove(dir + "/unifont.pcf.gz");
                if (std::string(how) != "removed")
                    std::ofstream(dir + "/unifont.pcf.gz") << (std::string(how) == "empty" ? "" : "\x1f\x8b junk");
                const bool first = std::memcmp(&gdi::DoubleByteGlyph(0xFB, 0x40), &gdi::PlaceholderGlyph(16),
                                               sizeof(gdi::TGlyph)) == 0;
                const bool second = std::memcmp(&gdi::DoubleByteGlyph(0xFB, 0x41), &gdi::PlaceholderGlyph(16),
                                                sizeof(gdi::TGlyph)) == 0;
                const bool kanji = std::memcmp(&gdi::DoubleByteGlyph(0x8A, 0xBF), &gdi::PlaceholderGlyph(16),
                                               sizeof(gdi::TGlyph)) != 0;   // 漢 still from Shinonome
                std::fprintf(stderr, "drawn %d %d %d\n", first, second, kanji);
                std::exit(first && second && kanji ? 0 : 1);
            },
            testing::ExitedWithCode(0), std::string("^kivrel: font file [^\n]*unifont.pcf.gz [^\n]*xfonts-unifont; its "
                                                    "characters are drawn as boxes\ndrawn 1 1 1\n$")) << how;
    }
}

}  // namespace
