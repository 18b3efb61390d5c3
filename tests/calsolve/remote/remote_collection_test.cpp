// The remote calibration operations: port numbers refused before any conversion, the
// acquisition through its measurement, the kit's class entries, the method with its token, and
// the save with the ports the method uses.
#include "calsolve/channel_calibration.h"

#include "calsolve/remote/remote_collection.h"

#include <cmath>
#include <limits>

namespace orbel::test {
namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class RemoteCollectionTest : public ChannelCalibrationTest {};

TEST_F(RemoteCollectionTest, PortNumbersAreCheckedBeforeConversion) {
  const double inf = std::numeric_limits<double>::infinity();
  // A number is cut to its whole part and then made zero-based: 1.9 gives 1 and port 0, 2.999
  // gives 2 and port 1, while 0.5 gives 0 and is refused. NaN, the infinities and 1e300 have no
  // int value and converting them is undefined in C++, so the range must be checked on the double.
  const struct {
    double number;
    int port;  // -1: refused
  } rows[] = {{1, 0}, {2, 1}, {1.9, 0}, {2.999, 1}, {0.5, -1}, {0, -1},    {3, -1},
              {-1, -1}, {std::nan(""), -1}, {inf, -1}, {-inf, -1}, {1e300, -1}, {-1e300, -1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    if (row.port < 0)
      EXPECT_EQ(ErrorOf([&] { RemotePort(row.number); }), 221);
    else
      EXPECT_EQ(RemotePort(row.number), row.port);
  }
  // The pair keeps the order given, which carries the roles of the ports. A list that does not
  // have two entries is refused with 220; a bad or repeated port gives 221.
  EXPECT_EQ(RemotePortPair(std::vector<double>{1, 2}), (std::array<int, 2>{0, 1}));
  EXPECT_EQ(ErrorOf([] { RemotePortPair(std::vector<double>{2, 2}); }), 221);
  EXPECT_EQ(ErrorOf([] { RemotePortPair(std::vector<double>{1, 2, 3}); }), 220);
  EXPECT_EQ(ErrorOf([] { RemotePortPair(std::vector<double>{1}); }), 220);
  EXPECT_EQ(ErrorOf([] { RemotePortPair(std::vector<double>{1, std::nan("")}); }), 221);
  EXPECT_EQ(RemotePortPair(2, 1), (std::array<int, 2>{1, 0}));
  EXPECT_EQ(ErrorOf([] { RemotePortPair(0, 1); }), 221);
  EXPECT_EQ(ErrorOf([] { RemotePort(3); }), 221);
}

TEST_F(RemoteCollectionTest, AcquisitionPassesTheActiveSubclassAndReportsAMissingMeasurement) {
  Store().SetActiveSubclass(3);
  std::vector<std::array<int, 5>> calls;
  bool ok = true;
  // Stands in for the real measurement: it records its arguments and returns ok, which is captured
  // by reference so that the test can make a later call fail.
  const CalStandardMeasurement measure = [&](TChannel&, int cls, int a, int b, int subclass, int sliding) {
    calls.push_back({cls, a, b, subclass, sliding});
    return ok;
  };
  CollectAcquire(*channel, CollectClass::Load, 1, 1, measure);
  CollectAcquire(*channel, CollectClass::TrlLine, 0, 1, measure);
  // Load arrives as class 2 and TrlLine as class 7, both with the active subclass 3. The last
  // number is -1 for the load and 0 for the line.
  EXPECT_EQ(calls, (std::vector<std::array<int, 5>>{{2, 1, 1, 3, -1}, {7, 0, 1, 3, 0}}));
  ok = false;
  EXPECT_EQ(ErrorOf([&] { CollectAcquire(*channel, CollectClass::Open, 0, 0, measure); }), 200);
}

// Remote numbers count standards from 1 with 0 for none, whereas the kit stores indexes from 0
// with -1 for none. The conversion has to hold in both directions, and within the selected order
// alone.
TEST_F(RemoteCollectionTest, KitEntriesOfTheSelectedOrderAreOneBased) {
  Prepare(5, false);
  kits->SetSelectedOrder(2);
  EXPECT_EQ(GetCkitOrderStd(KitClassNode::Open, 0), 0);  // nothing assigned in this order
  SetCkitOrderStd(KitClassNode::Open, 1, 0, openStd + 1);
  EXPECT_EQ(Kit().GetOpenStd(1, 2), openStd);
  EXPECT_EQ(GetCkitOrderStd(KitClassNode::Open, 1), openStd + 1);
  SetCkitOrderStd(KitClassNode::TrlLine, 0, 1, thruStd + 1);
  EXPECT_EQ(GetCkitOrderStd(KitClassNode::TrlLine, 0, 1), thruStd + 1);
  // The line was assigned in order 2, so order 0 must still be empty.
  EXPECT_EQ(Kit().GetTRLLineStd(0, 1, 0), -1);
  // 0 is none and 30 the last a kit can hold; anything else names no standard and changes nothing.
  SetCkitOrderStd(KitClassNode::Load, 0, 0, 30);
  EXPECT_EQ(Kit().Load[0][2], 29);  // stored, though it may name no standard yet
  SetCkitOrderStd(KitClassNode::Load, 0, 0, 0);
  EXPECT_EQ(Kit().Load[0][2], -1);
  // The extremes matter because the stored index is number - 1, which would overflow for the
  // smallest int if it were formed before the check. A refused number must leave the earlier
  // assignment in place.
  for (int number : {31, -1, -5, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(ErrorOf([&] { SetCkitOrderStd(KitClassNode::Open, 1, 0, number); }), 222);
    EXPECT_EQ(ErrorOf([&] { SetCkitOrderStd(KitClassNode::Thru, 0, 1, number); }), 222);
    EXPECT_EQ(Kit().GetOpenStd(1, 2), openStd);
  }
}

TEST_F(RemoteCollectionTest, TheMethodAndTheSave) {
  Prepare(7, true);
  SetCollectMethod(*channel, CalMethod::OnePort, {1});
  EXPECT_EQ(GetCollectMethodType(*channel), "SOLT1");
  EXPECT_EQ(Store().Setup().F1Port, 1);
  MeasureOnePortStandards();
  // With an empty port list the save falls back on the ports chosen together with the method, here
  // port 1 alone.
  EXPECT_EQ(CollectCalSave(*channel, {}), "");
  EXPECT_NE(Range().Corrections().GetCorrRange(1, 1), nullptr);

  // For the one-path method the second port given is the source: {1, 0} is stored as pair port 1 =
  // 0 and pair port 2 = 1.
  SetCollectMethod(*channel, CalMethod::OnePath, {1, 0});
  EXPECT_EQ(GetCollectMethodType(*channel), "1PATH");
  EXPECT_EQ(Store().GetRTPairPort1(), 0);  // the source
  EXPECT_EQ(Store().GetRTPairPort2(), 1);
  // Without the source's reflection standards the save has to refuse, and its message counts ports
  // from 1, so index 0 appears as Port 1.
  Store().ClearOnePortData(0);
  std::string message;
  EXPECT_EQ(ErrorOf([&] { CollectCalSave(*channel, {}); }, &message), 238);  // the source not measured
  EXPECT_EQ(message, "SOL Cal: Not Complete Set of the Standard Measurements at Port 1");

  Store().SetCalMethod(CalMethod::ThreePort);
  EXPECT_EQ(GetCollectMethodType(*channel), "SOLT3");
  EXPECT_EQ(ErrorOf([&] { CollectCalSave(*channel, {}); }), 221);
  // For these method numbers the save does nothing and reports no error. The last one, 42, stays
  // set and is what the token "NONE" is read from below.
  for (int method : {12, 13, 42}) {
    Store().SetCalMethod(static_cast<CalMethod>(method));
    EXPECT_EQ(CollectCalSave(*channel, {}), "");
  }
  EXPECT_EQ(GetCollectMethodType(*channel), "NONE");
  // A pair of equal ports and a response method without a port are both refused as bad port
  // numbers.
  EXPECT_EQ(ErrorOf([&] { SetCollectMethod(*channel, CalMethod::TwoPort, {0, 0}); }), 221);
  EXPECT_EQ(ErrorOf([&] { SetCollectMethod(*channel, CalMethod::ResponseOpen, {}); }), 221);
}

}  // namespace
}  // namespace orbel::test
