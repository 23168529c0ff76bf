# Helpers that turn a source folder into its static library and a test folder into its
# test programs. Sources are picked up from the folder itself (not its subfolders), so adding
# a file needs no edit here; each folder's CMakeLists.txt names the libraries it may use.

# sorvik_library(<target> [PUBLIC libs...] [PRIVATE libs...])
function(sorvik_library target)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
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

# sorvik_tests(<name> LIBS libs...)
# Every *Test.cpp of the folder goes into <name>_tests; files ending in GuiTest.cpp go into
# <name>_gui_tests, labelled "gui" (they need a display: the test command runs under xvfb-run).
function(sorvik_tests name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB gui CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*GuiTest.cpp)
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
