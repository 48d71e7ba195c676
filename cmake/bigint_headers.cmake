# The Big Integer kit's headers, copied into the build with their C++98
# access declarations ("NumberlikeArray<Blk>::N;") written as the using
# declarations C++11 asks for, so that every compiler of the project (clang
# refuses the old form) reads the same headers. Sets ZAVRO_BIGINT_HEADERS to
# the folder of the copies.
set(ZAVRO_BIGINT_HEADERS ${CMAKE_BINARY_DIR}/bigint-include)
file(GLOB kit_headers ${ZAVRO_BIGINT_INCLUDE}/Big*.hh ${ZAVRO_BIGINT_INCLUDE}/NumberlikeArray.hh)
foreach(header IN LISTS kit_headers)
  get_filename_component(name ${header} NAME)
  file(READ ${header} text)
  string(REGEX REPLACE "\n([ \t]*)(NumberlikeArray<[A-Za-z]+>::[A-Za-z]+;)" "\n\\1using \\2" text "${text}")
  file(WRITE ${ZAVRO_BIGINT_HEADERS}/${name}.new "${text}")
  file(COPY_FILE ${ZAVRO_BIGINT_HEADERS}/${name}.new ${ZAVRO_BIGINT_HEADERS}/${name} ONLY_IF_DIFFERENT)
  file(REMOVE ${ZAVRO_BIGINT_HEADERS}/${name}.new)
endforeach()
