# Checks that the folders stay layers: run as
#   cmake -DSOURCE_DIR=<repo> -DQTCORE_INCLUDE_DIR=<.../QtCore> -P tools/check_layers.cmake
# - a file of src/core includes, of Qt, only QtCore headers;
# - a file includes headers of its own folder or of folders listed before it in
#   its library's order below (core folders only, from the GUI), never one after.
# Fails with every offending line listed.
cmake_minimum_required(VERSION 3.25)

set(CORE_ORDER base text files citation import convert)
set(GUI_ORDER widgets program store frames created windows)
set(FAULTS "")

function(check_file path library order allowed_below)
    file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include")
    get_filename_component(dir "${path}" DIRECTORY)
    get_filename_component(folder "${dir}" NAME)
    list(FIND order "${folder}" own)
    foreach(line IN LISTS lines)
        if(line MATCHES "#[ \t]*include[ \t]*\"([a-z]+)/[^\"]+\"")
            set(target "${CMAKE_MATCH_1}")
            list(FIND order "${target}" at)
            list(FIND allowed_below "${target}" below)
            if(at EQUAL -1 AND below EQUAL -1)
                list(APPEND FAULTS "${path}: ${line} (not a folder ${library} may include)")
            elseif(at GREATER own)
                list(APPEND FAULTS "${path}: ${line} (${target}/ comes after ${folder}/)")
            endif()
        elseif(library STREQUAL "core" AND line MATCHES "#[ \t]*include[ \t]*<(Qt[A-Za-z]*/)?(Q[A-Za-z]+)>")
            if(CMAKE_MATCH_1 AND NOT CMAKE_MATCH_1 STREQUAL "QtCore/")
                list(APPEND FAULTS "${path}: ${line} (the core uses QtCore only)")
            elseif(NOT EXISTS "${QTCORE_INCLUDE_DIR}/${CMAKE_MATCH_2}")
                list(APPEND FAULTS "${path}: ${line} (not a QtCore header)")
            endif()
        endif()
    endforeach()
    set(FAULTS "${FAULTS}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE core_files "${SOURCE_DIR}/src/core/*.h" "${SOURCE_DIR}/src/core/*.cpp")
foreach(f IN LISTS core_files)
    check_file("${f}" core "${CORE_ORDER}" "")
endforeach()
file(GLOB_RECURSE gui_files "${SOURCE_DIR}/src/gui/*.h" "${SOURCE_DIR}/src/gui/*.cpp")
foreach(f IN LISTS gui_files)
    check_file("${f}" gui "${GUI_ORDER}" "${CORE_ORDER}")
endforeach()

if(FAULTS)
    list(JOIN FAULTS "\n" text)
    message(FATAL_ERROR "Layering faults:\n${text}")
endif()
list(LENGTH core_files nc)
list(LENGTH gui_files ng)
message(STATUS "Layers hold: ${nc} core and ${ng} GUI files checked")
