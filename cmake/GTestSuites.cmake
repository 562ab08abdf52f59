# vantor_add_test_suites(target [WORKING_DIRECTORY dir] [LABELS label...] [ENVIRONMENT var=value...])
# One CTest test for each gtest suite of the test program, which runs the suite's tests in one
# process: a suite's fixture set up once serves all its tests, and a program starts once for a
# suite instead of once for each test. The suites are listed when CTest starts after the program
# was built, as gtest_discover_tests lists tests in its PRE_TEST mode.
function(vantor_add_test_suites target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "WORKING_DIRECTORY" "LABELS;ENVIRONMENT")
    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
    file(GENERATE OUTPUT "${include_file}" CONTENT
"include([==[${PROJECT_SOURCE_DIR}/cmake/GTestSuitesList.cmake]==])
vantor_list_test_suites(
    PROGRAM [==[$<TARGET_FILE:${target}>]==]
    OUTPUT [==[${list_file}]==]
    SETTINGS [==[${include_file}]==]
    WORKING_DIRECTORY [==[${arg_WORKING_DIRECTORY}]==]
    LABELS [==[${arg_LABELS}]==]
    ENVIRONMENT [==[${arg_ENVIRONMENT}]==])
include([==[${list_file}]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
