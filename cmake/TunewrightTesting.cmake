# SPDX-License-Identifier: GPL-3.0-or-later
# tw_add_gtest(<name> SOURCES ... LIBS ...)
# One GoogleTest executable; each case is registered on its own so a failure names it.
function(tw_add_gtest name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Qt5::Core Qt5::Test)
    gtest_discover_tests(${name}
        TEST_PREFIX "${name}."
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${ARG_TIMEOUT}
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TUNEWRIGHT_TEST=1")
endfunction()

# tw_add_qtest(<name> SOURCES ... LIBS ...)
# One QtTest executable run on the offscreen platform.
function(tw_add_qtest name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt5::Test Qt5::Widgets)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TUNEWRIGHT_TEST=1"
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()

# Every <Name>Test.cpp in a folder becomes its own GoogleTest executable.
function(tw_glob_gtests prefix dir)
    cmake_parse_arguments(ARG "" "" "LIBS;EXTRA" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${dir}/*Test.cpp)
    foreach(src ${tests})
        get_filename_component(base ${src} NAME_WE)
        tw_add_gtest(${prefix}_${base} SOURCES ${src} ${ARG_EXTRA} LIBS ${ARG_LIBS})
    endforeach()
endfunction()
