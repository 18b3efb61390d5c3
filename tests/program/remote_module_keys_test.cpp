// The remote calibration module keys over the module front end's least form: the port shown
// from 1, rounded and clamped by the front end, NaN and infinities changing nothing, the
// switch and the procedures that record why they cannot run. The keys wait for a ready
// instrument, so their handlers are run by their clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calkit/ecal_front_end.h"
#include "support/app/keyed_main_window.h"
#include "support/vovizor/front_end_fixture.h"

namespace orbel::test {
namespace {

struct NoModule {
  FrontEndWithoutModules none;
  TECalFrontEnd& ecal = none.ecal;
};

// The window's own front end finds no module.
class RemoteModuleKeys : protected NoModule, public KeyedMainWindow {
protected:
  RemoteModuleKeys() : KeyedMainWindow(WithECal(ecal)) {}
  static MainWindowModules WithECal(TECal& ecal) {
    MainWindowModules m;
    m.ecal = &ecal;
    return m;
  }
};

TEST_F(RemoteModuleKeys, ReachTheFrontEndWithTheirConversions) {
  TKivEditButton& port = Edit(KeyId::btRemoteMeasPort);
  Page(PageId::bbRemoteMeas).SetTopmost(true);
  struct Case {
    double typed;
    int shown;
  } cases[] = {{2, 2}, {1.4, 1}, {1.6, 2}, {9, 2}, {-3, 1}, {1e300, 2}, {std::nan(""), 2}};
  for (const Case& c : cases) {
    port.OnSetValue(c.typed);
    EXPECT_EQ(ecal.RemotePort() + 1, c.shown) << c.typed;
  }
  Key(KeyId::btRemoteHideAux).Click();
  EXPECT_TRUE(ecal.RemoteHideAux());
  Key(KeyId::btRemoteHideAux).Click();
  EXPECT_FALSE(ecal.RemoteHideAux());

  TKivEditButton& cycle = Edit(KeyId::btRemoteCycleTime);
  cycle.OnSetValue(4.25);
  EXPECT_DOUBLE_EQ(ecal.GetRemoteCycleTime(), 4.25);
  cycle.OnSetValue(std::numeric_limits<double>::infinity());
  EXPECT_DOUBLE_EQ(ecal.GetRemoteCycleTime(), 4.25);

  // Without a module the procedures record why and change nothing.
  Key(KeyId::btRemoteMeas).Click();
  EXPECT_NE(ecal.LastError().number, 0);
  Key(KeyId::btUseCurSweepSettings).Click();
  EXPECT_DOUBLE_EQ(ecal.GetRemoteCycleTime(), 4.25);
}

}  // namespace
}  // namespace orbel::test
