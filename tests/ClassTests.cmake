# Run after a test executable is linked: writes the CTest entries of its test classes, one per class named
# "<folder>/<class>", from the names the executable itself gives with -classes.
execute_process(COMMAND ${EXECUTABLE} -classes OUTPUT_VARIABLE classes RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${EXECUTABLE} -classes failed: ${result}")
endif()
string(REGEX REPLACE "\n$" "" classes "${classes}")
string(REPLACE "\n" ";" classes "${classes}")
set(entries "")
foreach(class IN LISTS classes)
    set(name "${FOLDER}/${class}")
    string(APPEND entries
        "add_test([==[${name}]==] [==[${EXECUTABLE}]==] -only [==[${class}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES LABELS ${FOLDER} WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
        " ENVIRONMENT \"QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACK_DUMP=1\" TIMEOUT 600)\n")
endforeach()
file(WRITE ${OUTPUT} "${entries}")
