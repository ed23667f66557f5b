# SPDX-License-Identifier: MIT
# Libraries whose include paths say what the layer rule says (tools/check_layers.sh says it file by
# file). Every header is included by its path from the top of the tree ("platform/user/user.h"); a layer's
# library finds, under such paths, only the headers of its own folder and those the libraries it links
# show, each through a tree of links that the configure step makes in the build tree (<build>/layers/).
# An include that points up, or into another layer's own headers, then names a file the compiler cannot
# find. Programs, tests, benchmarks and tools see the whole source tree; they are no layer.

get_filename_component(KIVREL_TOP ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(KIVREL_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)

# kivrel_link_tree(<dir> <path>...): a fresh tree at <dir> with a link to the source tree's <path> at
# <dir>/<path>, for each path (relative to the top of the source tree).
function(kivrel_link_tree dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  foreach(path IN LISTS ARGN)
    get_filename_component(parent ${dir}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${KIVREL_TOP}/${path} ${dir}/${path} SYMBOLIC)
  endforeach()
endfunction()

# kivrel_layer(<name> FOLDER <folder> [SOURCES <file>...] [SHOWS <header>...] [LINKS <target>...])
#   A static library of the SOURCES (paths relative to FOLDER, or absolute for generated files), or a
#   library of headers only without them. Its own files find every header directly in FOLDER (not in its
#   subfolders, which are other libraries); what links it finds the headers named by SHOWS (all of
#   FOLDER's headers without SHOWS), and through it what the LINKS targets show.
function(kivrel_layer name)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;SHOWS;LINKS" ${ARGN})
  file(GLOB own_headers CONFIGURE_DEPENDS RELATIVE ${KIVREL_TOP} ${KIVREL_TOP}/${ARG_FOLDER}/*.h)
  if(ARG_SHOWS)
    list(TRANSFORM ARG_SHOWS PREPEND ${ARG_FOLDER}/ OUTPUT_VARIABLE shown_headers)
  else()
    set(shown_headers ${own_headers})
  endif()
  set(own_tree ${KIVREL_LAYERS_DIR}/${name}/own)
  set(shown_tree ${KIVREL_LAYERS_DIR}/${name}/shown)
  kivrel_link_tree(${shown_tree} ${shown_headers})
  if(ARG_SOURCES)
    set(sources)
    foreach(source IN LISTS ARG_SOURCES)
      if(IS_ABSOLUTE ${source})
        list(APPEND sources ${source})
      else()
        list(APPEND sources ${KIVREL_TOP}/${ARG_FOLDER}/${source})
      endif()
    endforeach()
    add_library(${name} STATIC ${sources})
    kivrel_link_tree(${own_tree} ${own_headers})
    target_include_directories(${name} PRIVATE ${own_tree} INTERFACE ${shown_tree})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${shown_tree})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()
