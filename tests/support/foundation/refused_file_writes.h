#pragma once
// While alive, no file of this process grows beyond a few bytes (writes fail with EFBIG, as on
// a full disk), so a save fails even for root, whom permissions don't stop. Keep the scope to
// the one save: the test's own output to a redirected file fails inside it too.
#include <sys/resource.h>

#include <csignal>

namespace orbel::test {

class RefusedFileWrites {
public:
  RefusedFileWrites() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write reports EFBIG instead
    rlimit limit = saved_;
    limit.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~RefusedFileWrites() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
  }
  RefusedFileWrites(const RefusedFileWrites&) = delete;
  RefusedFileWrites& operator=(const RefusedFileWrites&) = delete;

private:
  rlimit saved_{};
  void (*savedHandler_)(int) = SIG_DFL;
};

}  // namespace orbel::test
