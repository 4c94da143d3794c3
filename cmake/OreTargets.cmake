# ore_library(<target> [FOLDERS <folders...>] DEPS <targets...> [PRIVATE_DEPS <targets...>])
#   A layer library from src/*.cpp of the current folder (or of the given project folders); public headers
#   live in each folder's include/. Layers are shared libraries: the host and the screen modules it loads
#   must share one copy of the toolkit's and the house library's state (the application, the catalogue).
#   A folder with no sources yet gives a header-only target.
function(ore_library target)
  cmake_parse_arguments(A "" "" "FOLDERS;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT A_FOLDERS)
    file(RELATIVE_PATH here ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(A_FOLDERS ${here})
  endif()
  set(srcs)
  set(incs)
  foreach(f IN LISTS A_FOLDERS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${f}/src/*.cpp)
    list(APPEND srcs ${s})
    list(APPEND incs ${PROJECT_SOURCE_DIR}/${f}/include)
  endforeach()
  if(srcs)
    add_library(${target} SHARED ${srcs})
    target_include_directories(${target} PUBLIC ${incs})
    target_link_libraries(${target} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
    ore_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${incs})
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  endif()
endfunction()

function(ore_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ORE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# ore_test(<name> SOURCES <files...> LIBS <targets...> [ENVIRONMENT VAR=value...] [LABELS ...] [NO_MAIN])
#   A GoogleTest program registered with CTest; tests are listed when ctest runs, not at build time.
#   Qt tests pass ENVIRONMENT QT_QPA_PLATFORM=offscreen. NO_MAIN: the program brings its own main().
function(ore_test name)
  cmake_parse_arguments(A "NO_MAIN" "" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  if(NOT A_NO_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  ore_warnings(${name})
  if(A_ENVIRONMENT)
    # The environment must hold while the tests are listed too (a Qt program aborts without its
    # platform), and CTest runs the listing through the target's launcher.
    set_target_properties(${name} PROPERTIES
      CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${A_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS "${A_LABELS}" ENVIRONMENT "${A_ENVIRONMENT}")
endfunction()

# ore_fuzz(<name> SOURCES <files...> LIBS <targets...>)  ->  bin/fuzz_<name>, a libFuzzer program.
function(ore_fuzz name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${A_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${A_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()

# ore_bench(<name> SOURCES <files...> LIBS <targets...>)  ->  bin/bench_<name>, a Google Benchmark program.
function(ore_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(bench_${name} ${A_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${A_LIBS} benchmark::benchmark)
  ore_warnings(bench_${name})
endfunction()
