# Which files of src/ make the core library and which the ui library. Read by src/CMakeLists.txt and, in
# script mode, by scripts/check-core-includes (where a glob cannot ask for a new configuration).
set(src_dir ${CMAKE_CURRENT_LIST_DIR})
if(CMAKE_SCRIPT_MODE_FILE)
    set(rerun_on_change "")
else()
    set(rerun_on_change CONFIGURE_DEPENDS)
endif()

# Layering: tolvane_core never includes a QtWidgets header; every window and Qt adapter lives in tolvane_ui.
# A file belongs to the ui library when its name ends in Window, Dialog, Painter or Printer, begins with Qt,
# or is the program entry.
set(UI_PATTERN "(Window|Dialog|Painter|Printer)\\.cpp$|/Qt[A-Z][^/]*\\.cpp$|/ProgramEntry\\.cpp$")

file(GLOB_RECURSE ALL_SOURCES ${rerun_on_change} ${src_dir}/platform/*.cpp ${src_dir}/store/*.cpp
    ${src_dir}/app/*.cpp ${src_dir}/books/*.cpp ${src_dir}/journal/*.cpp ${src_dir}/ledger/*.cpp
    ${src_dir}/closing/*.cpp)
list(REMOVE_ITEM ALL_SOURCES ${src_dir}/app/main.cpp)
file(GLOB_RECURSE ALL_HEADERS ${rerun_on_change} ${src_dir}/*.h)

set(CORE_SOURCES ${ALL_SOURCES})
list(FILTER CORE_SOURCES EXCLUDE REGEX "${UI_PATTERN}")
set(UI_SOURCES ${ALL_SOURCES})
list(FILTER UI_SOURCES INCLUDE REGEX "${UI_PATTERN}")
set(CORE_HEADERS ${ALL_HEADERS})
list(FILTER CORE_HEADERS EXCLUDE REGEX "(Window|Dialog|Painter|Printer)\\.h$|/Qt[A-Z][^/]*\\.h$|/ProgramEntry\\.h$")
set(UI_HEADERS ${ALL_HEADERS})
list(FILTER UI_HEADERS INCLUDE REGEX "(Window|Dialog|Painter|Printer)\\.h$|/Qt[A-Z][^/]*\\.h$|/ProgramEntry\\.h$")
