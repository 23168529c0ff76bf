# Helpers that turn a source folder into its static library and a test folder into its
# test programs. Sources are picked up from the folder itself and the concept subfolders it
# names with FOLDERS (other subfolders are libraries of their own), so adding a file needs no
# edit here; each folder's CMakeLists.txt names the libraries it may use.

option(SORVIK_HEADER_CHECK "Set up the check that every header compiles on its own" ON)
# Off by default: the test programs are compiled eight sources at a time, so a batch parses the
# test framework once anyway, and reading the 100 MB precompiled header into every compile
# cost more (page faults) than it saved (measured with g++ 12 on a batch of document tests:
# 23.6 CPU-seconds with it at -Og, 22.2 without).
option(SORVIK_TEST_PCH "Precompile the test framework header for the test programs" OFF)
# Test code is compiled without optimisation: the code under test lives in the libraries, which
# keep the build type's flags, and optimising the tests' own code cost about a quarter of their
# compile (the same batch: 16.9 CPU-seconds at -O0 against 22.2 at -Og) for no test run time.
set(SORVIK_TEST_COMPILE_OPTIONS -O0 CACHE STRING "Extra compile options of the test programs")

# Library sources are compiled in batches of this many, one compile a batch: as with the tests,
# most of a source's compile is parsing the headers it shares with its neighbours. 0 or 1
# compiles each on its own (quicker rebuilds while changing one source).
set(SORVIK_LIBRARY_BATCH 8 CACHE STRING "Library sources compiled together in one compile")

# Test sources are compiled in batches of this many, one compile a batch: most of a test
# source's compile is parsing the same headers. 0 or 1 compiles each on its own.
set(SORVIK_TEST_BATCH 8 CACHE STRING "Test sources compiled together in one compile")

# Every header check of the build, so that one target builds them all. It is not part of the
# default build: the tests check the headers changed lately (tools/header-check), and
# `cmake --build build --target sorvik_header_check` checks them all.
add_custom_target(sorvik_header_check)

# Sets <var> to the files matching <pattern> in the current folder and in each of <folders>.
function(sorvik_glob var pattern folders)
    set(found)
    foreach(dir "." ${folders})
        file(GLOB some CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${pattern})
        list(APPEND found ${some})
    endforeach()
    set(${var} ${found} PARENT_SCOPE)
endfunction()

# sorvik_library(<target> [FOLDERS subfolders...] [SOURCES files...] [PUBLIC libs...]
#                [PRIVATE libs...] [ALONE files...])
# SOURCES names the library's files one by one, for a folder that holds more than one target
# (a program's folder: its libraries beside its main source); the layering check then reads
# those files alone. The sources are compiled in batches (SORVIK_LIBRARY_BATCH) but for those
# named ALONE: the ones whose file-local names are also another source's.
function(sorvik_library target)
    cmake_parse_arguments(ARG "" "" "FOLDERS;SOURCES;PUBLIC;PRIVATE;ALONE" ${ARGN})
    sorvik_compile_alone(${ARG_ALONE})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_SOURCES)
        set(sources)
        set(headers)
        foreach(file ${ARG_SOURCES})
            if(file MATCHES "\\.h$")
                list(APPEND headers ${CMAKE_CURRENT_SOURCE_DIR}/${file})
            else()
                list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
            endif()
        endforeach()
        sorvik_layering_record_files(${target} ${ARG_SOURCES})
    else()
        sorvik_glob(sources "*.cpp" "${ARG_FOLDERS}")
        sorvik_glob(headers "*.h" "${ARG_FOLDERS}")
    endif()
    set(folders ${folder})
    foreach(sub ${ARG_FOLDERS})
        list(APPEND folders ${folder}/${sub})
    endforeach()
    sorvik_layering_record(${target} ${folders})
    if(NOT sources)
        # A folder that has no compiled sources yet still serves as a link target.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ARG_PUBLIC})
        return()
    endif()
    add_library(${target} STATIC ${sources} ${headers})
    if(SORVIK_LIBRARY_BATCH GREATER 1)
        sorvik_compile_in_batches(${target} ${SORVIK_LIBRARY_BATCH})
    endif()
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    # A library's own private headers may include its private dependencies.
    sorvik_header_check(${target} "${headers}" ${target} ${ARG_PRIVATE})
endfunction()

# sorvik_header_check(<target> <headers> <libs...>)
# Headers must compile on their own: each header gets a generated source that includes it
# twice (the second time proves its #pragma once), compiled with the usage requirements of
# <libs> in the object library <target>_header_check. It is left out of the default build (a
# fifth of a full build's compiles); tools/header-check compiles chosen headers through the
# same commands. Each costs about one parse: no optimisation, no debug information, no
# precompiled header (which would hide a missing include).
function(sorvik_header_check target headers)
    if(NOT SORVIK_HEADER_CHECK OR NOT headers)
        return()
    endif()
    set(sources)
    foreach(header ${headers})
        file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${header})
        string(MAKE_C_IDENTIFIER "${name}" id)
        set(source ${CMAKE_CURRENT_BINARY_DIR}/header_check/${id}.cpp)
        # Written only when it changes, so a new configure rebuilds nothing.
        file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${name}\"\n#include \"${name}\"\n")
        list(APPEND sources ${source})
    endforeach()
    add_library(${target}_header_check OBJECT ${sources})
    target_link_libraries(${target}_header_check PRIVATE ${ARGN})
    target_compile_options(${target}_header_check PRIVATE -O0 -g0)
    set_target_properties(${target}_header_check PROPERTIES DISABLE_PRECOMPILE_HEADERS ON
        EXCLUDE_FROM_ALL ON)
    add_dependencies(sorvik_header_check ${target}_header_check)
endfunction()

# The test programs' precompiled header: the test framework, which every test source parses.
# It is built once and reused by every test program whose compile flags match (all but those
# that see the toolkit's headers, whose flags change the system headers' meaning; they build
# their own). Only what nearly every source includes belongs here: g++ reads the whole
# precompiled header into each compile, and that costs about as much per megabyte as parsing.
# Measured with g++ 12: gtest alone (about 100 MB) saves a second per test source; adding
# json.hpp and gmock (160 MB) makes every source slower than with no precompiled header.
if(SORVIK_TEST_PCH)
    set(sorvik_test_pch_headers <gtest/gtest.h>)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/sorvik_test_pch.cpp CONTENT "\n")
    add_library(sorvik_test_pch OBJECT ${PROJECT_BINARY_DIR}/sorvik_test_pch.cpp)
    target_link_libraries(sorvik_test_pch PRIVATE GTest::gtest GTest::gmock
        nlohmann_json::nlohmann_json)
    target_compile_options(sorvik_test_pch PRIVATE ${SORVIK_TEST_COMPILE_OPTIONS})
    target_precompile_headers(sorvik_test_pch PRIVATE ${sorvik_test_pch_headers})
endif()

# Sets up the compile options and the precompiled header of one test program; <own_pch> true
# builds a precompiled header of its own. Its sources are compiled in batches (see
# SORVIK_TEST_BATCH), except those named ALONE (sorvik_compile_alone).
function(sorvik_test_flags target own_pch)
    target_compile_options(${target} PRIVATE ${SORVIK_TEST_COMPILE_OPTIONS})
    if(SORVIK_TEST_BATCH GREATER 1)
        sorvik_compile_in_batches(${target} ${SORVIK_TEST_BATCH})
    endif()
    target_link_libraries(${target} PRIVATE nlohmann_json::nlohmann_json)
    if(own_pch)
        # The programs that see the toolkit may save pictures of the screen.
        target_link_libraries(${target} PRIVATE sorvik_test_capture)
    endif()
    if(NOT SORVIK_TEST_PCH)
        # The framework comes first in every compile, as the precompiled header had it: a
        # batch may hold a source that includes the X11 headers, whose macros (None, Bool)
        # break the framework's templates when they come before it.
        target_compile_options(${target} PRIVATE "SHELL:-include gtest/gtest.h")
        return()
    endif()
    if(own_pch)
        target_precompile_headers(${target} PRIVATE ${sorvik_test_pch_headers})
    else()
        target_precompile_headers(${target} REUSE_FROM sorvik_test_pch)
    endif()
endfunction()

# sorvik_tests(<name> [FOLDERS subfolders...] [ALONE files...] LIBS libs...)
# Tests run side by side on few cores: the solver's threads (and those of the solvers the tests
# start) wait for each other asleep, not spinning. Spinning threads of one test took the cores
# the threads they waited for needed: two solver tests side by side on two cores ran ten times
# slower (73 s and 66 s against 9 s and 6 s).
#
# Every *Test.cpp of the folder (and of its FOLDERS) goes into <name>_tests; files ending in
# GuiTest.cpp go into <name>_gui_tests, labelled "gui" (they need a display: the test command
# runs under xvfb-run). ALONE names the sources (relative to the folder) compiled on their own
# rather than in a batch: those whose file-local names are also another source's.
function(sorvik_tests name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;LIBS;ALONE" ${ARGN})
    sorvik_compile_alone(${ARG_ALONE})
    sorvik_glob(all "*.cpp" "${ARG_FOLDERS}")
    sorvik_glob(headers "*.h" "${ARG_FOLDERS}")
    sorvik_header_check(${name}_tests "${headers}" ${ARG_LIBS} GTest::gtest GTest::gmock)
    sorvik_glob(gui "*GuiTest.cpp" "${ARG_FOLDERS}")
    set(plain ${all})
    if(gui)
        list(REMOVE_ITEM plain ${gui})
    endif()
    if(plain)
        add_executable(${name}_tests ${plain})
        target_link_libraries(${name}_tests PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
        sorvik_test_flags(${name}_tests OFF)
        gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${name}
            ENVIRONMENT OMP_WAIT_POLICY=PASSIVE)
    endif()
    if(gui)
        add_executable(${name}_gui_tests ${gui})
        target_link_libraries(${name}_gui_tests PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
        sorvik_test_flags(${name}_gui_tests ON)
        # All GUI tests share the one virtual display (and its pointer): one at a time, so no
        # other test's window lies over the one being clicked or read. Every property value
        # must be a single word: the discovered tests' properties are written out unquoted,
        # so a list value (two labels) would shift every property after it, and the lock
        # would silently be lost. GUI tests therefore carry the "gui" label alone.
        gtest_discover_tests(${name}_gui_tests DISCOVERY_MODE PRE_TEST
            PROPERTIES LABELS gui RESOURCE_LOCK display ENVIRONMENT OMP_WAIT_POLICY=PASSIVE)
    endif()
endfunction()

# sorvik_compile_in_batches(<target> <size>)
# Compiles <target>'s sources <size> at a time, one compile a batch. A class a source defines
# for itself holding a type of its anonymous namespace is fine on its own, but g++ warns about
# it once the source is included into a batch: that warning is off for batches.
function(sorvik_compile_in_batches target size)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# sorvik_compile_alone(files...)
# The sources (relative to the current folder) that are compiled on their own, outside the
# batches of their library or test program.
function(sorvik_compile_alone)
    foreach(file ${ARGN})
        if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${file})
            message(FATAL_ERROR "ALONE names ${file}, which is not in ${CMAKE_CURRENT_SOURCE_DIR}")
        endif()
        set_source_files_properties(${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
endfunction()

# sorvik_loaded_library(<target> <define> <library file>)
# For a library the code opens when it first needs it instead of linking it: <target>'s
# sources get <define> set to the library's run-time file name (libfoo.so.N, the name the
# dynamic loader finds), taken from the development file <library file> links to.
function(sorvik_loaded_library target define file)
    get_filename_component(real "${file}" REALPATH)
    get_filename_component(name "${real}" NAME)
    if(NOT name MATCHES "^(lib.+\\.so\\.[0-9]+)")
        message(FATAL_ERROR "The run-time name of ${file} (${name}) is not libNAME.so.N")
    endif()
    target_compile_definitions(${target} PRIVATE ${define}="${CMAKE_MATCH_1}")
endfunction()
