// The calibration hand-over on the program's soft-key pages: each key list lends exactly its
// keys, a press runs the key's own action with the key as sender and then resumes once, and the
// keys are the window's own again after a press, a Restore or the hand-over's end.
#include "app/calibration/calibration_hand_over.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "support/app/keyed_main_window.h"

namespace orbel::test {
namespace {

// Every key a performance test page lends.
const std::vector<KeyId> kAllKeys = {KeyId::btF2Done,  KeyId::btECal2Port,       KeyId::btRTDone,
                                     KeyId::btERDone,  KeyId::btTRLDone,         KeyId::btF1Done,
                                     KeyId::btECalPort1Select, KeyId::btECalPort2Select};

class CalibrationHandOverTest : public KeyedMainWindow {
protected:
  // Each key's own action stands in by one that counts its presses and checks its sender.
  CalibrationHandOverTest() {
    for (KeyId id : kAllKeys)
      Key(id).OnAction = [this, id](TKivSpeedButton& sender) {
        EXPECT_EQ(&sender, &Key(id));
        ++own[id];
        return true;
      };
  }
  std::unique_ptr<CalibrationHandOver> HandOver(std::vector<KeyId> keys) {
    return std::make_unique<CalibrationHandOver>(main->Controllers().SoftKeys().Pages(), std::move(keys),
                                                 [this] { ++resumes; });
  }
  std::map<KeyId, int> own;
  int resumes = 0;
};

TEST_F(CalibrationHandOverTest, EachListLendsExactlyItsKeysAndAPressResumesOnce) {
  const std::vector<std::vector<KeyId>> lists = {
      {KeyId::btF2Done, KeyId::btECal2Port, KeyId::btRTDone},
      {KeyId::btERDone},
      {KeyId::btF2Done},
      {KeyId::btTRLDone, KeyId::btF2Done, KeyId::btF1Done, KeyId::btECal2Port, KeyId::btECalPort1Select,
       KeyId::btECalPort2Select},
      {KeyId::btF1Done},
  };
  for (const std::vector<KeyId>& list : lists) {
    SCOPED_TRACE(list.size());
    Page(PageId::bbMain).SetTopmost(true);
    resumes = 0;
    own.clear();
    auto handOver = HandOver(list);
    EXPECT_TRUE(Page(PageId::bbCalibration).Topmost());
    // A key outside the list is the window's own: it resumes nothing.
    for (KeyId id : kAllKeys)
      if (std::find(list.begin(), list.end(), id) == list.end()) {
        Key(id).OnAction(Key(id));
        EXPECT_EQ(resumes, 0);
      }
    const KeyId pressed = list.back();
    Key(pressed).OnAction(Key(pressed));
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(handOver->Pending());
    // The keys are the window's again: a second press runs only the own action.
    for (KeyId id : list) Key(id).OnAction(Key(id));
    EXPECT_EQ(resumes, 1);
    for (KeyId id : list) EXPECT_EQ(own[id], id == pressed ? 2 : 1) << static_cast<int>(id);
  }
}

TEST_F(CalibrationHandOverTest, RestoreAndTheEndGiveTheKeysBackWithoutResuming) {
  auto restored = HandOver({KeyId::btF2Done, KeyId::btRTDone});
  restored->Restore();
  Key(KeyId::btF2Done).OnAction(Key(KeyId::btF2Done));
  restored.reset();
  auto ended = HandOver({KeyId::btF1Done});
  ended.reset();
  Key(KeyId::btF1Done).OnAction(Key(KeyId::btF1Done));
  EXPECT_EQ(resumes, 0);
  EXPECT_EQ(own[KeyId::btF2Done], 1);
  EXPECT_EQ(own[KeyId::btF1Done], 1);
}

// The resume may free the hand-over that called it (the form that holds it ends): the press
// touches nothing of it afterwards (the ASan tree checks).
TEST_F(CalibrationHandOverTest, AResumeThatFreesTheHandOverIsSafe) {
  std::unique_ptr<CalibrationHandOver> handOver;
  handOver = std::make_unique<CalibrationHandOver>(main->Controllers().SoftKeys().Pages(),
                                                   std::vector<KeyId>{KeyId::btF2Done, KeyId::btECal2Port},
                                                   [&] { handOver.reset(); });
  EXPECT_TRUE(Key(KeyId::btECal2Port).OnAction(Key(KeyId::btECal2Port)));
  EXPECT_EQ(handOver, nullptr);
  Key(KeyId::btECal2Port).OnAction(Key(KeyId::btECal2Port));
  EXPECT_EQ(own[KeyId::btECal2Port], 2);
}

}  // namespace
}  // namespace orbel::test
