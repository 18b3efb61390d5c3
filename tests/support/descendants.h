#pragma once
// The programs a test starts that are no children of its own (started detached by a library
// it calls): while the test process is their subreaper (SubreaperScope), they become its
// children when their parent ends, so the test can see them end and leave none behind.
#include <sys/types.h>

#include <optional>
#include <vector>

namespace orbel::test {

class SubreaperScope {
public:
  SubreaperScope();
  ~SubreaperScope();
  SubreaperScope(const SubreaperScope&) = delete;
  SubreaperScope& operator=(const SubreaperScope&) = delete;
};

// The exit code (128 + the signal for one a signal ended) of the next child to end; nothing
// when this process has no child left, or none ends within about 30 seconds.
std::optional<int> NextEndedChild();
// The children that still run (their ids), ended ones reaped.
std::vector<pid_t> RunningChildren();

}  // namespace orbel::test
