// A new system impedance of the kit library reaches the scan ranges of the session's channels,
// as a setting change that reforms their impedance conversion.
#include "calkit/kits/system_z0_link.h"
#include "calkit/cal_data_fixture.h"
#include "model/channel/channel.h"
#include "model/channel/channel_services.h"

namespace orbel::test {
namespace {

using SystemZ0Test = CalDataTest;

TEST_F(SystemZ0Test, AChangeReachesEveryChannelOfTheSession) {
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
  ConnectSystemZ0(*kits, views);
  kits->SetSystemZ0(0, 75);
  EXPECT_TRUE(listed->ScanRange->IsZConvActive());
  EXPECT_FALSE(other->ScanRange->IsZConvActive());  // not one of the session's channels
  kits->OnSystemZ0Change = nullptr;  // the channels go first
}

}  // namespace
}  // namespace orbel::test
