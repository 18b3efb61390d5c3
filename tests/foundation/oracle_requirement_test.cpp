// The rule for cross-checks whose reference scripts/setup installs: skip outside CI, fail in it.
#include "support/oracle.h"
#include "support/scoped_env.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace orbel::test {
namespace {

// A gtest skip or fatal failure returns from the function it stands in, which must be void;
// Reported returns a vector, so the check gets a function of its own.
void Require(bool present) { ORBEL_REQUIRE_ORACLE(present, "the reference is not installed"); }

// What Require reports, caught before it reaches the running test.
std::vector<testing::TestPartResult> Reported(bool present) {
  testing::TestPartResultArray results;
  {
    // The catcher holds gtest's reporter until this block ends, so a caught failure doesn't fail
    // the running test.
    testing::ScopedFakeTestPartResultReporter catcher(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    Require(present);
  }
  std::vector<testing::TestPartResult> out;
  for (int i = 0; i < results.size(); ++i) out.push_back(results.GetTestPartResult(i));
  return out;
}

TEST(OracleRequirement, CiIsMarkedByTrueOrOne) {
  struct Case {
    const char* value;
    bool ci;
  } cases[] = {{"true", true}, {"TRUE", true}, {"1", true}, {"", false}, {"false", false}, {"0", false}, {"yes", false}};
  for (const Case& c : cases) {
    ScopedEnv ci("CI", c.value);
    EXPECT_EQ(InCi(), c.ci) << '"' << c.value << '"';
  }
}

TEST(OracleRequirement, MissingReferenceSkipsOutsideCiAndFailsInIt) {
  {
    ScopedEnv ci("CI", "false");
    const auto r = Reported(false);
    // ASSERT, because r[0] below would read past an empty vector.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].skipped());
    EXPECT_STREQ(r[0].message(), "the reference is not installed");
  }
  {
    ScopedEnv ci("CI", "true");
    const auto r = Reported(false);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].fatally_failed());
    // Searches for the start of the text only: in CI the reason is followed by a note in brackets,
    // whose remainder is left open here.
    EXPECT_NE(std::string(r[0].message()).find("the reference is not installed (CI=true"), std::string::npos)
        << r[0].message();
  }
}

TEST(OracleRequirement, PresentReferenceReportsNothing) {
  // With the reference present, the CI setting must make no difference.
  for (const char* value : {"true", "false"}) {
    ScopedEnv ci("CI", value);
    EXPECT_TRUE(Reported(true).empty()) << value;
  }
}

}  // namespace
}  // namespace orbel::test
