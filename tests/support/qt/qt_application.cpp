// The one QApplication of a GUI test program, on the offscreen platform so that the suites
// run without a display. It exists from before the first test to after the last one.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define ORBEL_LEAK_CHECKED 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define ORBEL_LEAK_CHECKED 1
#endif
#ifdef ORBEL_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace {

class QtApplicationEnvironment : public testing::Environment {
public:
  void SetUp() override {
    // Set before the application exists: Qt reads it once, when it picks its platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override {
#ifdef ORBEL_LEAK_CHECKED
    // Leaks are looked for once the tests are done, while the application still holds what it
    // made: at the exit, a thread Qt ends as the application goes may still be on its way out,
    // its thread data then reachable from nowhere the check looks.
    __lsan_do_leak_check();
#endif
    app_.reset();
  }

private:
  int argc_ = 1;
  char name_[16] = "orbel-gui-test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

// Registered before main runs; gtest owns the environment.
[[maybe_unused]] const testing::Environment* const registered =
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
