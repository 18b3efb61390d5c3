# A target's files compile in batches of BATCH (one unit includes a batch's files), so each
# batch parses the folder's headers once: the headers and their templates, not the folder's
# own code, are most of a unit's time. 1 compiles every file on its own, 0 the whole target
# as one unit (which shows every clash of file-local names at once).
function(orbel_unity_build name batch)
  if(batch GREATER 1 OR batch EQUAL 0)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

# Libraries batch as the suites do (below), with the same rule: every file-local name is
# unique within its library, or its file is listed as ALONE.
set(ORBEL_LIBRARY_UNITY_BATCH 16 CACHE STRING "Source files per compiled unit of a library (1: no batching)")
function(orbel_library_unity_build name)
  orbel_unity_build(${name} ${ORBEL_LIBRARY_UNITY_BATCH})
endfunction()

# In a test tree that also builds the fuzz targets, the libraries they link carry libFuzzer's
# edge counters; the GUI libraries and the suites do not need them. The comparison hooks
# (trace-cmp, part of -fsanitize=fuzzer-no-link) are left to the fuzz tree's long hunts: they
# add about a third to a library unit's compile time, and the test run's few seconds a target
# gain little from them.
set(ORBEL_TEST_TREE_COVERAGE -fsanitize-coverage=inline-8bit-counters,indirect-calls,pc-table)
function(orbel_fuzz_coverage name)
  if(ORBEL_FUZZ_TARGETS)
    target_compile_options(${name} PRIVATE ${ORBEL_TEST_TREE_COVERAGE})
  endif()
endfunction()

# ORBEL_LIBRARY_PCH: the folder libraries share one precompiled header of the common standard
# headers (the GUI libraries one with Qt's too), so that a unit does not parse them again:
# about a fifth to a third of a sanitized library unit's time. A trivial library compiled with
# the libraries' own flags (coverage counters included, which clang checks) owns each header,
# and the libraries take it with REUSE_FROM, as the suites do theirs.
option(ORBEL_LIBRARY_PCH "Folder libraries share precompiled standard (and Qt) headers" OFF)
set(ORBEL_STD_PCH_HEADERS <algorithm> <array> <atomic> <chrono> <cmath> <complex> <cstdint> <cstring>
    <deque> <filesystem> <functional> <limits> <map> <memory> <mutex> <optional> <set> <span>
    <sstream> <string> <string_view> <unordered_map> <utility> <variant> <vector>)
# orbel_library_precompiled_headers(NAME [QT] [OPTIMISED]): QT for a GUI library (Qt's headers
# too, and no coverage counters); OPTIMISED for a library of ORBEL_SANITIZED_O1_LIBRARIES (clang
# refuses a header precompiled at another optimisation level).
function(orbel_library_precompiled_headers name)
  if(NOT ORBEL_LIBRARY_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "QT;OPTIMISED" "" "" ${ARGN})
  set(owner orbel_library_pch)
  set(headers ${ORBEL_STD_PCH_HEADERS})
  if(ARG_OPTIMISED)
    set(owner orbel_library_pch_o1)
  endif()
  if(ARG_QT)
    set(owner orbel_qt_library_pch)
    list(APPEND headers <QtCore/QObject> <QtCore/QString> <QtCore/QTimer> <QtGui/QImage>
         <QtGui/QPainter> <QtWidgets/QWidget>)
  endif()
  if(NOT TARGET ${owner})
    set(anchor ${PROJECT_BINARY_DIR}/generated/${owner}.cpp)
    file(CONFIGURE OUTPUT ${anchor} CONTENT "namespace { [[maybe_unused]] int anchor; }\n")
    add_library(${owner} STATIC EXCLUDE_FROM_ALL ${anchor})
    if(ARG_QT)
      target_link_libraries(${owner} PRIVATE Qt6::Widgets)
    else()
      orbel_fuzz_coverage(${owner})
    endif()
    if(ARG_OPTIMISED)
      orbel_sanitized_o1(${owner})
    endif()
    target_precompile_headers(${owner} PRIVATE ${headers})
  endif()
  target_precompile_headers(${name} REUSE_FROM ${owner})
endfunction()

# The libraries that an emulated suite's sweeps run through compile at -O1 in the sanitized debug
# tree, the sanitizers' checks kept: at -O0 every std::vector index and iterator step is a call,
# over a third of those suites' CPU time. The tree keeps line tables only (-g1), no variables, so
# -O1 costs a debugger little there; another Debug tree (no sanitizers) stays at -O0. Empty the
# list to step through these libraries line by line.
set(ORBEL_SANITIZED_O1_LIBRARIES foundation link model sweep trace CACHE STRING
    "Libraries the sanitized debug tree compiles at -O1")
function(orbel_sanitized_o1 name)
  target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-O1>)
endfunction()

# orbel_library(NAME [DIRS d1 d2 ...] [DEPS lib ...] [ALONE file ...])
# One static library per folder. Sources are every *.cpp directly in the folder and in the
# listed subfolders; Qt files (qt/ subfolders, *_widget.cpp, *_form.cpp) are left to the GUI targets.
# ALONE names files that compile on their own, outside the batches (their file-local names
# repeat those of other files in the folder; the folder's CMakeLists.txt says which).
function(orbel_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;ALONE" ${ARGN})
  set(srcs)
  foreach(d . ${ARG_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "(/qt/|_widget\\.cpp$|_form\\.cpp$)")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    orbel_library_unity_build(${name})
    orbel_fuzz_coverage(${name})
    if(ORBEL_SANITIZE AND name IN_LIST ORBEL_SANITIZED_O1_LIBRARIES)
      orbel_sanitized_o1(${name})
      orbel_library_precompiled_headers(${name} OPTIMISED)
    else()
      orbel_library_precompiled_headers(${name})
    endif()
    if(ARG_ALONE)
      set_source_files_properties(${ARG_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads ${CMAKE_DL_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} Threads::Threads ${CMAKE_DL_LIBS})
  endif()
endfunction()

# Suites of fewer tests than this share a test process with their neighbours (1: a process
# for every suite).
set(ORBEL_SUITE_GROUP_TESTS 12 CACHE STRING "Tests per test process at which small suites stop joining a group")
include(${CMAKE_CURRENT_LIST_DIR}/OrbelSuiteTests.cmake)

# orbel_test_suite(NAME DIR [DEPS lib ...] [GROUP tests] [WEIGHT w] [PROCESSORS n] [ALONE Suite.Test ...])
# One GoogleTest program per tested folder: every *.cpp below tests/DIR. CTest runs each of its
# GoogleTest suites as one test (small ones grouped, up to GROUP tests), and each ALONE test on
# its own (cmake/OrbelSuiteTests.cmake); WEIGHT says how long one of its tests runs against
# another program's, for the order of a first run; PROCESSORS the ctest slots a test takes.
# Every test file includes GoogleTest and much of the standard library: parsing them once per
# suite instead of once per file takes a large share off a clean build of the test tree.
# The core suites compile with the same flags, so one precompiled header serves them all
# (REUSE_FROM): one per tree instead of one per suite. It belongs to a trivial program of its
# own, compiled like the suites (-fPIE, which GCC's header must match), so that no suite waits
# for another. Macros that only some suites define (ORBEL_PROGRAM ...) do not appear in these
# headers, which GCC accepts.
function(orbel_test_precompiled_headers name)
  if(NOT TARGET orbel_test_pch)
    set(anchor ${PROJECT_BINARY_DIR}/generated/orbel_test_pch.cpp)
    file(CONFIGURE OUTPUT ${anchor} CONTENT "int main() { return 0; }\n")
    add_executable(orbel_test_pch EXCLUDE_FROM_ALL ${anchor})
    target_link_libraries(orbel_test_pch PRIVATE GTest::gtest GTest::gmock Threads::Threads)
    target_precompile_headers(orbel_test_pch PRIVATE
      <gtest/gtest.h> <algorithm> <array> <cmath> <complex> <cstdint> <filesystem> <functional>
      <limits> <map> <memory> <optional> <sstream> <string> <string_view> <utility> <vector>)
  endif()
  target_precompile_headers(${name} REUSE_FROM orbel_test_pch)
endfunction()

# A suite's test files compile in batches of ORBEL_TEST_UNITY_BATCH (one unit includes the
# batch's files), so each batch parses the folder's headers once. Batches follow the sorted
# file list and shift as files come and go: every file-local name (anonymous namespaces,
# static helpers, fixtures, using-declarations) stays unique within its suite, so that any
# batching compiles. A file that cannot share a unit says why and sets
# SKIP_UNITY_BUILD_INCLUSION. ORBEL_TEST_UNITY_BATCH=1 compiles every file on its own.
set(ORBEL_TEST_UNITY_BATCH 16 CACHE STRING "Test files per compiled unit of a test suite (1: no batching)")
function(orbel_test_unity_build name)
  orbel_unity_build(${name} ${ORBEL_TEST_UNITY_BATCH})
endfunction()

function(orbel_test_suite name dir)
  cmake_parse_arguments(ARG "" "GROUP;WEIGHT;PROCESSORS" "DEPS;ALONE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/qt/")  # GUI suites: orbel_qt_test_suite
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} orbel_test_support GTest::gtest GTest::gmock)
  orbel_test_precompiled_headers(${name})
  orbel_test_unity_build(${name})
  orbel_suite_tests(${name} GROUP ${ARG_GROUP} WEIGHT ${ARG_WEIGHT} PROCESSORS ${ARG_PROCESSORS} ALONE ${ARG_ALONE}
    ENVIRONMENT "ORBEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "ORBEL_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# orbel_qt_library(NAME CORE [DIRS d1 d2 ...] [DEPS lib ...])
# The GUI library of a folder: its Qt files (every *.cpp under its qt/ subfolder and under the
# listed subfolders' qt/, and the *_widget.cpp and *_form.cpp files directly in the folder and
# in the listed subfolders), which
# orbel_library leaves out of the core library CORE. It links CORE, Qt6 Widgets and DEPS
# (other <folder>_qt libraries below it); moc runs on its Q_OBJECT classes.
function(orbel_qt_library name core)
  # No fuzz target links a GUI library: the fuzz tree leaves them out.
  if(ORBEL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/qt/*.cpp)
  foreach(d . ${ARG_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*_widget.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*_form.cpp)
    list(APPEND srcs ${found})
  endforeach()
  # A listed subfolder's own qt/ too.
  foreach(d ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/qt/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  # The headers too, so that moc finds every Q_OBJECT class.
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/qt/*.h)
  foreach(d . ${ARG_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*_widget.h
                                      ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*_form.h)
    list(APPEND headers ${found})
  endforeach()
  foreach(d ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/qt/*.h)
    list(APPEND headers ${found})
  endforeach()
  list(APPEND srcs ${headers})
  if(NOT TARGET Qt6::Widgets)
    message(FATAL_ERROR "${name}: Qt6 Widgets not found (scripts/setup installs qt6-base-dev)")
  endif()
  add_library(${name} STATIC ${srcs})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  orbel_library_unity_build(${name})
  orbel_library_precompiled_headers(${name} QT)
  target_link_libraries(${name} PUBLIC ${core} ${ARG_DEPS} Qt6::Widgets)
endfunction()

# orbel_qt_test_suite(NAME DIR [DEPS lib ...])
# One GoogleTest program of GUI tests: every *.cpp below tests/DIR (a qt/ subfolder), linked
# with the GUI test support (one QApplication on the offscreen platform). LeakSanitizer skips
# the leaks listed in tests/support/qt/lsan.supp, which are all inside system libraries.
function(orbel_qt_test_suite name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;ALONE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} orbel_test_support_qt orbel_test_support
                        GTest::gtest GTest::gmock)
  # The suites find their LeakSanitizer suppressions through its default-options hook
  # (tests/support/qt), compiled once for every GUI suite, so a suite run by hand finds them too.
  if(NOT TARGET orbel_lsan_default_options)
    add_library(orbel_lsan_default_options OBJECT ${PROJECT_SOURCE_DIR}/tests/support/qt/lsan_default_options.cpp)
    target_compile_definitions(orbel_lsan_default_options PRIVATE
      ORBEL_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/support/qt/lsan.supp")
  endif()
  target_sources(${name} PRIVATE $<TARGET_OBJECTS:orbel_lsan_default_options>)
  orbel_test_unity_build(${name})
  # One process a suite: Qt keeps objects of one suite's windows (popups, timers) into the next,
  # which LeakSanitizer then reports at the exit.
  orbel_suite_tests(${name} GROUP 1 ALONE ${ARG_ALONE} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# orbel_targets_below(DIR OUT): every target made in DIR and the directories below it.
function(orbel_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    orbel_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
