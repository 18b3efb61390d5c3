// The error-term and variable-gain keys over the program's service object: the explorer's
// ports from typed values (clamped, NaN ignored, stepped by the count) and the receiver gains.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>

#include "app/keys/key_actions.h"
#include "app/keys/page_table.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "service/service.h"

namespace orbel::test {
namespace {

// Each test builds a main window around the fixture's own service object, so a key's effect can be
// read straight from that object's adjustments.
class ServicePageKeys : public ::testing::Test {
protected:
  ServicePageKeys() {
    MainWindowModules m;
    m.service = &service;
    main = std::make_unique<TMain>(std::move(m), true);
  }
  // The cast is to a reference, so a key that is not an edit button throws std::bad_cast instead
  // of yielding null.
  TKivEditButton& Value(KeyId id) { return dynamic_cast<TKivEditButton&>(main->Controllers().SoftKeys().Pages().Key(id)); }
  // The start-up takes these keys off their page: the handlers run through the dispatcher.
  void Run(KeyId id) {
    // The action comes from the key's table row, and its click handler runs inside the
    // dispatcher's callback.
    const KeyAction action = KeyRowOf(id).action;
    DispatchKeyAction(action, [&] { KeyActions().Get(action).click(KeyContext(*main), main->Controllers().SoftKeys().Pages().Key(id)); });
  }

  // Declared before the window, which is given its address, so it is built first and destroyed
  // last.
  TService service;
  std::unique_ptr<TMain> main;
};

TEST_F(ServicePageKeys, TheExplorerPortsTakeTypedValuesClampedAndIgnoreNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    KeyId key;
    double typed;
    int receiver, source;  // the ports afterwards
  };
  // The rows run in order on one service object, each starting from the ports the last one left.
  // NaN therefore has to keep receiver port 2, and 1.9 has to give 1, cut down and not rounded to
  // 2.
  const Case cases[] = {
      {KeyId::btTermR, 2, 2, 1},     {KeyId::btTermS, 1e300, 2, 2}, {KeyId::btTermR, nan, 2, 2},
      {KeyId::btTermS, -7.9, 2, 1},  {KeyId::btTermR, 1.9, 1, 1},
  };
  const ServiceAdjustments& a = service.Adjustments();
  for (const Case& c : cases) {
    Value(c.key).OnSetValue(c.typed);
    EXPECT_EQ(a.TermReceiverPort, c.receiver) << c.typed;
    EXPECT_EQ(a.TermSourcePort, c.source) << c.typed;
    EXPECT_EQ(Value(KeyId::btTermR).OnGetValue(), c.receiver);
  }
  double v = 1;
  // The stepped value comes back through v: 1 plus one count is 2.
  Value(KeyId::btTermS).OnIncrement(v, 1);
  EXPECT_EQ(v, 2);
}

TEST_F(ServicePageKeys, TheGainKeysToggleTheirReceiverAndNormalResetsAll) {
  const ServiceAdjustments& a = service.Adjustments();
  Run(KeyId::btR1Sensitivity);
  Run(KeyId::btR2Sensitivity);
  // R1 is index 1 and R2 index 3; pressing R1 again clears index 1 alone.
  EXPECT_EQ(a.ReceiverGainHigh, (std::array<bool, 4>{false, true, false, true}));
  Run(KeyId::btR1Sensitivity);
  EXPECT_EQ(a.ReceiverGainHigh, (std::array<bool, 4>{false, false, false, true}));
  Run(KeyId::btSensMeander);
  EXPECT_TRUE(a.ReceiverGainMeander);
  int changes = 0;
  // Hooked up after the toggles, so only the two presses below are counted.
  service.OnChange = [&] { ++changes; };
  Run(KeyId::btNormSensitivity);
  EXPECT_EQ(a.ReceiverGainHigh, (std::array<bool, 4>{}));
  Run(KeyId::btNormSensitivity);
  EXPECT_EQ(changes, 2) << "all normal again sends the codes again and tells, changed or not";
}

}  // namespace
}  // namespace orbel::test
