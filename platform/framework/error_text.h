// SPDX-License-Identifier: MIT
// The text of the framework's error box, in code page 932 bytes.
#pragma once

namespace framework {
// "エラー発生: エラーコード = %d\n続行しますか?"
inline constexpr char ERROR_BOX_FORMAT[] =
    "\x83\x47\x83\x89\x81\x5b\x94\xad\x90\xb6: \x83\x47\x83\x89\x81\x5b\x83\x52\x81\x5b\x83\x68 = %d\n"
    "\x91\xb1\x8d\x73\x82\xb5\x82\xdc\x82\xb7\x82\xa9?";
}   // namespace framework
