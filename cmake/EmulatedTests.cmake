# GoogleTest programs in a cross build, run under the emulator: each gtest_discover_tests call becomes
# one ctest test that runs the program once with the same filter and properties. Listing the tests at
# build time would fix the list to one emulated CPU (the kernel tables follow the CPU), and a process
# per test would start the emulator many hundred times.
function(gtest_discover_tests target)
  cmake_parse_arguments(arg "" "TEST_PREFIX;TEST_FILTER;DISCOVERY_TIMEOUT;WORKING_DIRECTORY"
                        "EXTRA_ARGS;PROPERTIES" ${ARGN})
  set(name ${arg_TEST_PREFIX}${target})
  # QUORVEL_EMULATED_SKIP, set by the caller: tests left to the native run (gtest patterns, ':'-separated).
  set(filter)
  if(arg_TEST_FILTER OR QUORVEL_EMULATED_SKIP)
    set(filter "--gtest_filter=${arg_TEST_FILTER}")
    if(NOT arg_TEST_FILTER)
      set(filter "--gtest_filter=*")
    endif()
    if(QUORVEL_EMULATED_SKIP)
      string(APPEND filter "-${QUORVEL_EMULATED_SKIP}")
    endif()
  endif()
  set(directory ${CMAKE_CURRENT_BINARY_DIR})
  if(arg_WORKING_DIRECTORY)
    set(directory ${arg_WORKING_DIRECTORY})
  endif()
  add_test(NAME ${name} COMMAND ${target} ${filter} ${arg_EXTRA_ARGS} WORKING_DIRECTORY ${directory})
  if(arg_PROPERTIES)
    set_tests_properties(${name} PROPERTIES ${arg_PROPERTIES})
  endif()
endfunction()
