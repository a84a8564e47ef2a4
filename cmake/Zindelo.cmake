# Shared build settings: warnings, sanitizers and the helpers every layer uses.

set(ZINDELO_WARNINGS
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)

add_library(zindelo_options INTERFACE)
target_compile_options(zindelo_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:${ZINDELO_WARNINGS}>)
if(ZINDELO_SANITIZE)
  target_compile_options(zindelo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(zindelo_options INTERFACE -fsanitize=address,undefined)
endif()

# zindelo_add_layer(<target> SOURCES ... DEPENDS ...)
# One library per layer folder; public headers are included as "engine/core/object.h" etc.
function(zindelo_add_layer target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC zindelo_options ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
endfunction()

# zindelo_add_test(<name> LABEL <layer.label> SOURCES ... DEPENDS ...)
# One GoogleTest program per layer folder, registered test by test with the layer's label.
function(zindelo_add_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zindelo_options zindelo_test_support ${ARG_DEPENDS}
    GTest::gtest GTest::gmock GTest::gtest_main)
  # Mesa's GL driver keeps allocations alive at exit, so leak reports are off for every test.
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
    DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
endfunction()

# zindelo_add_bench(<name> SOURCES ... DEPENDS ...)
function(zindelo_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zindelo_options ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
