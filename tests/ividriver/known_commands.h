#pragma once
// Whether the analyzer's parser takes a program message whole: each unit's header a row of
// scpi/commands.txt in its direction (a query with its "?"), compound headers on the path of
// the unit before them, and the parameters as the row describes them.
#include <gtest/gtest.h>

#include <string>

namespace orbel::test {

testing::AssertionResult IsKnownProgramMessage(const std::string& message);

}  // namespace orbel::test
