# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and checks what a desktop needs there: the program (stripped
# unless STRIP is off), its menu entry, its icons (PNG files of the right sizes), its manual page and its
# AppStream metainfo.
# STRIP says whether the install strips (KIVREL_INSTALL_STRIP): when it is off, as in the package build
# where dh_strip strips later, the program is accepted as it was built. Run by CTest:
#   cmake -DBUILD_DIR=<build> -DPREFIX=<scratch prefix> -DAPP_ID=<AppStream id> -DSTRIP=ON|OFF
#         -P tools/check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

if(NOT EXISTS ${PREFIX}/bin/kivrel)
  message(FATAL_ERROR "no bin/kivrel in the prefix")
endif()
# Stripped: no symbol table and no debug sections left.
execute_process(COMMAND readelf -S -W ${PREFIX}/bin/kivrel OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT sections MATCHES "\\.text")
  message(FATAL_ERROR "readelf cannot read bin/kivrel (${rc})")
endif()
if(STRIP AND sections MATCHES "\\.(symtab|debug_[a-z]+)")
  message(FATAL_ERROR "bin/kivrel is not stripped: it has a .${CMAKE_MATCH_1} section")
endif()
foreach(file share/man/man1/kivrel.1 share/metainfo/${APP_ID}.metainfo.xml)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "no ${file} in the prefix")
  endif()
endforeach()

set(entry ${PREFIX}/share/applications/kivrel.desktop)
file(STRINGS ${entry} lines)
foreach(wanted "[Desktop Entry]" "Type=Application" "Name=Kivrel" "Exec=kivrel" "Icon=kivrel" "Categories=Graphics;")
  list(FIND lines "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${entry} lacks the line ${wanted}")
  endif()
endforeach()

# A PNG starts with its 8-byte signature and the IHDR chunk: width and height as 4-byte big-endian words
# at bytes 16 and 20, then the bit depth and the colour type (6: RGBA).
foreach(size 16 24 32 48 64 128 256)
  set(icon ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/kivrel.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "no ${size}x${size} icon in the prefix")
  endif()
  file(READ ${icon} header LIMIT 26 HEX)
  math(EXPR hex_size "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${hex_size}" 2 -1 digits)
  string(LENGTH "${digits}" n)
  while(n LESS 8)
    string(PREPEND digits "0")
    string(LENGTH "${digits}" n)
  endwhile()
  string(TOLOWER "89504e470d0a1a0a0000000d49484452${digits}${digits}0806" expected)
  if(NOT header STREQUAL expected)
    message(FATAL_ERROR "${icon} is not a ${size}x${size} RGBA PNG (header ${header})")
  endif()
endforeach()
if(STRIP)
  set(program "stripped program")
else()
  set(program "program (not stripped: the packager strips)")
endif()
message(STATUS "install layout in ${PREFIX}: ${program}, menu entry, icons, manual page and metainfo present")
