// SPDX-License-Identifier: MIT
// The seven cursors as the program's module gives them: loaded by name, their masks written back as text
// ('#' black, 'o' white, '.' transparent, '~' invert) and compared row by row with the source's picture,
// every row outside its range transparent (a decode round trip); the hot spots; and a few known pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/resources/pictures.h"
#include "app/resources/resources.h"
#include "platform/user/resources.h"
#include "platform/user/test_hooks.h"

namespace {

// One pixel of a cursor as its picture character.
char PixelChar(const user::TCursorImage& image, int x, int y) {
    const int i = y * image.Width + x;
    static const char keys[2][2] = {{'#', 'o'}, {'.', '~'}};   // [and][xor]
    return keys[image.AndBits[i] & 1][image.XorBits[i] & 1];
}

std::string RowLabel(int y) { return (y < 10 ? "0" : "") + std::to_string(y) + " "; }

std::vector<std::string> ToRows(const user::TCursorImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.Height; ++y) {
        std::string row = RowLabel(y);
        for (int x = 0; x < image.Width; ++x) row += PixelChar(image, x, y);
        rows.push_back(row);
    }
    return rows;
}

class ProgramCursors : public testing::Test {
protected:
    void SetUp() override {
        user::testhooks::ResetForTest();
        module = user::CreateModule("kivrel");
        RegisterProgramResources(module);
    }
    void TearDown() override { user::DestroyModule(module); }
    const user::TCursorImage* Load(const char* name) { return user::CursorImageOf(LoadCursor(module, name)); }
    HINSTANCE module;
};

TEST_F(ProgramCursors, EachLoadsAsItsPictureWithItsHotSpot) {
    const struct {
        int HotX, HotY;
    } hotSpots[PROGRAM_CURSOR_COUNT] = {{10, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {12, 20}};
    for (int n = 0; n < PROGRAM_CURSOR_COUNT; ++n) {
        const std::string name = "CUR" + std::to_string(n);
        SCOPED_TRACE(name);
        const user::TCursorImage* image = Load(name.c_str());
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->Width, 32);
        ASSERT_EQ(image->Height, 32);
        ASSERT_EQ(image->AndBits.size(), 32u * 32u);
        ASSERT_EQ(image->XorBits.size(), 32u * 32u);
        const TCursorPicture& picture = ProgramCursorPicture(n);
        EXPECT_EQ(image->HotX, hotSpots[n].HotX);
        EXPECT_EQ(image->HotY, hotSpots[n].HotY);
        EXPECT_EQ(picture.HotX, image->HotX);
        EXPECT_EQ(picture.HotY, image->HotY);
        std::vector<std::string> wanted;
        for (int y = 0; y < 32; ++y) wanted.push_back(RowLabel(y) + std::string(32, '.'));
        for (const std::string row : picture.Rows) wanted[std::stoi(row.substr(0, 2))] = row;
        const std::vector<std::string> seen = ToRows(*image);
        for (int y = 0; y < 32; ++y) EXPECT_EQ(seen[y], wanted[y]);
    }
}

TEST_F(ProgramCursors, KnownPixels) {
    struct TCase {
        const char* Name;
        int X, Y;
        char Pixel;
    } cases[] = {
        {"CUR0", 10, 9, '~'},  {"CUR0", 16, 22, '#'}, {"CUR0", 14, 10, 'o'},   // pencil tip, end, body
        {"CUR1", 9, 9, '~'},   {"CUR1", 9, 1, '~'},   {"CUR1", 1, 9, '~'},     // crosshair centre, arm ends
        {"CUR1", 17, 31, 'o'}, {"CUR1", 30, 8, '#'},  {"CUR1", 0, 0, '.'},
        {"CUR2", 24, 24, '.'}, {"CUR2", 17, 17, '#'}, {"CUR2", 31, 31, 'o'},   // hollow square
        {"CUR3", 24, 24, '#'}, {"CUR3", 16, 16, 'o'},                          // filled square
        {"CUR4", 24, 24, '.'}, {"CUR4", 16, 24, 'o'}, {"CUR4", 17, 24, '#'},   // circle
        {"CUR5", 9, 9, '~'},   {"CUR5", 9, 5, '.'},   {"CUR5", 5, 9, '.'},     // dashed crosshair gaps
        {"CUR5", 18, 18, '#'}, {"CUR5", 20, 18, 'o'},                          // dotted square
        {"CUR6", 12, 20, '~'}, {"CUR6", 12, 19, '~'}, {"CUR6", 11, 19, 'o'},   // plus sign on the hot spot
        {"CUR6", 14, 10, '#'}, {"CUR6", 0, 31, '.'},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " (" + std::to_string(c.X) + ", " + std::to_string(c.Y) + ")");
        const user::TCursorImage* image = Load(c.Name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(PixelChar(*image, c.X, c.Y), c.Pixel);
    }
}

}   // namespace
