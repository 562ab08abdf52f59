# Included by CTest (see GTestSuites.cmake): writes one test for each suite of a test program
# into OUTPUT, again whenever the program or the settings file is newer than it.
function(vantor_list_test_suites)
    cmake_parse_arguments(PARSE_ARGV 0 arg ""
        "PROGRAM;OUTPUT;SETTINGS;WORKING_DIRECTORY;LABELS;ENVIRONMENT" "")
    if(EXISTS "${arg_OUTPUT}" AND NOT "${arg_PROGRAM}" IS_NEWER_THAN "${arg_OUTPUT}"
       AND NOT "${arg_SETTINGS}" IS_NEWER_THAN "${arg_OUTPUT}")
        return()
    endif()
    if(NOT EXISTS "${arg_PROGRAM}")
        # Not built: one test that fails and says so.
        get_filename_component(name "${arg_PROGRAM}" NAME)
        file(WRITE "${arg_OUTPUT}" "add_test([==[${name}_NOT_BUILT]==] [==[${arg_PROGRAM}]==])\n")
        return()
    endif()
    execute_process(COMMAND "${arg_PROGRAM}" --gtest_list_tests
        WORKING_DIRECTORY "${arg_WORKING_DIRECTORY}"
        OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Listing the tests of ${arg_PROGRAM} failed (${result}):\n${listing}${errors}")
    endif()
    # A suite's name starts its line and ends with a dot (and a comment for typed suites); its
    # tests follow, indented. gtest_main's greeting comes first.
    string(REGEX MATCHALL "[^\n]+" lines "${listing}")
    set(script "")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( *#.*)?$")
            continue()
        endif()
        set(suite "${CMAKE_MATCH_1}")
        string(APPEND script
            "add_test([==[${suite}]==] [==[${arg_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties([==[${suite}]==] PROPERTIES\n"
            "    WORKING_DIRECTORY [==[${arg_WORKING_DIRECTORY}]==]\n"
            "    LABELS [==[${arg_LABELS}]==] ENVIRONMENT [==[${arg_ENVIRONMENT}]==])\n")
    endforeach()
    file(WRITE "${arg_OUTPUT}" "${script}")
endfunction()
