#include "platform/qt/qt_event_loop.h"
#include "support/platform/event_loop_contract.h"

#include <QEventLoop>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <functional>

namespace orbel::platform {
namespace {

struct QtLoop {
  static std::unique_ptr<EventLoop> Make() { return std::make_unique<QtEventLoop>(); }
};
}  // namespace
namespace test {
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, EventLoopContract, ::testing::Types<QtLoop>);
}  // namespace test
namespace {

// One loop for both sides: a modal loop of Qt's own runs our timers and posts, and our waits
// run Qt's timers (the widgets' events).
TEST(QtEventLoop, QtsOwnLoopsAndOursServeEachOther) {
  QtEventLoop loop;
  QEventLoop modal;
  int posted = 0;
  loop.startTimer(std::chrono::milliseconds(1), [&] {
    loop.post([&] {
      ++posted;
      modal.quit();
    });
  });
  modal.exec();
  EXPECT_EQ(posted, 1);

  bool qtTimerRan = false;
  QTimer::singleShot(1, [&] { qtTimerRan = true; });
  EXPECT_TRUE(test::RunLoopUntil(loop, [&] { return qtTimerRan; }));
}

TEST(QtEventLoop, ObjectsLeftToDeleteLaterAreDeleted) {
  QtEventLoop loop;
  bool destroyed = false;
  auto* object = new QObject;
  QObject::connect(object, &QObject::destroyed, [&] { destroyed = true; });
  object->deleteLater();  // outside any event: only the loop's own passes delete it
  EXPECT_TRUE(test::RunLoopUntil(loop, [&] { return destroyed; }));
}

// run() is one endless processEvents: what callbacks leave behind while it runs (finished
// single-shot timers, stopped timers and watches, objects left to deleteLater) is destroyed as
// it goes, not kept until the program ends. A sweeping program starts 200 timers a second.
TEST(QtEventLoop, RunDestroysWhatCallbacksLeaveBehindAsItGoes) {
  QtEventLoop loop;
  constexpr int kRounds = 500;
  int rounds = 0;
  std::size_t mostAwaiting = 0;
  int deleted = 0;
  std::function<void()> round = [&] {
    mostAwaiting = std::max(mostAwaiting, loop.awaitingDestruction());
    if (++rounds == kRounds) {
      loop.quit();
      return;
    }
    loop.stopTimer(loop.startPeriodic(std::chrono::hours(1), [] {}));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    loop.unwatchFd(loop.watchFd(fds[0], IoReady::Read, [](IoReady) {}));
    ::close(fds[0]);
    ::close(fds[1]);
    auto* object = new QObject;
    QObject::connect(object, &QObject::destroyed, [&] { ++deleted; });
    object->deleteLater();
    loop.startTimer(std::chrono::milliseconds(0), round);
  };
  loop.startTimer(std::chrono::milliseconds(0), round);
  loop.run();
  EXPECT_EQ(rounds, kRounds);
  EXPECT_LE(mostAwaiting, 8u) << "stopped timers and watches pile up while run() runs";
  EXPECT_GE(deleted, kRounds - 8) << "objects left to deleteLater pile up while run() runs";
}

}  // namespace
}  // namespace orbel::platform
