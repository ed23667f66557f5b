# SPDX-License-Identifier: MIT
# The glyph tables' build step with a font package missing or broken: it fails, names the file, what is
# wrong and the package to install, and writes no tables.
# Run as cmake -DTOOL=<kivrel_glyph_tables> -DFONTS=<font dir> -DOUT=<scratch dir> -P this.
file(REMOVE_RECURSE ${OUT})
# case (a message's ";" is matched by "."): folder | what shnmk16.pcf.gz is (link, none, empty, junk) | whether Unifont is there | the message
set(cases
  "none|none|no|shnmk16.pcf.gz not found .*install the package xfonts-shinonome"
  "no_unifont|link|no|unifont.pcf.gz not found .*install the package xfonts-unifont"
  "empty|empty|yes|shnmk16.pcf.gz is empty. reinstall the package xfonts-shinonome"
  "junk|junk|yes|shnmk16.pcf.gz is not a font that can be read. reinstall the package xfonts-shinonome"
  "cut_short|gzip|yes|shnmk16.pcf.gz is not a font that can be read. reinstall the package xfonts-shinonome")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 dir)
  list(GET fields 1 kanji)
  list(GET fields 2 unifont)
  list(GET fields 3 says)
  set(d ${OUT}/${dir})
  file(MAKE_DIRECTORY ${d})
  if(NOT dir STREQUAL "none")
    file(CREATE_LINK ${FONTS}/shnm8x16r.pcf.gz ${d}/shnm8x16r.pcf.gz SYMBOLIC)
  endif()
  if(kanji STREQUAL "link")
    file(CREATE_LINK ${FONTS}/shnmk16.pcf.gz ${d}/shnmk16.pcf.gz SYMBOLIC)
  elseif(kanji STREQUAL "empty")
    file(WRITE ${d}/shnmk16.pcf.gz "")
  elseif(kanji STREQUAL "junk")
    file(WRITE ${d}/shnmk16.pcf.gz "this is no font")
  elseif(kanji STREQUAL "gzip")
    # the real file cut short, as a package upgrade half done would leave it
    execute_process(COMMAND head -c 20000 ${FONTS}/shnmk16.pcf.gz OUTPUT_FILE ${d}/shnmk16.pcf.gz)
  endif()
  if(unifont)
    file(CREATE_LINK ${FONTS}/unifont.pcf.gz ${d}/unifont.pcf.gz SYMBOLIC)
  endif()
  execute_process(COMMAND ${TOOL} ${d}/tables.cpp ${d} RESULT_VARIABLE status ERROR_VARIABLE message)
  if(status EQUAL 0)
    message(FATAL_ERROR "${dir}: the build step succeeded")
  endif()
  if(NOT message MATCHES "${says}")
    message(FATAL_ERROR "${dir}: the message does not say '${says}': ${message}")
  endif()
  if(EXISTS ${d}/tables.cpp OR EXISTS ${d}/tables.cpp.part)
    message(FATAL_ERROR "${dir}: tables were written")
  endif()
  message(STATUS "${dir}: ${message}")
endforeach()
