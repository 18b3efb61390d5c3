/*
 * Checks loading an FPGA driver library at run time, which yields either a library with its entry
 * points bound or an error text. An emulator library takes the driver's place, in a partial form
 * for the failing case. The rest covers the choice of path and the merging of status codes.
 */
#include "platform/fpga/nifpga_library.h"

#include "support/platform/emulated_module_client.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orbel::test {
namespace {

using platform::fpga::NiFpgaLibrary;

TEST(NiFpgaLibrary, MissingLibraryIsReported) {
  auto r = NiFpgaLibrary::Load("/nonexistent/libNoSuchFpga.so");
  EXPECT_EQ(r.library, nullptr);
  EXPECT_NE(r.error.find("libNoSuchFpga.so"), std::string::npos) << r.error;
}

// Loading is all or nothing: one absent symbol means no library object, and the error names that
// symbol.
TEST(NiFpgaLibrary, MissingEntryPointIsReported) {
  auto r = NiFpgaLibrary::Load(EmulatorLibraryPath(/*partial=*/true));
  EXPECT_EQ(r.library, nullptr);
  EXPECT_EQ(r.error, "missing entry point NiFpgaDll_ReadFifoU32");
}

TEST(NiFpgaLibrary, CompleteLibraryBindsEveryEntryPoint) {
  auto r = NiFpgaLibrary::Load(EmulatorLibraryPath());
  ASSERT_NE(r.library, nullptr) << r.error;
  const auto& a = r.library->api();
  // The function pointers differ in type, so they are cast to one type to share a list.
  for (const void* p : {(const void*)a.open, (const void*)a.close, (const void*)a.reset, (const void*)a.run,
                        (const void*)a.writeBool, (const void*)a.readBool, (const void*)a.writeU32,
                        (const void*)a.readU32, (const void*)a.configureFifo2, (const void*)a.writeFifoU32,
                        (const void*)a.readFifoU32})
    EXPECT_NE(p, nullptr);
  EXPECT_NE(r.library->FindSymbol(platform::fpga::kEmuCommandName), nullptr);
}

TEST(NiFpgaLibrary, PathComesFromTheEnvironmentElseTheVendorName) {
  // The variable may already be set where the tests run, so the default is checked only after
  // clearing it.
  unsetenv(platform::fpga::kNiFpgaLibraryEnv);
  EXPECT_EQ(NiFpgaLibrary::DefaultPath(), "libNiFpga.so");
  setenv(platform::fpga::kNiFpgaLibraryEnv, "/opt/x/libfpga.so", 1);
  EXPECT_EQ(NiFpgaLibrary::DefaultPath(), "/opt/x/libfpga.so");
  unsetenv(platform::fpga::kNiFpgaLibraryEnv);
}

TEST(NiFpgaStatus, MergeKeepsFirstErrorElseFirstWarning) {
  using platform::fpga::MergeStatus;
  // Negative is an error, positive a warning. An error replaces a warning (5, -3 gives -3), but a
  // later code of the same kind never replaces the first (5, 7 gives 5).
  struct Case { int kept, next, merged; } cases[] = {
      {0, 0, 0}, {0, 5, 5}, {5, 7, 5}, {5, -3, -3}, {-3, -4, -3}, {-3, 5, -3}, {0, -50400, -50400}};
  for (auto c : cases) EXPECT_EQ(MergeStatus(c.kept, c.next), c.merged) << c.kept << " " << c.next;
}

}  // namespace
}  // namespace orbel::test
