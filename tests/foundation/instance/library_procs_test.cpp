#include "foundation/instance/library_procs.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

using MathFn = double(double);

TEST(LoadLibraryProcs, BindsEveryFunctionInOrder) {
  TLibraryRecord lib;
  MathFn* cosFn = nullptr;
  MathFn* sqrtFn = nullptr;
  ASSERT_TRUE(LoadLibraryProcs(lib, "libm.so.6", {{cosFn, "cos"}, {sqrtFn, "sqrt"}}));
  EXPECT_NE(lib.Module, nullptr);
  ASSERT_NE(sqrtFn, nullptr);
  EXPECT_DOUBLE_EQ(sqrtFn(16.0), 4.0);
  EXPECT_DOUBLE_EQ(cosFn(0.0), 1.0);
  EXPECT_TRUE(LoadLibraryProcs(lib, "libm.so.6", {})) << "no slots: true";
}

TEST(LoadLibraryProcs, MissingFunctionStopsAfterTheSlotsBeforeIt) {
  TLibraryRecord lib;
  MathFn* cosFn = nullptr;
  MathFn* missing = nullptr;
  MathFn* sinFn = nullptr;
  EXPECT_FALSE(LoadLibraryProcs(lib, "libm.so.6", {{cosFn, "cos"}, {missing, "orbel_no_such"}, {sinFn, "sin"}}));
  EXPECT_NE(lib.Module, nullptr) << "the library stays loaded";
  EXPECT_NE(cosFn, nullptr);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(sinFn, nullptr);
}

TEST(LoadLibraryProcs, MissingLibraryGivesNullHandle) {
  TLibraryRecord lib;
  lib.Module = &lib;  // stale value is overwritten
  MathFn* fn = nullptr;
  EXPECT_FALSE(LoadLibraryProcs(lib, "liborbel-no-such-library.so", {{fn, "cos"}}));
  EXPECT_EQ(lib.Module, nullptr);
  EXPECT_EQ(fn, nullptr);
}

}  // namespace
}  // namespace orbel
