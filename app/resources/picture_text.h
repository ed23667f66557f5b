// SPDX-License-Identifier: MIT
// Text pictures: the program's cursors and icons live in the source as rows of characters, one character
// per pixel and each row led by its row number ("09 ..~~##.."), so a diff shows a changed pixel. This file
// turns such rows into the platform's image records; it knows nothing of modules or names.
#pragma once

#include <stdexcept>
#include <vector>

#include "platform/user/resources.h"

// One picture: 32 columns, rows 0 to 31 numbered in the text (an icon may be smaller: size columns and
// rows); rows not given are transparent.
using TPictureRows = std::vector<const char*>;

// A malformed picture (bad row number, row given twice, wrong length, unknown character) is a fault of the
// program's own data; the decoders report it with this exception, naming the row.
class TPictureError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Cursor pixels: '#' black (AND 0, XOR 0), 'o' white (AND 0, XOR 1), '.' transparent (AND 1, XOR 0),
// '~' inverting (AND 1, XOR 1).
user::TCursorImage DecodeCursorPicture(const TPictureRows& rows, int hotX, int hotY);

// Icon pixels: '.' transparent, otherwise a colour of the standard 16-colour palette:
//   '#' black      'r' dark red     'g' dark green   'y' dark yellow  'b' dark blue   'm' dark magenta
//   'c' dark cyan  'S' light grey   's' dark grey    'R' red          'G' green       'Y' yellow
//   'B' blue       'M' magenta      'C' cyan         'W' white
user::TIconImage DecodeIconPicture(const TPictureRows& rows, int size = 32);

// The palette index of a colour (0x00RRGGBB) in the standard palette; throws TPictureError if absent.
int StandardPaletteIndex(uint32_t rgb);
