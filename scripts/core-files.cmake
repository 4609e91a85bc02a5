# Prints the files of the core library, one a line, as src/CMakeLists.txt splits them.
include(${CMAKE_CURRENT_LIST_DIR}/../src/Layering.cmake)
foreach(file IN LISTS CORE_SOURCES CORE_HEADERS)
    message(NOTICE "${file}")
endforeach()
