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
# memory at start ends the program with a message), in the only two functions that catch one: emscripten
# routes every call made where catching is on through a JavaScript wrapper, which Asyncify must also
# treat as able to wait. Mangled names, as the compiler's pass matches them.
set(kivrel_catching "-sEXCEPTION_CATCHING_ALLOWED=[main,_ZN3gdi8TSurface6ResizeEiij]")
add_compile_options(${kivrel_catching})
add_link_options(${kivrel_catching})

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
target_include_directories(kivrel_page PRIVATE ${CMAKE_SOURCE_DIR})   # the entry routine sees the whole tree
set_target_properties(kivrel_page PROPERTIES OUTPUT_NAME kivrel SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${kivrel_page_dir})
# ASYNCIFY: the program's waits for input (also inside modal loops) suspend it and return to the browser.
# KIVREL_PAGE_LINK_EXTRA, from the environment when configuring: more link options for a look inside
# (-sASYNCIFY_ADVISE=1 lists what Asyncify instruments and why; --profiling-funcs keeps function names).
# GLOBAL_BASE: the program's data, stack and heap start above 64 KiB, because the platform (as the
# original did) takes a string pointer below 0x10000 for a resource number (MAKEINTRESOURCE).
# ASYNCIFY_REMOVE: code that never waits, though Asyncify's analysis cannot tell, since it makes
# indirect calls (every allocation calls the new handler through a pointer): the graphics layer and the
# code page tables (they know no windows, so no wait can be under them), the C++ and C libraries, and
# the web display's calls other than its wait. Instrumented, each would also run slower and make the
# code larger (332 functions instrumented without the list, 171 with it).
separate_arguments(kivrel_link_extra UNIX_COMMAND "$ENV{KIVREL_PAGE_LINK_EXTRA}")
set(kivrel_no_wait "operator.new*" "gdi::*" "cp932::*" "std::*" "void.std::*" "__cxxabiv1::*"
    "__cxa_*" "__dynamic_cast" "snprintf" "printf_core" "pop_arg" "pad" "out" "__fwritex"
    "wsprintf*" "display::CurrentDisplay*" "display::TWebDisplay::Present*" "display::TWebDisplay::Send*"
    "display::TWebDisplay::Create*" "display::TWebDisplay::Destroy*" "display::TWebDisplay::Set*"
    "display::TWebDisplay::Move*" "display::TWebDisplay::Show*" "display::TWebDisplay::Raise*"
    "display::TWebDisplay::Publish*" "display::TWebDisplay::Beep*" "display::TWebDisplay::Screen*"
    "display::TWebDisplay::Take*")
list(JOIN kivrel_no_wait "," kivrel_no_wait)
target_link_options(kivrel_page PRIVATE "-sASYNCIFY_REMOVE=[${kivrel_no_wait}]")
target_link_options(kivrel_page PRIVATE -sGLOBAL_BASE=65536 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1
                    -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sTOTAL_STACK=1048576 ${kivrel_link_extra})

# The hand-written part of the page: index.html, the failed-load notes, the service worker's registration,
# the service worker (it must lie beside index.html to serve the whole page) and the web app manifest
# copied, and the script's files bundled into one.
set(kivrel_page_copied index.html kivrel_notes.js kivrel_install.js kivrel_service_worker.js kivrel.webmanifest)
set(kivrel_page_scripts page_queue.js page_frames.js page_clipboard.js page_input.js kivrel_page.js)
list(TRANSFORM kivrel_page_scripts PREPEND ${CMAKE_CURRENT_LIST_DIR}/page/)
set(kivrel_page_files)
foreach(file IN LISTS kivrel_page_copied)
  add_custom_command(OUTPUT ${kivrel_page_dir}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/page/${file} ${kivrel_page_dir}/${file}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/page/${file}
    COMMENT "Copying ${file} into the page"
    VERBATIM)
  list(APPEND kivrel_page_files ${kivrel_page_dir}/${file})
endforeach()
add_custom_command(OUTPUT ${kivrel_page_dir}/kivrel_page.js
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${kivrel_page_dir}/kivrel_page.js "-DINPUTS=${kivrel_page_scripts}"
          -P ${CMAKE_CURRENT_LIST_DIR}/page_bundle.cmake
  DEPENDS ${kivrel_page_scripts} ${CMAKE_CURRENT_LIST_DIR}/page_bundle.cmake
  COMMENT "Bundling the page's script"
  VERBATIM)
add_custom_target(kivrel_page_files ALL DEPENDS ${kivrel_page_files} ${kivrel_page_dir}/kivrel_page.js)

# Installable: the application icon at the desktop's sizes for the manifest (drawn by the host's
# kivrel_icon_png, whole multiples of its pixels).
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

# Beside each file of the page and of the floor page, its .gz and .br forms (Debian's gzip and brotli).
find_program(KIVREL_GZIP gzip REQUIRED)
find_program(KIVREL_BROTLI brotli)
if(NOT KIVREL_BROTLI)
  message(FATAL_ERROR "brotli is not installed: the page's .br files are made with it (tools/deps.sh test installs it)")
endif()
function(kivrel_compressed target dir files)
  set(outputs)
  foreach(name IN LISTS files)
    list(APPEND outputs ${dir}/${name}.gz ${dir}/${name}.br)
  endforeach()
  list(TRANSFORM files PREPEND ${dir}/ OUTPUT_VARIABLE inputs)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -DGZIP=${KIVREL_GZIP} -DBROTLI=${KIVREL_BROTLI} "-DFILES=${files}"
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/page_compress.cmake
    DEPENDS ${inputs} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/page_compress.cmake
    COMMENT "Compressing the files of ${dir}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

# The floor page of the page's start-up benchmark (bench/page/floor), built with the same emscripten and
# flags of the build type, in build/web/floor/.
set(kivrel_floor_dir ${CMAKE_BINARY_DIR}/floor)
add_executable(kivrel_floor_page ${CMAKE_SOURCE_DIR}/bench/page/floor/floor_page.c)
set_target_properties(kivrel_floor_page PROPERTIES OUTPUT_NAME floor_page SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${kivrel_floor_dir})
target_link_options(kivrel_floor_page PRIVATE -sENVIRONMENT=web)
add_custom_command(OUTPUT ${kivrel_floor_dir}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/bench/page/floor/index.html ${kivrel_floor_dir}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/bench/page/floor/index.html
  COMMENT "Copying the floor page's index.html"
  VERBATIM)
add_custom_target(kivrel_floor_files ALL DEPENDS ${kivrel_floor_dir}/index.html)

set_source_files_properties(${kivrel_page_dir}/kivrel.js ${kivrel_page_dir}/kivrel.wasm ${kivrel_floor_dir}/floor_page.js
                            ${kivrel_floor_dir}/floor_page.wasm PROPERTIES GENERATED TRUE)
kivrel_compressed(kivrel_page_compressed ${kivrel_page_dir} "${kivrel_page_copied};kivrel_page.js;kivrel.js;kivrel.wasm")
add_dependencies(kivrel_page_compressed kivrel_page kivrel_page_files)
kivrel_compressed(kivrel_floor_compressed ${kivrel_floor_dir} "index.html;floor_page.js;floor_page.wasm")
add_dependencies(kivrel_floor_compressed kivrel_floor_page kivrel_floor_files)
