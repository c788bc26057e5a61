# Sanitizer builds: QUORVEL_SANITIZE instruments every target of the build, and every program gets
# the run-time defaults of SanitizerOptions.cpp, so a plain ctest run applies them.
set(QUORVEL_SANITIZE "" CACHE STRING
    "Sanitizers for every target: address,undefined or thread; empty for none")

if(QUORVEL_SANITIZE)
  # A report must fail the test: no recovery after the first finding.
  add_compile_options(-fsanitize=${QUORVEL_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${QUORVEL_SANITIZE})
  add_library(quorvel_sanitizer_options OBJECT ${CMAKE_CURRENT_LIST_DIR}/SanitizerOptions.cpp)
endif()

# Links the run-time defaults into every executable defined in dir and the folders below it.
function(quorvel_sanitizer_defaults dir)
  if(NOT TARGET quorvel_sanitizer_options)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${target} PRIVATE quorvel_sanitizer_options)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    quorvel_sanitizer_defaults(${subdir})
  endforeach()
endfunction()
