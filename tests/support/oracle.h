#pragma once
// The independent references that tests check against and scripts/setup installs (scikit-rf,
// numpy, scipy, tshark, pyvisa, the generated locales, the embedded fonts). Outside CI a
// missing one skips the test with its reason; with CI=true it fails the test, so a CI run
// never passes on checks that did not run.
#include <gtest/gtest.h>

#include <string>

namespace orbel::test {

// True when the environment marks a CI run: CI set to "true" or "1" (any case).
bool InCi();

// The failure text under CI for a missing reference.
std::string OracleMissingInCi(const std::string& reason);

}  // namespace orbel::test

// ORBEL_REQUIRE_ORACLE(present, reason); in a test body or SetUp: goes on when `present`
// holds; otherwise skips the test with `reason`, or under CI fails it.
#define ORBEL_REQUIRE_ORACLE(present, reason)                                 \
  switch (0)                                                                  \
  case 0:                                                                     \
  default:                                                                    \
    if (present) {                                                            \
    } else if (::orbel::test::InCi())                                         \
      GTEST_FAIL() << ::orbel::test::OracleMissingInCi(reason);               \
    else                                                                      \
      GTEST_SKIP() << (reason)
