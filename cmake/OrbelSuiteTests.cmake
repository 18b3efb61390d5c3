# One CTest test per GoogleTest suite: `<folder>:Suite` runs `tests_<folder> --gtest_filter=Suite.*`
# (the folder names the program, since two programs may hold suites of the same name).
# A sanitized test process costs about half a CPU-second to start and end (the sanitizers'
# start-up, LeakSanitizer's scan at the exit), so one process per test (gtest_discover_tests)
# spent more on starting processes than on testing. Small suites share a process: consecutive
# suites of a program join until the group holds ORBEL_SUITE_GROUP_TESTS tests, and the group's
# test is named `<folder>:A+B+C` (so `ctest -R B` still finds it); a suite of that many tests
# or more runs alone. Each test still gets a fresh data root and lock folder
# (tests/support/test_main.cpp).
#
# Tests that cannot share a process with the rest of their suite (they change what the process
# keeps, such as its environment or signal handlers, or run too long for one suite's timeout)
# are listed by full name or pattern in ALONE: each keeps a CTest test of its own, named
# `<folder>:Suite.Test`, and its suite's test skips it.
#
# As with gtest_discover_tests(DISCOVERY_MODE PRE_TEST), the suites are listed when ctest runs
# and the program (or its settings here: group size, weight) is newer than the list, so a build
# never runs a test program.
#
# Included twice: by the configuration (the function) and by ctest through the generated
# include file (ORBEL_SUITE_TESTS_PROGRAM set: the listing).

if(NOT DEFINED ORBEL_SUITE_TESTS_PROGRAM)
  set(ORBEL_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

  # orbel_suite_tests(TARGET [GROUP tests] [WEIGHT w] [PROCESSORS n] [ENVIRONMENT var=value ...]
  #                   [ALONE Suite.Test|pattern ...])
  # GROUP: the group size of this program (ORBEL_SUITE_GROUP_TESTS unless given). WEIGHT: what
  # one of its tests costs against a test of the other programs (default 1). A ctest test's
  # COST is its number of tests times the weight (a test kept alone: a whole group's), so that a
  # run without a record of earlier runs (a fresh clone) starts the long ones first and does not
  # end on one of them alone.
  # PROCESSORS: the ctest slots each of its tests takes (default 1). scripts/test gives ctest
  # more slots than cores, as most tests spend much of their time waiting on sockets, children
  # and timers; a program that keeps more than a core busy for its whole run (the live display:
  # the X server, the program and the screen reading) takes two.
  function(orbel_suite_tests target)
    cmake_parse_arguments(ARG "" "GROUP;WEIGHT;PROCESSORS" "ENVIRONMENT;ALONE" ${ARGN})
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
    set(list_file ${base}_suites.cmake)
    # Bracket arguments carry the environment's list whole into the ctest script.
    set(env "${ARG_ENVIRONMENT}")
    string(REPLACE ";" "|" alone "${ARG_ALONE}")
    string(REGEX REPLACE "^tests_" "" prefix "${target}:")
    set(group_tests ${ORBEL_SUITE_GROUP_TESTS})
    if(ARG_GROUP)
      set(group_tests ${ARG_GROUP})
    endif()
    set(weight 1)
    if(ARG_WEIGHT)
      set(weight ${ARG_WEIGHT})
    endif()
    set(processors 1)
    if(ARG_PROCESSORS)
      set(processors ${ARG_PROCESSORS})
    endif()
    file(GENERATE OUTPUT ${base}_include.cmake CONTENT
"set(program [==[$<TARGET_FILE:${target}>]==])
if(EXISTS \"\${program}\")
  if(NOT EXISTS [==[${list_file}]==] OR \"\${program}\" IS_NEWER_THAN [==[${list_file}]==]
     OR [==[${ORBEL_SUITE_TESTS_SCRIPT}]==] IS_NEWER_THAN [==[${list_file}]==]
     OR [==[${base}_include.cmake]==] IS_NEWER_THAN [==[${list_file}]==])
    set(ORBEL_SUITE_TESTS_PROGRAM \"\${program}\")
    set(ORBEL_SUITE_TESTS_LIST [==[${list_file}]==])
    set(ORBEL_SUITE_TESTS_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    set(ORBEL_SUITE_TESTS_ENV [==[${env}]==])
    set(ORBEL_SUITE_TESTS_ALONE [==[${alone}]==])
    set(ORBEL_SUITE_TESTS_PREFIX [==[${prefix}]==])
    set(ORBEL_SUITE_TESTS_GROUP [==[${group_tests}]==])
    set(ORBEL_SUITE_TESTS_WEIGHT [==[${weight}]==])
    set(ORBEL_SUITE_TESTS_PROCESSORS [==[${processors}]==])
    include([==[${ORBEL_SUITE_TESTS_SCRIPT}]==])
  endif()
  include([==[${list_file}]==])
else()
  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
  endfunction()
  return()
endif()

# ---- at ctest time: list the program's suites and write one add_test per suite ----
cmake_policy(VERSION 3.25)  # ctest reads its scripts under the oldest policies

execute_process(COMMAND "${ORBEL_SUITE_TESTS_PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${ORBEL_SUITE_TESTS_DIR}" TIMEOUT 120
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${ORBEL_SUITE_TESTS_PROGRAM} --gtest_list_tests failed (${rc}):\n${listing}${listing_errors}")
endif()

# A name of ALONE as a regular expression: '*' any text, '?' one character, as in a gtest filter.
set(alone_regexes)
if(ORBEL_SUITE_TESTS_ALONE)
  string(REPLACE "|" ";" alone_patterns "${ORBEL_SUITE_TESTS_ALONE}")
  foreach(pattern IN LISTS alone_patterns)
    string(REPLACE "." "\\." regex "${pattern}")  # names hold letters, digits, '_', '/', '.'

    string(REPLACE "*" ".*" regex "${regex}")
    string(REPLACE "?" "." regex "${regex}")
    list(APPEND alone_regexes "^${regex}$")
  endforeach()
endif()

set(suites)        # in the program's order
set(alone_tests)   # full names
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*$" "" line "${line}")  # "# TypeParam = ..." and "# GetParam() = ..."
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)$" AND suite)
    set(test "${CMAKE_MATCH_1}")
    if(suite MATCHES "(^|/)DISABLED_" OR test MATCHES "^DISABLED_")
      continue()
    endif()
    set(is_alone FALSE)
    foreach(regex IN LISTS alone_regexes)
      if("${suite}.${test}" MATCHES "${regex}")
        set(is_alone TRUE)
      endif()
    endforeach()
    if(is_alone)
      list(APPEND alone_tests "${suite}.${test}")
      list(APPEND alone_of_${suite} "${suite}.${test}")
    else()
      if(NOT "${suite}" IN_LIST suites)
        list(APPEND suites "${suite}")
        set(count_of_${suite} 0)
      endif()
      math(EXPR count_of_${suite} "${count_of_${suite}} + 1")
    endif()
  endif()
endforeach()

set(script "# Written by cmake/OrbelSuiteTests.cmake from ${ORBEL_SUITE_TESTS_PROGRAM} --gtest_list_tests\n")
set(properties "WORKING_DIRECTORY [==[${ORBEL_SUITE_TESTS_DIR}]==] PROCESSORS ${ORBEL_SUITE_TESTS_PROCESSORS}")
if(ORBEL_SUITE_TESTS_ENV)
  string(APPEND properties " ENVIRONMENT [==[${ORBEL_SUITE_TESTS_ENV}]==]")
endif()
# Consecutive suites join a group until it holds the group's number of tests.
set(group_size ${ORBEL_SUITE_TESTS_GROUP})
set(groups)  # each "A;B;C" as "A|B|C"
set(group "")
set(group_count 0)
foreach(suite IN LISTS suites)
  if(group_count GREATER 0 AND (group_count GREATER_EQUAL group_size OR count_of_${suite} GREATER_EQUAL group_size))
    list(APPEND groups "${group}")
    set(group "")
    set(group_count 0)
  endif()
  if(group STREQUAL "")
    set(group "${suite}")
  else()
    string(APPEND group "|${suite}")
  endif()
  math(EXPR group_count "${group_count} + ${count_of_${suite}}")
endforeach()
if(NOT group STREQUAL "")
  list(APPEND groups "${group}")
endif()

foreach(group IN LISTS groups)
  string(REPLACE "|" ";" members "${group}")
  set(positive)
  set(skipped)
  set(tests 0)
  foreach(suite IN LISTS members)
    list(APPEND positive "${suite}.*")
    list(APPEND skipped ${alone_of_${suite}})
    math(EXPR tests "${tests} + ${count_of_${suite}}")
  endforeach()
  string(REPLACE ";" ":" filter "${positive}")
  if(skipped)
    string(REPLACE ";" ":" skipped "${skipped}")
    string(APPEND filter "-${skipped}")
  endif()
  math(EXPR cost "${tests} * ${ORBEL_SUITE_TESTS_WEIGHT}")
  string(REPLACE "|" "+" joined "${group}")
  set(name "${ORBEL_SUITE_TESTS_PREFIX}${joined}")
  string(APPEND script "add_test([==[${name}]==] [==[${ORBEL_SUITE_TESTS_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
                       "set_tests_properties([==[${name}]==] PROPERTIES ${properties} COST ${cost})\n")
endforeach()
# A test kept alone costs a whole group: most are alone because they run long (a whole service
# calibration), and at the cost of one test a fresh clone's run started them last and ended on
# them alone; a short one started early costs nothing.
math(EXPR alone_cost "${group_size} * ${ORBEL_SUITE_TESTS_WEIGHT}")
foreach(test IN LISTS alone_tests)
  set(name "${ORBEL_SUITE_TESTS_PREFIX}${test}")
  string(APPEND script "add_test([==[${name}]==] [==[${ORBEL_SUITE_TESTS_PROGRAM}]==] [==[--gtest_filter=${test}]==])\n"
                       "set_tests_properties([==[${name}]==] PROPERTIES ${properties} COST ${alone_cost})\n")
endforeach()
file(WRITE "${ORBEL_SUITE_TESTS_LIST}" "${script}")
