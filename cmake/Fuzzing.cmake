# libFuzzer builds (QUORVEL_BUILD_FUZZ, clang only): every target gets coverage instrumentation,
# and the fuzz targets link libFuzzer's own main through quorvel_fuzz_target.
if(NOT QUORVEL_BUILD_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "QUORVEL_BUILD_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link)

# Seconds each fuzz target runs as a ctest smoke test; make fuzz runs them for much longer.
set(QUORVEL_FUZZ_SMOKE_SECONDS 20 CACHE STRING "Seconds of each fuzz smoke test")

# A fuzz target from one source, with its seed corpus in seeds/<name>/ and a smoke test that grows a
# corpus of its own in the build folder, never in the source tree. MAX_LEN: the longest input tried,
# where libFuzzer's default (the longest seed, at least 4096 bytes) is too short.
function(quorvel_fuzz_target name source)
  cmake_parse_arguments(FUZZ "" "MAX_LEN" "" ${ARGN})
  set(max_len)
  if(FUZZ_MAX_LEN)
    set(max_len -max_len=${FUZZ_MAX_LEN})
  endif()
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${FUZZ_UNPARSED_ARGUMENTS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  quorvel_warnings(${name})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name})
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME fuzz.${name}
           COMMAND ${name} -max_total_time=${QUORVEL_FUZZ_SMOKE_SECONDS} -timeout=10 -rss_limit_mb=2048 ${max_len}
                   -print_final_stats=1 -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${name}-
                   ${corpus} ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${name})
  math(EXPR timeout "${QUORVEL_FUZZ_SMOKE_SECONDS} * 3 + 60")
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT ${timeout})
endfunction()
