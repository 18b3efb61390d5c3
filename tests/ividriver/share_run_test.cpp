// Two client processes (support/driver_clients/zelna_share_client.c) share the built program
// that the first one's open starts: the first close ends nothing, and when the second's thread
// ends without closing, the program the first started ends.
#include "built_program_fixture.h"

#include "support/piped_child.h"

namespace orbel::test {
namespace {

using ShareRun = BuiltProgramTest;

TEST_F(ShareRun, TwoProcessesOneProgram) {
  const auto slot = [this] { return platform::AnalyzerInstanceTable(platform::SystemInstanceTableHooks()).FindLive(resource); };
  PipedChild first({ORBEL_ZELNA_SHARE_CLIENT, resource, "Simulate=true"});
  PipedChild second({ORBEL_ZELNA_SHARE_CLIENT, resource, "Simulate=true"});
  ASSERT_TRUE(first.Running() && second.Running());
  const std::string ok = "=0x00000000";
  ASSERT_EQ(first.Ask("open"), "open" + ok);
  ASSERT_EQ(second.Ask("open-thread"), "open-thread" + ok);
  ASSERT_TRUE(slot());
  EXPECT_EQ(slot()->openCount, 2);
  // The two clients and the one program the first started.
  EXPECT_EQ(RunningChildren().size(), 3u);
  EXPECT_EQ(first.Ask("close"), "close" + ok);
  EXPECT_EQ(second.Ask("query"), "query" + ok);
  EXPECT_EQ(slot()->openCount, 1);
  EXPECT_EQ(second.Ask("end-thread"), "end-thread" + ok);
  EXPECT_EQ(NextEndedChild(), 0);  // the program
  EXPECT_FALSE(slot());
  EXPECT_EQ(first.Finish(), 0);
  EXPECT_EQ(second.Finish(), 0);
  EXPECT_TRUE(RunningChildren().empty());
}

}  // namespace
}  // namespace orbel::test
