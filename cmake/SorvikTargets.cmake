# Helpers that turn a source folder into its static library and a test folder into its
# test programs. Sources are picked up from the folder itself and the concept subfolders it
# names with FOLDERS (other subfolders are libraries of their own), so adding a file needs no
# edit here; each folder's CMakeLists.txt names the libraries it may use.

# Sets <var> to the files matching <pattern> in the current folder and in each of <folders>.
function(sorvik_glob var pattern folders)
    set(found)
    foreach(dir "." ${folders})
        file(GLOB some CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${pattern})
        list(APPEND found ${some})
    endforeach()
    set(${var} ${found} PARENT_SCOPE)
endfunction()

# sorvik_library(<target> [FOLDERS subfolders...] [PUBLIC libs...] [PRIVATE libs...])
function(sorvik_library target)
    cmake_parse_arguments(ARG "" "" "FOLDERS;PUBLIC;PRIVATE" ${ARGN})
    sorvik_glob(sources "*.cpp" "${ARG_FOLDERS}")
    sorvik_glob(headers "*.h" "${ARG_FOLDERS}")
    if(NOT sources)
        # A folder that has no compiled sources yet still serves as a link target.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ARG_PUBLIC})
        return()
    endif()
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# sorvik_tests(<name> [FOLDERS subfolders...] LIBS libs...)
# Every *Test.cpp of the folder (and of its FOLDERS) goes into <name>_tests; files ending in
# GuiTest.cpp go into <name>_gui_tests, labelled "gui" (they need a display: the test command
# runs under xvfb-run).
function(sorvik_tests name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;LIBS" ${ARGN})
    sorvik_glob(all "*.cpp" "${ARG_FOLDERS}")
    sorvik_glob(gui "*GuiTest.cpp" "${ARG_FOLDERS}")
    set(plain ${all})
    if(gui)
        list(REMOVE_ITEM plain ${gui})
    endif()
    if(plain)
        add_executable(${name}_tests ${plain})
        target_link_libraries(${name}_tests PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
        gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
            PROPERTIES LABELS ${name} ENVIRONMENT "SORVIK_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    if(gui)
        add_executable(${name}_gui_tests ${gui})
        target_link_libraries(${name}_gui_tests PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
        # All GUI tests share the one virtual display (and its pointer): one at a time, so no
        # other test's window lies over the one being clicked or read.
        gtest_discover_tests(${name}_gui_tests DISCOVERY_MODE PRE_TEST
            PROPERTIES LABELS "gui;${name}" RESOURCE_LOCK display
                       ENVIRONMENT "SORVIK_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
endfunction()
