#pragma once
// Runs a call and expects EAbort with the given SCPI number and message.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/abort.h"

namespace orbel::test {

inline void ExpectAbort(const std::function<void()>& f, int number, const std::string& message) {
  try {
    f();
    ADD_FAILURE() << "no abort, expected " << number;
  } catch (const EAbort& e) {
    EXPECT_EQ(e.HelpContext(), number);
    EXPECT_EQ(std::string(e.what()), message);
  }
}

}  // namespace orbel::test
