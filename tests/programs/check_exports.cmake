# Fails when the shared library's dynamic symbol table defines anything
# beyond the exported API: the ZAVRO_/CZAVRO_ functions, GetApiVersion and
# the raw-protocol functions under their C++ names, each bound to the ABI's
# version node ZAVROFISCAL_1 (which itself shows as an absolute symbol).
execute_process(COMMAND nm -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE table RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm -D failed on ${LIBRARY}")
endif()
set(api
  _Z13GetApiVersionPc _Z14OpenSerialPortsi _Z15CloseSerialPortv _Z12PurgeMessagev
  _Z15AddMessageFieldPci _Z17AddMessageFieldExPciib _Z17SendSerialMessagev
  _Z19ResendSerialMessagev _Z15GetFieldCounterv _Z15GetMessageFieldPcPii
  _Z17GetMessageFieldExPvPiii _Z21GetCommunicationStatev _Z16GetLastCommErrorv
  _Z12GetSentFramePcPi _Z16GetReceivedFramePcPi)
string(REPLACE "\n" ";" lines "${table}")
set(raw_found 0)
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "^.* " "" symbol "${line}")
  if(symbol STREQUAL "ZAVROFISCAL_1")
    continue()
  endif()
  if(NOT symbol MATCHES "@@ZAVROFISCAL_1$")
    message(FATAL_ERROR "exported symbol without the version node ZAVROFISCAL_1: ${line}")
  endif()
  string(REGEX REPLACE "@@ZAVROFISCAL_1$" "" symbol "${symbol}")
  if(symbol MATCHES "^C?ZAVRO_")
    continue()
  endif()
  list(FIND api ${symbol} at)
  if(at EQUAL -1)
    message(FATAL_ERROR "symbol outside the API is exported: ${line}")
  endif()
  math(EXPR raw_found "${raw_found} + 1")
endforeach()
if(raw_found LESS 14)
  message(FATAL_ERROR "only ${raw_found} raw-protocol symbols are exported:\n${table}")
endif()
message(STATUS "exported symbols: API only (${raw_found} C++ symbols)")
