/*
 * Checks what a caller of ReadNamedFile gets when the load callback throws: an EAbort arrives with
 * the number and text meant for the remote client, and another exception passes unchanged.
 */
#include "foundation/files/remote_files.h"

#include "foundation/abort.h"
#include "foundation/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace orbel {
namespace {

struct LoadFailureCase {
  const char* name;
  EAbort raised;
  int number;  // the number the remote client sees
  const char* text;
};

TEST(ReadNamedFile, ReportsEachLoaderFailureWithItsRemoteNumberAndText) {
  // A failure made from text alone gets ExecutionError's number, while 256 stays as given. The
  // file name error is reported under FileNotFound's number but keeps its own text, and the
  // closing program keeps 0.
  const LoadFailureCase cases[] = {
      {"name outside the root", FileNameError.About("../x.s2p"), FileNotFound.number, "File name error \"../x.s2p\""},
      {"missing file", EAbort("Cannot open file \"a.s2p\"", 256), 256, "Cannot open file \"a.s2p\""},
      {"unreadable file", EAbort("Not a 2-port network"), ExecutionError.number, "Not a 2-port network"},
      {"own number", InvalidPortIndex(), InvalidPortIndex.number, InvalidPortIndex.text},
      {"closing program", Finalized(), 0, kFinalizedMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadNamedFile([&] { throw c.raised; });
      // ADD_FAILURE does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "no failure";
    } catch (const EAbort& e) {
      EXPECT_EQ(e.HelpContext(), c.number);
      EXPECT_EQ(std::string(e.what()), c.text);
    }
  }
}

TEST(ReadNamedFile, RunsTheLoadOnceAndLetsOtherExceptionsPass) {
  int runs = 0;
  ReadNamedFile([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_THROW(ReadNamedFile([] { throw std::bad_alloc(); }), std::bad_alloc);
}

}  // namespace
}  // namespace orbel
