# SPDX-License-Identifier: MIT
# The page (preset `web`): the program built with emscripten for the browser, with the web display, as a
# folder of static files in build/web/page/ (index.html, the page's script, kivrel.js and kivrel.wasm).
# Included by the top-level CMakeLists.txt in place of the desktop build.
include(ExternalProject)

# The glyph and code page 932 tables are made by tools run on the host (tools/host).
set(kivrel_host_dir ${CMAKE_BINARY_DIR}/host)
set(KIVREL_GLYPH_TABLES ${kivrel_host_dir}/generated/glyph_tables.cpp)
set(KIVREL_CP932_TABLES ${kivrel_host_dir}/generated/cp932_table_data.cpp)
ExternalProject_Add(kivrel_host_tables
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools/host
  BINARY_DIR ${kivrel_host_dir}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${KIVREL_GLYPH_TABLES} ${KIVREL_CP932_TABLES} ${kivrel_host_dir}/kivrel_icon_png)
set_source_files_properties(${KIVREL_GLYPH_TABLES} ${KIVREL_CP932_TABLES} PROPERTIES GENERATED TRUE)

# C++ exceptions are caught in the page as on the desktop (a window that cannot grow keeps its pixels; no
# memory at start ends the program with a message): emscripten leaves catching off unless asked.
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)

add_subdirectory(model)
add_subdirectory(platform)
add_subdirectory(panel)
add_subdirectory(canvas)
add_subdirectory(app)
add_dependencies(kivrel_glyphs kivrel_host_tables)
add_dependencies(kivrel_cp932 kivrel_host_tables)

set(kivrel_page_dir ${CMAKE_BINARY_DIR}/page)
add_executable(kivrel_page ${CMAKE_SOURCE_DIR}/app/main_web.cpp ${CMAKE_CURRENT_LIST_DIR}/web_page_calls.cpp)
target_link_libraries(kivrel_page PRIVATE kivrel_app kivrel_web)
set_target_properties(kivrel_page PROPERTIES OUTPUT_NAME kivrel SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${kivrel_page_dir})
# ASYNCIFY: the program's waits for input (also inside modal loops) suspend it and return to the browser.
# GLOBAL_BASE: the program's data, stack and heap start above 64 KiB, because the platform (as the
# original did) takes a string pointer below 0x10000 for a resource number (MAKEINTRESOURCE).
target_link_options(kivrel_page PRIVATE -sGLOBAL_BASE=65536 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1
                    -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sTOTAL_STACK=1048576)

# The hand-written part of the page, copied beside the compiled one.
set(kivrel_page_files)
foreach(file index.html kivrel_page.js kivrel_notes.js kivrel_install.js kivrel_service_worker.js kivrel.webmanifest)
  add_custom_command(OUTPUT ${kivrel_page_dir}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/page/${file} ${kivrel_page_dir}/${file}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/page/${file}
    COMMENT "Copying ${file} into the page"
    VERBATIM)
  list(APPEND kivrel_page_files ${kivrel_page_dir}/${file})
endforeach()
add_custom_target(kivrel_page_files ALL DEPENDS ${kivrel_page_files})

# Installable and offline: the web app manifest with the application icon at the desktop's sizes (drawn
# by the host's kivrel_icon_png, whole multiples of its pixels), and the service worker that keeps the
# page's files (page/kivrel_service_worker.js; it must lie beside index.html to serve the whole page).
set(kivrel_page_icons)
foreach(size 16 24 32 48 64 128 256)   # DESKTOP_ICON_SIZES in tools/desktop_icons.h
  set(png ${kivrel_page_dir}/icons/kivrel-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${kivrel_page_dir}/icons
    COMMAND ${kivrel_host_dir}/kivrel_icon_png ${size} ${png}
    DEPENDS kivrel_host_tables
    COMMENT "Drawing the page's ${size}x${size} icon"
    VERBATIM)
  list(APPEND kivrel_page_icons ${png})
endforeach()
add_custom_target(kivrel_page_icons ALL DEPENDS ${kivrel_page_icons})
