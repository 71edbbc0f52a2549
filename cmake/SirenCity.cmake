# Shared build settings for every Siren City target.

add_library(sc_options INTERFACE)
target_compile_options(sc_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(SC_WERROR)
  target_compile_options(sc_options INTERFACE -Werror)
endif()
if(SC_SANITIZE)
  target_compile_options(sc_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(sc_options INTERFACE -fsanitize=address,undefined)
endif()
if(SC_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SC_FUZZ needs clang (cmake --preset fuzz)")
  endif()
  # The code under test carries the coverage counters, not only the harness.
  target_compile_options(sc_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                         -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(sc_options INTERFACE -fsanitize=address,undefined)
endif()
# Everything includes from the repository root: "engine/core/GameObject.h".
target_include_directories(sc_options INTERFACE ${PROJECT_SOURCE_DIR})

# sc_library(<target> SOURCES ... [DEPS ...])
# One library per folder; DEPS may only name lower layers.
function(sc_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC sc_options ${A_DEPS})
endfunction()

# sc_gtest(<target> SOURCES ... DEPS ...): a GoogleTest binary registered with ctest.
function(sc_gtest name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  find_package(GTest REQUIRED CONFIG)
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE sc_options GTest::gtest GTest::gmock GTest::gtest_main ${A_DEPS})
  include(GoogleTest)
  # Parameterised cases are named by index (or their own name), not by a byte dump of the parameter.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
endfunction()

# sc_display_test(<name> SOURCES ... DEPS ... [SCREEN WxH]): one GoogleTest binary, one ctest entry
# run on a display — under xvfb-run when it is there, else on SDL's offscreen (EGL) driver.
# Screenshots land in the test folder's screenshots/.
function(sc_display_test name)
  cmake_parse_arguments(A "" "SCREEN" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SCREEN)
    set(A_SCREEN 1920x1080)
  endif()
  find_package(GTest REQUIRED CONFIG)
  find_program(XVFB_RUN xvfb-run)
  set(shots ${CMAKE_CURRENT_BINARY_DIR}/screenshots)
  file(MAKE_DIRECTORY ${shots})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE sc_options GTest::gtest GTest::gtest_main ${A_DEPS})
  if(XVFB_RUN)
    add_test(NAME ${name} COMMAND ${XVFB_RUN} -a -s "-screen 0 ${A_SCREEN}x24" $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "SC_SCREENSHOT_DIR=${shots}")
  else()
    add_test(NAME ${name} COMMAND $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "SC_SCREENSHOT_DIR=${shots};SDL_VIDEODRIVER=offscreen")
  endif()
  # ctest runs window tests side by side, and each software-rendered context would start a
  # thread per core: two threads each, counted as two slots of -j, keep the machine usable.
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "LP_NUM_THREADS=2")
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS display PROCESSORS 2)
  if(SC_SANITIZE)
    # Mesa's JIT-compiled shaders and SDL's D-Bus connection keep allocations until exit,
    # which the leak checker cannot tell from ours; the other checks stay on.
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endfunction()
