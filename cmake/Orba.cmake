# Common settings for every target of ours.
function(orba_target_settings target)
  target_compile_definitions(${target} PRIVATE QT_NO_SIGNALS_SLOTS_KEYWORDS QT_NO_URL_CAST_FROM_STRING)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
endfunction()

if(ORBA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Every dependency must be a target already: a folder listed out of order or missing stops the
# configure step here instead of failing later at link time.
function(orba_require_targets owner)
  foreach(d ${ARGN})
    if(NOT TARGET ${d})
      message(FATAL_ERROR "${owner} needs ${d}, which is not defined (missing, or listed after ${owner})")
    endif()
  endforeach()
endfunction()

# orba_module(NAME DEPS dep...): a static library from every source file of the current folder.
set_property(GLOBAL PROPERTY ORBA_MODULES "")
function(orba_module name)
  cmake_parse_arguments(M "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                                   ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  orba_require_targets(orba_${name} ${M_DEPS})
  add_library(orba_${name} STATIC ${srcs} ${M_SOURCES})
  target_include_directories(orba_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(orba_${name} PUBLIC ${M_DEPS} Qt6::Core)
  orba_target_settings(orba_${name})
  set_property(GLOBAL APPEND PROPERTY ORBA_MODULES orba_${name})
endfunction()

# orba_test(NAME DEPS dep...): one GoogleTest program from the sources of the current folder.
include(GoogleTest)
function(orba_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  orba_require_targets(test_${name} ${T_DEPS})
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} orba_test_main)
  orba_target_settings(test_${name})
  # Each case is its own CTest entry, named "<program>.<suite>.<case>". Sanitized programs start
  # slowly, hence the generous discovery time.
  gtest_discover_tests(test_${name} TEST_PREFIX "${name}." TEST_LIST test_${name}_cases
                       NO_PRETTY_VALUES DISCOVERY_TIMEOUT 120)
  # The environment is a list, which gtest_discover_tests cannot pass on; a file read after the
  # discovered cases sets it with the timeout.
  set(props "${CMAKE_CURRENT_BINARY_DIR}/test_${name}_props.cmake")
  file(GENERATE OUTPUT ${props} CONTENT "if(test_${name}_cases)
  set_tests_properties(\${test_${name}_cases} PROPERTIES TIMEOUT 600
    ENVIRONMENT [==[ORBA_BUILD_DIR=${PROJECT_BINARY_DIR};ORBA_SOURCE_DIR=${PROJECT_SOURCE_DIR}]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props})
endfunction()

# A test program that creates a web view: the sanitizer settings for the engine's own faults.
function(orba_web_view_test name)
  target_sources(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/webview/SanitizerOptions.cpp)
endfunction()
