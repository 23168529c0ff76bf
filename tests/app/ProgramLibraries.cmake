# The libraries of rare work (the update check's libcurl, libzip of workbooks and support
# packages, libdw of crash reports) are opened when first needed: the program must not need
# them at start, where every start would load them.
# Called as: cmake -DPROGRAM=<file> -P ProgramLibraries.cmake
execute_process(COMMAND readelf --dynamic ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "readelf cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
if(NOT needed)
    message(FATAL_ERROR "${PROGRAM} names no shared library: not a dynamic program?")
endif()
foreach(library libcurl libzip libdw)
    if(needed MATCHES "\\[${library}\\.so")
        message(FATAL_ERROR "${PROGRAM} needs ${library} at start: ${needed}")
    endif()
endforeach()
