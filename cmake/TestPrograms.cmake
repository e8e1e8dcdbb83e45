# The tests of one folder are linked into one program: linking is most of what
# a test file cost to build when each file was a program of its own (every one
# linked the project's libraries and Qt). Each file is still compiled as an
# object library named as its program was (<prefix><path>_test, the path's
# slashes made underscores), so that one file's definitions, dependencies and
# libraries are still set by that name, and each test still runs in a process
# of its own: CTest runs the program once per test, with --gtest_filter.
#
# tavolin_test_program(<program> DIRECTORY <dir> PREFIX <prefix>
#                      [LIBRARIES <library>...] [DEFINITIONS <definition>...]
#                      [TIMEOUT <seconds>]
#                      [LONG_SUITES <suite>... LONG_TIMEOUT <seconds>])
# builds every <dir>/**/*_test.cpp into <program>; the tests of LONG_SUITES get
# LONG_TIMEOUT instead of TIMEOUT (default 120). Listing a program's tests may
# take long on a loaded machine (a sanitizer build starting Qt): it is given
# two minutes rather than gtest_discover_tests' five seconds.
set(tavolin_test_environment
  "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;TAVOLIN_CLASSROOM_BROADCAST=127.255.255.255")

function(tavolin_test_program program)
  cmake_parse_arguments(arg "" "DIRECTORY;PREFIX;TIMEOUT;LONG_TIMEOUT" "LIBRARIES;DEFINITIONS;LONG_SUITES" ${ARGN})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${arg_DIRECTORY}/*_test.cpp)
  add_executable(${program})
  target_link_libraries(${program} PRIVATE tavolin_test_main ${arg_LIBRARIES})
  foreach(source ${sources})
    file(RELATIVE_PATH relative ${arg_DIRECTORY} ${source})
    string(REGEX REPLACE "\\.cpp$" "" relative ${relative})
    string(REPLACE "/" "_" name ${relative})
    set(file_target ${arg_PREFIX}${name})
    add_library(${file_target} OBJECT ${source})
    target_link_libraries(${file_target} PUBLIC tavolin_test_main ${arg_LIBRARIES})
    target_compile_definitions(${file_target} PRIVATE ${arg_DEFINITIONS})
    target_link_libraries(${program} PRIVATE ${file_target})
  endforeach()
  if(arg_LONG_SUITES)
    list(TRANSFORM arg_LONG_SUITES APPEND ".*" OUTPUT_VARIABLE long_patterns)
    list(JOIN long_patterns ":" long_filter)
    gtest_discover_tests(${program}
      DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
      TEST_FILTER "${long_filter}"
      PROPERTIES ENVIRONMENT "${tavolin_test_environment}" TIMEOUT ${arg_LONG_TIMEOUT})
    set(filter "-${long_filter}")
  else()
    set(filter "*")
  endif()
  gtest_discover_tests(${program}
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    TEST_FILTER "${filter}"
    PROPERTIES ENVIRONMENT "${tavolin_test_environment}" TIMEOUT ${arg_TIMEOUT})
endfunction()
