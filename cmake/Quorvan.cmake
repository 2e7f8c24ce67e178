# Build helpers. Every folder's sources are found by glob so that each part of
# the project adds files without editing shared build files.

set(QUORVAN_LIBRARIES "")

function(quorvan_library folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  # The desktop backend is a library of its own (see quorvan_desktop_library).
  list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/platform/desktop/")
  set(target quorvan_${folder})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARGN} Threads::Threads)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARGN} Threads::Threads)
  endif()
  list(APPEND QUORVAN_LIBRARIES ${target})
  set(QUORVAN_LIBRARIES ${QUORVAN_LIBRARIES} PARENT_SCOPE)
endfunction()

# platform/desktop: the SDL backend, quorvan_desktop. Only programs, its tests and its
# benchmarks link it; it is not one of QUORVAN_LIBRARIES.
function(quorvan_desktop_library)
  find_package(SDL2 REQUIRED CONFIG)
  find_package(SDL2_ttf REQUIRED CONFIG)
  find_package(SDL2_image REQUIRED CONFIG)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/desktop/*.cpp)
  add_library(quorvan_desktop STATIC ${sources})
  target_include_directories(quorvan_desktop PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(quorvan_desktop PUBLIC quorvan_platform SDL2::SDL2 SDL2_ttf::SDL2_ttf
                                               SDL2_image::SDL2_image)
endfunction()

# app/<name>.cpp becomes the program <name>.
function(quorvan_apps)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/*.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${QUORVAN_LIBRARIES})
  endforeach()
endfunction()

# tests/support: fixtures shared by the test programs.
function(quorvan_test_support)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
  if(sources)
    add_library(quorvan_testsupport STATIC ${sources})
    target_link_libraries(quorvan_testsupport PUBLIC ${QUORVAN_LIBRARIES} GTest::gtest)
  else()
    add_library(quorvan_testsupport INTERFACE)
    target_link_libraries(quorvan_testsupport INTERFACE ${QUORVAN_LIBRARIES} GTest::gtest)
  endif()
  target_include_directories(quorvan_testsupport INTERFACE ${PROJECT_SOURCE_DIR})
endfunction()

# tests/<folder>/*.cpp become one test program per folder.
function(quorvan_tests folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target quorvan_${folder}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE quorvan_${folder} quorvan_testsupport GTest::gmock GTest::gtest_main)
  if(folder STREQUAL "foundation")
    # Differential tests of chip amounts against GMP.
    find_library(GMP_LIBRARY gmp REQUIRED)
    find_library(GMPXX_LIBRARY gmpxx REQUIRED)
    target_link_libraries(${target} PRIVATE ${GMPXX_LIBRARY} ${GMP_LIBRARY})
  endif()
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QUORVAN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# tests/app/*.cpp: one test program that runs the built programs (the app/ programs) with
# arguments and checks what they print and their exit status.
function(quorvan_program_tests)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/app/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(quorvan_app_tests ${sources})
  target_link_libraries(quorvan_app_tests PRIVATE quorvan_testsupport GTest::gmock GTest::gtest_main)
  file(GLOB programs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/*.cpp)
  foreach(source ${programs})
    get_filename_component(name ${source} NAME_WE)
    add_dependencies(quorvan_app_tests ${name})
  endforeach()
  target_compile_definitions(quorvan_app_tests PRIVATE
    QUORVAN_PROGRAM_DIR="$<TARGET_FILE_DIR:quorvan>")
  gtest_discover_tests(quorvan_app_tests
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QUORVAN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# fuzz/<name>.cpp defines LLVMFuzzerTestOneInput. With QUORVAN_FUZZ under clang it
# becomes a libFuzzer program that links the fuzzer (every source, the libraries'
# included, is compiled with -fsanitize=fuzzer-no-link); otherwise it links a driver that
# replays every file of fuzz/corpus/<name>, which CTest runs.
function(quorvan_fuzz_targets)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    set(target fuzz_${name})
    if(QUORVAN_FUZZ)
      add_executable(${target} ${source})
      target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    else()
      add_executable(${target} ${source} ${PROJECT_SOURCE_DIR}/fuzz/replay/ReplayMain.cpp)
      add_test(NAME ${target}.replay
        COMMAND ${target} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    endif()
    target_link_libraries(${target} PRIVATE ${QUORVAN_LIBRARIES})
  endforeach()
endfunction()

# bench/<name>.cpp becomes the benchmark program bench_<name>.
function(quorvan_benchmarks)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    add_executable(bench_${name} ${source})
    target_link_libraries(bench_${name} PRIVATE ${QUORVAN_LIBRARIES} benchmark::benchmark)
    # bench/desktop_<name>.cpp measures the desktop backend.
    if(name MATCHES "^desktop_")
      target_link_libraries(bench_${name} PRIVATE quorvan_desktop)
    endif()
  endforeach()
endfunction()
