# Shared compile settings and the three ways a folder declares its targets.

set(STORY_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers)

add_library(story_settings INTERFACE)
target_compile_options(story_settings INTERFACE ${STORY_WARNINGS})
target_include_directories(story_settings INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(story_settings INTERFACE Threads::Threads)
if(CMAKE_UNITY_BUILD)
  # A unity file includes each source, and GCC then takes the source's own file-local types for a header's.
  target_compile_options(story_settings INTERFACE -Wno-subobject-linkage)
endif()
if(STORY_SANITIZE)
  target_compile_options(story_settings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined)
  target_link_options(story_settings INTERFACE -fsanitize=address,undefined)
endif()

# Without SOURCES a target takes every .cpp below its folder, so adding a file needs no CMake edit.
function(story_sources out)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/UnityAlone.cmake)

# In a unity build (the sanitizer preset) the files of STORY_UNITY_ALONE are compiled on their own.
function(story_unity_alone)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  foreach(source ${ARGN})
    get_filename_component(full ${source} ABSOLUTE)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${full})
    if(relative IN_LIST STORY_UNITY_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# story_library(NAME [SOURCES a.cpp b.cpp] LIBS other_lib ...)
# Headers are included by their path from the repository root: #include "engine/core/log.h".
function(story_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    story_sources(ARG_SOURCES)
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  story_unity_alone(${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC story_settings ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# story_executable(NAME SOURCES main.cpp LIBS ...)
function(story_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  story_unity_alone(${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE story_settings ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# story_test(NAME [SOURCES t.cpp] LIBS lib ... [LABEL unit|flow] [FIXTURE name]) — unit tests also run under
# the sanitizers. FIXTURE names a CTest fixture the tests need first (demo_content: the demo pack in
# build/content, built once per run by tests/e2e).
function(story_test name)
  cmake_parse_arguments(ARG "" "LABEL;FIXTURE" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    story_sources(ARG_SOURCES)
  endif()
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  story_unity_alone(${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE story_settings ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Tests find the trees through these macros (the environment carries only STORY_SOURCE_DIR: a second
  # variable would be split off by test discovery).
  target_compile_definitions(${name} PRIVATE STORY_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             STORY_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  set(fixture_properties)
  if(ARG_FIXTURE)
    set(fixture_properties FIXTURES_REQUIRED ${ARG_FIXTURE})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
                       PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "STORY_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                                  ${fixture_properties})
  add_dependencies(story_tests ${name})
  if(ARG_LABEL STREQUAL "unit")
    add_dependencies(story_unit_tests ${name})
  endif()
endfunction()

# story_bench(NAME SOURCES b.cpp LIBS ...)
function(story_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE story_settings ${ARG_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

add_custom_target(story_tests)
# What the unit label runs: the sanitizer run builds only this (the flow suites and programs are not run there).
add_custom_target(story_unit_tests)
