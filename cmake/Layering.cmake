# The layering check: every library's includes must be allowed by its links, and no library
# may reach what tools/layering/rules.json forbids it. sorvik_library records each library and
# its folders (the programs record themselves); at the end of the configure step the targets,
# their folders or files and their links (as the targets hold them then) are written to
# layering.json in the build folder, which tools/layering/check_layering.py reads under CTest.

# sorvik_layering_record(<target> <folders...>): the folders, relative to the source root,
# whose sources are the target's own.
function(sorvik_layering_record target)
    set_property(GLOBAL APPEND PROPERTY SORVIK_LAYERING_LIBRARIES ${target})
    set_property(GLOBAL PROPERTY SORVIK_LAYERING_FOLDERS_${target} ${ARGN})
endfunction()

# sorvik_layering_record_files(<target> <files...>): the target's own files, relative to the
# current source folder, where its folder holds other targets' files too.
function(sorvik_layering_record_files target)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(files)
    foreach(file ${ARGN})
        list(APPEND files ${folder}/${file})
    endforeach()
    set_property(GLOBAL PROPERTY SORVIK_LAYERING_FILES_${target} ${files})
endfunction()

# sorvik_program(<target> <sources...>): a program of the current folder, recorded for the
# layering check with its own sources, so that its links are held to the rules too.
function(sorvik_program target)
    add_executable(${target} ${ARGN})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    sorvik_layering_record(${target} ${folder})
    sorvik_layering_record_files(${target} ${ARGN})
endfunction()

# A CMake list as a JSON array of strings.
function(sorvik_json_array var)
    set(items)
    foreach(item ${ARGN})
        string(REPLACE "\\" "\\\\" item "${item}")
        string(REPLACE "\"" "\\\"" item "${item}")
        list(APPEND items "\"${item}\"")
    endforeach()
    list(JOIN items ", " joined)
    set(${var} "[${joined}]" PARENT_SCOPE)
endfunction()

function(sorvik_write_layering_manifest)
    get_property(libraries GLOBAL PROPERTY SORVIK_LAYERING_LIBRARIES)
    set(entries)
    foreach(target ${libraries})
        get_property(folders GLOBAL PROPERTY SORVIK_LAYERING_FOLDERS_${target})
        get_property(files GLOBAL PROPERTY SORVIK_LAYERING_FILES_${target})
        get_target_property(type ${target} TYPE)
        set(links)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(links ${target} LINK_LIBRARIES)
            if(NOT links)
                set(links)
            endif()
        endif()
        get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
        if(NOT interface)
            set(interface)
        endif()
        sorvik_json_array(folders_json ${folders})
        sorvik_json_array(links_json ${links})
        sorvik_json_array(interface_json ${interface})
        set(files_json)
        if(files)
            sorvik_json_array(files_json ${files})
            set(files_json ", \"files\": ${files_json}")
        endif()
        set(kind)
        if(type STREQUAL "EXECUTABLE")
            set(kind ", \"program\": true")
        endif()
        list(APPEND entries "    \"${target}\": {\"folders\": ${folders_json}${files_json}, \"links\": ${links_json}, \"interface\": ${interface_json}${kind}}")
    endforeach()
    list(JOIN entries ",\n" body)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/layering.json
         CONTENT "{\n  \"libraries\": {\n${body}\n  }\n}\n" @ONLY)
endfunction()

# Written once every folder has declared its targets and links.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL sorvik_write_layering_manifest)
