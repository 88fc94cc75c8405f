# wobbet_module(NAME SOURCES ... DEPS ...): one library target per module folder.
function(wobbet_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(wobbet_${name} STATIC ${M_SOURCES})
  target_include_directories(wobbet_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(wobbet_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  wobbet_set_warnings(wobbet_${name})
endfunction()

# wobbet_test(NAME SOURCES ... LIBS ...): a GoogleTest executable registered with CTest.
function(wobbet_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE WOBBET_CONTENT_DIR="${WOBBET_CONTENT_DIR}"
    WOBBET_GENERATED_DIR="${WOBBET_GENERATED_DIR}" WOBBET_BINARY_DIR="${CMAKE_BINARY_DIR}")
  wobbet_set_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "WOBBET_CONTENT=${WOBBET_CONTENT_DIR}")
endfunction()
