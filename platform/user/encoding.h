// SPDX-License-Identifier: MIT
// The code page 932 converters of the desktop build (encoding.cpp), opened once for the whole run.
// Opening one reads glibc's converter files, each needing a file descriptor for a moment; a program
// that may run with few descriptors opens them before its display connections take the rest.
#pragma once

namespace user {

// Opens both converters now, if not yet open; false if either cannot be had (a later conversion tries
// again).
bool OpenConverters();

}   // namespace user
