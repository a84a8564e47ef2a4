# Shared build settings: warnings, sanitizers and the helpers every layer uses.

set(ZINDELO_WARNINGS
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)

add_library(zindelo_options INTERFACE)
target_compile_options(zindelo_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:${ZINDELO_WARNINGS}>)
# GCC's -O3 inlines the standard library's, Boost's and the JSON library's code into ours and then
# reports null-pointer and overlapping-copy paths that no caller takes (hundreds of them, most in
# those libraries' headers). The null-pointer warning is checked at -O2 (RelWithDebInfo), where
# its paths are the code's own; without optimisation GCC does not look for them at all.
target_compile_options(zindelo_options INTERFACE
  $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CONFIG:Release>>:-Wno-null-dereference -Wno-restrict>)
# With ZINDELO_WERROR a warning stops the build of every target of the project: the layers, the
# program, the tests, the benchmarks, the examples and the tools.
if(ZINDELO_WERROR)
  target_compile_options(zindelo_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
endif()
if(ZINDELO_SANITIZE)
  target_compile_options(zindelo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(zindelo_options INTERFACE -fsanitize=address,undefined)
endif()

# zindelo_warnings_as_errors(<target>): with ZINDELO_WERROR, a warning in the target's own sources
# stops the build, for a target built without zindelo_options.
function(zindelo_warnings_as_errors target)
  if(ZINDELO_WERROR)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
  endif()
endfunction()

# The tiers, lowest first (docs/layers.md). Includes only go down a tier, and a target includes
# only from itself and the targets it depends on; the layout test checks both.
set(ZINDELO_TIERS engine base world activities startup app)

# zindelo_add_layer(<target> TIER <tier> [FOLDERS <folder>...] [EXCLUDE <regex>] [SOURCES ...] DEPENDS ... PRIVATE_DEPENDS ...)
# One library (static, or shared with ZINDELO_SHARED_LIBS). FOLDERS are paths under src/ whose .cpp files (recursively) belong to the
# target, except those of a sub-folder that an earlier layer claimed and those whose path matches
# EXCLUDE; without FOLDERS the
# target's folder is the calling CMakeLists.txt's and its SOURCES are listed by the caller. Public headers are included as
# "engine/core/object.h", "shell/screens/screen_base.h" and so on. Every dependency must already
# exist and sit in the same tier or below: anything else stops the configuration.
function(zindelo_add_layer target)
  cmake_parse_arguments(ARG "" "TIER;EXCLUDE" "FOLDERS;SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  list(FIND ZINDELO_TIERS "${ARG_TIER}" tier)
  if(tier LESS 0)
    message(FATAL_ERROR "Layer ${target}: unknown tier '${ARG_TIER}' (one of ${ZINDELO_TIERS})")
  endif()
  set(glob_folders ${ARG_FOLDERS})
  if(NOT ARG_FOLDERS)
    file(RELATIVE_PATH here ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    set(ARG_FOLDERS ${here})
  endif()
  get_property(claimed GLOBAL PROPERTY ZINDELO_LAYER_FOLDERS)
  set(sources ${ARG_SOURCES})
  foreach(folder IN LISTS glob_folders)
    set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
    if(NOT IS_DIRECTORY ${dir})
      message(FATAL_ERROR "Layer ${target}: folder src/${folder} does not exist")
    endif()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(ARG_EXCLUDE)
      list(FILTER found EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    foreach(other IN LISTS claimed)
      string(FIND "${other}" "${folder}/" at)
      if(at EQUAL 0)
        list(FILTER found EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/src/${other}/")
      endif()
    endforeach()
    list(APPEND sources ${found})
  endforeach()
  foreach(dep IN LISTS ARG_DEPENDS ARG_PRIVATE_DEPENDS)
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "Layer ${target} depends on ${dep}, which is not a target (yet)")
    endif()
    get_property(dep_tier GLOBAL PROPERTY ZINDELO_LAYER_TIER_${dep})
    if(NOT "${dep_tier}" STREQUAL "" AND dep_tier GREATER tier)
      message(FATAL_ERROR "Layer ${target} (tier ${ARG_TIER}) depends on ${dep}, a higher tier")
    endif()
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "Layer ${target} has no sources")
  endif()
  add_library(${target} ${ZINDELO_LIBRARY_KIND} ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC zindelo_options ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
  zindelo_warnings_as_errors(${target})
  zindelo_record_layer(${target} ${tier} "${ARG_FOLDERS}" "${ARG_DEPENDS};${ARG_PRIVATE_DEPENDS}" src/)
endfunction()

# Notes a target in the layer map that the layout test reads.
function(zindelo_record_layer target tier folders deps prefix)
  set(paths)
  foreach(folder IN LISTS folders)
    list(APPEND paths ${prefix}${folder})
  endforeach()
  set(own_deps)
  get_property(layers GLOBAL PROPERTY ZINDELO_LAYERS)
  foreach(dep IN LISTS deps)
    if(dep IN_LIST layers)
      list(APPEND own_deps ${dep})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZINDELO_LAYERS ${target})
  set_property(GLOBAL APPEND PROPERTY ZINDELO_LAYER_FOLDERS ${folders})
  set_property(GLOBAL PROPERTY ZINDELO_LAYER_TIER_${target} ${tier})
  list(JOIN paths "," paths_text)
  list(JOIN own_deps "," deps_text)
  set_property(GLOBAL APPEND PROPERTY ZINDELO_LAYER_MAP "${target} ${tier} ${paths_text} ${deps_text}")
endfunction()

# The program's own folder is the top tier of the map.
function(zindelo_record_program target folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  list(FIND ZINDELO_TIERS app tier)
  zindelo_record_layer(${target} ${tier} "${folder}" "${ARG_DEPENDS}" "")
endfunction()

# Writes the map: the tier names, then one line per target, "<target> <tier> <folder,...> <dependency,...>".
function(zindelo_write_layer_map file)
  get_property(lines GLOBAL PROPERTY ZINDELO_LAYER_MAP)
  list(JOIN ZINDELO_TIERS " " tiers)
  list(JOIN lines "\n" text)
  file(WRITE ${file} "tiers ${tiers}\n${text}\n")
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

# zindelo_add_folder_tests(DEPENDS ...): every *_test.cpp under the calling folder is one test
# program named and labelled after the folder (tests/world/amoeba/life: world_amoeba_life_tests, world.amoeba.life).
function(zindelo_add_folder_tests)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  string(REPLACE "/" "." label ${folder})
  string(REPLACE "/" "_" name ${folder})
  zindelo_add_test(${name}_tests LABEL ${label} SOURCES ${tests} ${ARG_SOURCES} DEPENDS ${ARG_DEPENDS})
endfunction()

# zindelo_add_bench(<name> SOURCES ... DEPENDS ...)
function(zindelo_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zindelo_options ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# The world's stand-in inventory (tests/support/stand_in_inventory): what the world's tests,
# benchmarks and examples use in place of the economy's inventory manager. Made once, by whichever
# of them comes first.
function(zindelo_stand_in_inventory)
  if(TARGET zindelo_stand_in_inventory)
    return()
  endif()
  add_library(zindelo_stand_in_inventory STATIC
    ${PROJECT_SOURCE_DIR}/tests/support/stand_in_inventory/stand_in_inventory.cpp)
  target_include_directories(zindelo_stand_in_inventory PUBLIC ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(zindelo_stand_in_inventory PUBLIC zindelo_options world_place)
endfunction()
