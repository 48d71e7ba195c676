# Makes the relocatable object's internal names local, so they cannot clash
# with a program's own symbols: every defined GLOBAL symbol of hidden
# visibility becomes local. Weak symbols (inline and template code shared
# through COMDAT groups with the program's objects) and the i386 PIC thunks
# keep their binding, or the linker would discard the copies that refer to
# them. The port-name seam stays global for the test program that drives the
# emulated printer through this object.
#   cmake -DOBJECT=<file> -DREADELF=<readelf> -DOBJCOPY=<objcopy> -P localize_object.cmake
execute_process(COMMAND ${READELF} -sW ${OBJECT} OUTPUT_VARIABLE table RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${OBJECT}")
endif()
string(REPLACE "\n" ";" lines "${table}")
set(names "")
foreach(line IN LISTS lines)
  if(line MATCHES "^ *[0-9]+: [0-9a-f]+ +[0-9]+ +[A-Z]+ +GLOBAL +HIDDEN +([0-9]+) +([^ ]+)$")
    set(name ${CMAKE_MATCH_2})
    if(NOT name MATCHES "^__x86\\.get_pc_thunk\\." AND NOT name STREQUAL "_Z24vSerial_Set_Port_FormatsPKcS0_")
      string(APPEND names "${name}\n")
    endif()
  endif()
endforeach()
file(WRITE ${OBJECT}.localize "${names}")
execute_process(COMMAND ${OBJCOPY} --localize-symbols=${OBJECT}.localize ${OBJECT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objcopy failed on ${OBJECT}")
endif()
