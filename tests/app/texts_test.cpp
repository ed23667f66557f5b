// SPDX-License-Identifier: MIT
// Every Japanese literal of the program, written as escaped code page 932 bytes, against iconv's
// conversion of the readable text.
#include <gtest/gtest.h>

#include <string>

#include "app/texts.h"
#include "panel/labels.h"
#include "tests/app/program_fixture.h"

namespace {

// Pairs the program's byte literals with their readable text, and one loop converts the readable
// side with Utf8ToCp932 and compares the two. A literal is checked only if it has a row in this
// table, so a new one needs a new row.
struct TLiteral {
    const char* Bytes;
    const char* Readable;   // UTF-8
};

const TLiteral LITERALS[] = {
    {MAIN_TITLE, "キブレル"},
    {LABEL_QUIT, "終"},
    {LABEL_CLEAR, "消"},
    {LABEL_ABOUT, "ｉ"},
    {TOOL_LABELS[TOOL_PEN], "・"},
    {TOOL_LABELS[TOOL_LINE], "／"},
    {TOOL_LABELS[TOOL_FRAME], "□"},
    {TOOL_LABELS[TOOL_BLOCK], "■"},
    {TOOL_LABELS[TOOL_ELLIPSE], "○"},
    {TOOL_LABELS[TOOL_COPY], "写"},
    {PresetChars[0], "●"},
    {PresetChars[1], "━"},
    {PresetChars[2], "┃"},
    {PresetChars[3], "┏"},
    {PresetChars[4], "┓"},
    {PresetChars[5], "┛"},
    {PresetChars[6], "┗"},
    {PresetChars[7], "┣"},
    {PresetChars[8], "┳"},
    {PresetChars[9], "┫"},
    {PresetChars[10], "┻"},
    {PresetChars[11], "╋"},
};

TEST(ProgramTexts, EachLiteralIsTheCp932FormOfItsReadableText) {
    // EXPECT rather than ASSERT: one wrong literal does not stop the loop, and the failure names
    // its readable text.
    for (const TLiteral& literal : LITERALS)
        EXPECT_EQ(std::string(literal.Bytes), Utf8ToCp932(literal.Readable)) << literal.Readable;
    // Plain ASCII, so it needs no conversion; the comparison is of characters, not of pointers.
    EXPECT_STREQ(APP_NAME, "Kivrel");
}

}   // namespace
