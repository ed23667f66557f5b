// SPDX-License-Identifier: MIT
// Code page 932 byte classes and the arithmetic from Shift-JIS to JIS X 0208 codes.
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"

BOOL IsDBCSLeadByte(BYTE b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

namespace gdi {

bool SjisToJis(uint8_t lead, uint8_t trail, uint16_t& jis) {
    if (!IsDBCSLeadByte(lead) || trail < 0x40 || trail == 0x7F || trail > 0xFC) return false;
    int l = lead >= 0xE0 ? lead - 0x40 : lead;
    int row = (l - 0x81) * 2 + 0x21;
    int cell;
    if (trail >= 0x9F) {
        ++row;
        cell = trail - 0x7E;
    } else {
        cell = trail - (trail >= 0x80 ? 0x20 : 0x1F);
    }
    if (row > 0x7E) return false;
    jis = static_cast<uint16_t>(row << 8 | cell);
    return true;
}

}   // namespace gdi
