// A new system impedance of the kit library reaches the scan ranges of the channels the
// program lists, as a setting change that reforms their impedance conversion.
#include "calkit/system_z0_link.h"
#include "cal_data_fixture.h"
#include "model/channel.h"

namespace orbel::test {
namespace {

using SystemZ0Test = CalDataTest;

TEST_F(SystemZ0Test, AChangeReachesEveryListedChannel) {
  auto listed = CreateFObject<TChannel>(nullptr, nullptr);
  auto other = CreateFObject<TChannel>(nullptr, nullptr);
  const int requests[2][2] = {{1, 1}, {1, 1}};
  for (TChannel* c : {listed.get(), other.get()}) {
    c->ScanRange->SetMeasurementRequests(requests);
    c->ScanRange->SetSimulatorEnabled(true);
    c->ScanRange->SetZConvEnabled(true);  // converts to 50 ohm, the system impedance so far
    ASSERT_FALSE(c->ScanRange->IsZConvActive());
  }
  int asked = 0;
  ConnectSystemZ0(*kits, [&] {
    ++asked;
    return std::vector<TChannel*>{listed.get()};
  });
  kits->SetSystemZ0(0, 75);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(listed->ScanRange->IsZConvActive());
  EXPECT_FALSE(other->ScanRange->IsZConvActive());  // not listed: unchanged until its next change
  kits->SetSystemZ0(0, 75);
  EXPECT_EQ(asked, 1);  // no change, no notice
}

}  // namespace
}  // namespace orbel::test
