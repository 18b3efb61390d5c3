#include "foundation/instance/on_screen_keyboard.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace orbel {
namespace {

// A stand-in keyboard that accepts any arguments and stays until it is ended.
class OnScreenKeyboardTest : public testing::Test {
protected:
  OnScreenKeyboardTest() {
    test::writeFile(program_, "#!/bin/sh\nexec sleep 600\n");
    chmod(program_.c_str(), 0700);
  }
  test::TempDir dir_{"orbel-osk"};
  std::filesystem::path program_ = dir_ / "fake-keyboard";
};

TEST_F(OnScreenKeyboardTest, ToggleOpensThenCloses) {
  for (int position : {0, 1, 2}) {
    OnScreenKeyboard keyboard(program_.string());
    EXPECT_FALSE(keyboard.IsShown());
    keyboard.Toggle(position);
    EXPECT_TRUE(keyboard.IsShown()) << position;
    keyboard.Toggle(position);
    EXPECT_FALSE(keyboard.IsShown()) << position;
  }
}

TEST_F(OnScreenKeyboardTest, ShowWhileShownDoesNothing) {
  OnScreenKeyboard keyboard(program_.string());
  keyboard.Show(0);
  ASSERT_TRUE(keyboard.IsShown());
  keyboard.Show(1);
  EXPECT_TRUE(keyboard.IsShown());
  keyboard.Close();
  EXPECT_FALSE(keyboard.IsShown());
  keyboard.Close();  // closed already: nothing happens
}

TEST_F(OnScreenKeyboardTest, MissingKeyboardProgramShowsNothing) {
  OnScreenKeyboard keyboard((dir_ / "no-such-keyboard").string());
  keyboard.Show(0);
  EXPECT_FALSE(keyboard.IsShown());
}

}  // namespace
}  // namespace orbel
