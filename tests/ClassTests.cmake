# Run after a test executable is linked: writes the CTest entries of its test classes, one per class named
# "<folder>/<class>", from the names the executable itself gives with -classes. A class's own label follows
# its name after a space; every entry also has its folder's.
execute_process(COMMAND ${EXECUTABLE} -classes OUTPUT_VARIABLE classes RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${EXECUTABLE} -classes failed: ${result}")
endif()
string(REGEX REPLACE "\n$" "" classes "${classes}")
string(REPLACE "\n" ";" classes "${classes}")
set(entries "")
foreach(line IN LISTS classes)
    string(REPLACE " " ";" words "${line}")
    list(POP_FRONT words class)
    set(labels ${FOLDER} ${words})
    set(name "${FOLDER}/${class}")
    string(APPEND entries
        "add_test([==[${name}]==] [==[${EXECUTABLE}]==] -only [==[${class}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES LABELS \"${labels}\" WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
        " ENVIRONMENT \"QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACK_DUMP=1\" TIMEOUT 600)\n")
endforeach()
file(WRITE ${OUTPUT} "${entries}")
