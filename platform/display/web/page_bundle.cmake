# SPDX-License-Identifier: MIT
# The page's script as the browser loads it: its source files, in order, in one file and one function
# scope (one request instead of five). Run as cmake -DOUTPUT=file -DINPUTS=a.js;b.js... -P page_bundle.cmake.
set(bundle "'use strict';\n(function () {\n")
foreach(input IN LISTS INPUTS)
  file(READ ${input} text)
  get_filename_component(name ${input} NAME)
  string(APPEND bundle "// ---- ${name} ----\n${text}\n")
endforeach()
string(APPEND bundle "})();\n")
file(WRITE ${OUTPUT} "${bundle}")
