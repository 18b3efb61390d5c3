#include "platform/qt/qt_event_loop.h"
#include "support/platform/event_loop_contract.h"

#include <QEventLoop>
#include <QTimer>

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

}  // namespace
}  // namespace orbel::platform
