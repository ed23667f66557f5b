# SPDX-License-Identifier: MIT
# Each file of a page folder also as FILE.gz and FILE.br, for servers that send a file's compressed form
# when the browser accepts it (nginx's gzip_static and brotli_static, for instance). Debian's gzip and
# brotli, at their strongest settings; the files' own bytes are left as they are.
# Run as cmake -DDIR=folder -DGZIP=gzip -DBROTLI=brotli -DFILES=a;b... -P page_compress.cmake.
foreach(name IN LISTS FILES)
  set(file ${DIR}/${name})
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${file} RESULT_VARIABLE gzipped)
  execute_process(COMMAND ${BROTLI} -q 11 -k -f ${file} RESULT_VARIABLE brotlied)
  if(NOT gzipped EQUAL 0 OR NOT brotlied EQUAL 0)
    message(FATAL_ERROR "could not compress ${file}")
  endif()
endforeach()
