#pragma once
// Runs code under a file-size limit of this process, so that a save stops with EFBIG after
// writing has begun (also as root, where a read-only folder stops nothing); the limit and the
// SIGXFSZ disposition are restored afterwards, also when the code throws.
#include <signal.h>
#include <sys/resource.h>

namespace orbel::test {

template <class Run>
void WithFileSizeLimit(rlim_t bytes, Run&& run) {
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  struct Restore {
    rlimit limit;
    void (*handler)(int);
    ~Restore() {
      setrlimit(RLIMIT_FSIZE, &limit);
      signal(SIGXFSZ, handler);
    }
  } restore{saved, signal(SIGXFSZ, SIG_IGN)};
  struct rlimit small = saved;
  small.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &small);
  run();
}

}  // namespace orbel::test
