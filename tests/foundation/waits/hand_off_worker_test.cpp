#include "foundation/waits/hand_off_worker.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace orbel {
namespace {

// Jobs run one at a time, in the order handed over, on one thread other than the caller's;
// Wait and the destructor return only once the job in hand has run.
TEST(HandOffWorker, RunsEachJobInOrderOnOneOtherThread) {
  std::vector<int> done;
  std::vector<std::thread::id> threads;
  {
    HandOffWorker worker;
    for (int i = 0; i < 50; ++i) {
      worker.Start([&done, &threads, i] {
        threads.push_back(std::this_thread::get_id());
        done.push_back(i);
      });
      if (i == 20) {
        worker.Wait();
        EXPECT_EQ(done.size(), 21u);
      }
    }
  }
  ASSERT_EQ(done.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(done[static_cast<std::size_t>(i)], i);
  for (const std::thread::id& id : threads) {
    EXPECT_EQ(id, threads.front());
    EXPECT_NE(id, std::this_thread::get_id());
  }
}

// A job's exception reaches the caller at the next wait, once, and the worker goes on.
TEST(HandOffWorker, JobFailureIsRaisedAtTheNextWait) {
  HandOffWorker worker;
  worker.Start([] { throw std::runtime_error("job failed"); });
  EXPECT_THROW(worker.Wait(), std::runtime_error);
  EXPECT_NO_THROW(worker.Wait());
  bool ran = false;
  worker.Start([&ran] { ran = true; });
  worker.Wait();
  EXPECT_TRUE(ran);
  worker.Start([] { throw std::runtime_error("dropped with the worker"); });
}

}  // namespace
}  // namespace orbel
