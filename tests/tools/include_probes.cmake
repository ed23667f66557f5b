# SPDX-License-Identifier: MIT
# The build graph refuses includes that the layer rule refuses: each probe is one line, #include of a
# header, compiled as a file of a layer's library would be (that library's own headers and what it links).
# An include pointing up, or into the window core's own headers from the controls, must fail to build for
# want of the file; a public header of a layer below must build.
# Run as cmake -DBUILD=<build dir> -DPROBES=<name|header|builds;...> -P this.
set(bad 0)
foreach(probe IN LISTS PROBES)
  string(REPLACE "|" ";" fields "${probe}")
  list(GET fields 0 name)
  list(GET fields 1 header)
  list(GET fields 2 builds)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${name}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REPLACE "." "\\." pattern "${header}")
  if(builds STREQUAL "yes" AND NOT status EQUAL 0)
    message(SEND_ERROR "${name}: including ${header} should build, and failed:\n${out}")
    set(bad 1)
  elseif(builds STREQUAL "no" AND status EQUAL 0)
    message(SEND_ERROR "${name}: including ${header} should fail to build, and built")
    set(bad 1)
  elseif(builds STREQUAL "no" AND NOT out MATCHES "${pattern}: No such file|'${pattern}' file not found")
    message(SEND_ERROR "${name}: including ${header} failed, but not for want of the file:\n${out}")
    set(bad 1)
  else()
    message(STATUS "${name}: ${header} ${builds}, as it should")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "the build graph lets a layer include what the layer rule refuses")
endif()
