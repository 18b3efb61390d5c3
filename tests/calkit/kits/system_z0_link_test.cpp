// A new system impedance of the kit library reaches the scan ranges of the installed channel
// windows, as a setting change that reforms their impedance conversion.
#include "calkit/kits/system_z0_link.h"
#include "calkit/cal_data_fixture.h"
#include "model/channel/channel.h"
#include "model/channel/channel_services.h"
#include "support/scoped_install.h"

namespace orbel::test {
namespace {

using SystemZ0Test = CalDataTest;

TEST_F(SystemZ0Test, AChangeReachesEveryInstalledChannel) {
  auto listed = CreateFObject<TChannel>(nullptr, nullptr);
  auto other = CreateFObject<TChannel>(nullptr, nullptr);
  const int requests[2][2] = {{1, 1}, {1, 1}};
  for (TChannel* c : {listed.get(), other.get()}) {
    c->ScanRange->Raw().SetMeasurementRequests(requests);
    c->ScanRange->SetSimulatorEnabled(true);
    c->ScanRange->SetZConvEnabled(true);  // converts to 50 ohm, the system impedance so far
    ASSERT_FALSE(c->ScanRange->IsZConvActive());
  }
  // A window not in use counts too: its range converts once it is shown.
  ChannelsInUse views({listed.get(), nullptr}, 1);
  test::ScopedInstall viewsSeam{InstallChannelViews, &views};
  ConnectSystemZ0(*kits);
  kits->SetSystemZ0(0, 75);
  EXPECT_TRUE(listed->ScanRange->IsZConvActive());
  EXPECT_FALSE(other->ScanRange->IsZConvActive());  // no window of the program
}

}  // namespace
}  // namespace orbel::test
