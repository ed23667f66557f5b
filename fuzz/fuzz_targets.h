// SPDX-License-Identifier: MIT
// The bodies of the fuzz targets: plain functions over one input, called by the libFuzzer drivers
// (fuzz/<target>/*_fuzzer.cpp) and by the corpus replay of the test suite. Each answers 0.
#pragma once

#include <cstddef>
#include <cstdint>

// The rasterisers, NormalizeCorners and the grid's Put, Get and RegionText over any 16-bit corners.
int FuzzShapes(const uint8_t* data, size_t size);

// The edit field and the drop-down combo box in the headless display over any typed bytes, committed
// text, keys, clicks, list operations and clipboard holders.
int FuzzControls(const uint8_t* data, size_t size);

// The whole program (WinMain and its message loop) in the headless display over any sequence of user
// events.
int FuzzProgram(const uint8_t* data, size_t size);

// The X selection rules of the clipboard on a server in memory, fed by hostile requestors and owners.
int FuzzSelection(const uint8_t* data, size_t size);
