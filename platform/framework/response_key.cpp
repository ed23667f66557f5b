// SPDX-License-Identifier: MIT
// The key under which a message is looked up in the response tables: a control's WM_COMMAND goes under
// ID_FIRST plus the control's id, whatever its notification code; every other message under its number.
#include "platform/framework/owl.h"

unsigned ResponseKeyOf(const TMessage& msg) {
    if (msg.Message == WM_COMMAND && msg.LPLo() != 0) return ID_FIRST + msg.WParam;
    return msg.Message;
}
