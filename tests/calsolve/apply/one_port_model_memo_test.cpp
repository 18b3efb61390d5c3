// The one-port models of a solve: each slot gives the kit's value to the last bit at every
// frequency, whichever port and class asks in whichever order, and ports share a standard's
// slot only where their reference impedances agree.
#include "calsolve/apply/one_port_model_memo.h"

#include "calkit/kits/cal_kit.h"
#include "foundation/abort.h"
#include "model/scan_range.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace orbel::test {
namespace {

double gMemoZ0[2] = {50, 50};
double MemoTestZ0(int port) { return port >= 0 && port < 2 ? gMemoZ0[port] : 50; }

bool BitForBit(Complex x, Complex y) {
  return std::bit_cast<std::uint64_t>(x.re) == std::bit_cast<std::uint64_t>(y.re) &&
         std::bit_cast<std::uint64_t>(x.im) == std::bit_cast<std::uint64_t>(y.im);
}

class OnePortModelMemoTest : public ::testing::Test {
protected:
  void SetUp() override { InstallSystemZ0(&MemoTestZ0); }
  void TearDown() override {
    InstallSystemZ0(nullptr);
    gMemoZ0[0] = gMemoZ0[1] = 50;
  }
  int Add(std::int32_t kind) {
    TCalStd& s = *kit->AddStd(kit->StdCount());
    s.StdType = kind;
    s.C0 = 8.9939e-14, s.C1 = 2.5368e-24, s.C2 = -2.6499e-34, s.C3 = 1.34e-44;
    s.L0 = 3.3998e-12, s.L1 = -4.964808e-22, s.L2 = 3.48314e-32, s.L3 = -7.847e-43;
    s.OffsetDelay = 40.8688e-12, s.OffsetZ0 = 49.99, s.OffsetLoss = 930e6, s.ArbImpedance = 60;
    return kit->StdCount() - 1;
  }
  FObjectPtr<TCalKit> kit = CreateFObject<TCalKit>(nullptr);
};

TEST_F(OnePortModelMemoTest, EverySlotGivesTheKitsValueToTheLastBit) {
  const int open = Add(kStdOpen), shrt = Add(kStdShort), load = Add(kStdLoad), thru = Add(kStdThru);
  const int waveguide = Add(kStdShort);
  kit->GetStd(waveguide).StdMedia = kMediaWaveguide;
  kit->GetStd(waveguide).Fmin = 6.5e9;
  for (const double z1 : {50.0, 75.0}) {
    SCOPED_TRACE(z1);
    gMemoZ0[1] = z1;
    OnePortModelMemo memo;
    const int standards[] = {open, shrt, load, thru, waveguide};
    int slots[2][5];
    for (int p = 0; p < 2; ++p)
      for (int k = 0; k < 5; ++k) slots[p][k] = memo.Slot(*kit, p, standards[k]);
    for (int k = 0; k < 5; ++k) {
      ASSERT_GE(slots[0][k], 0);
      if (standards[k] != thru) EXPECT_EQ(slots[0][k] == slots[1][k], z1 == 50.0);  // a thru's 0 is one
    }
    // Repeated and falling frequencies as well as rising ones; port 1 before port 0 at some.
    for (const double f : {0.0, 1e9, 1e9, 7e9, 20e9, 3e9, 7e9}) {
      const int order[2][2] = {{0, 1}, {1, 0}};
      for (const auto& ports : order)
        for (const int p : ports)
          for (int k = 0; k < 5; ++k) {
            const Complex want = kit->CalcOnePortStdGamma(p, standards[k], f);
            EXPECT_TRUE(BitForBit(memo.At(slots[p][k], f), want)) << "port " << p << " standard " << k << " at " << f;
          }
    }
  }
}

TEST_F(OnePortModelMemoTest, AStandardWithoutAPlainModelIsLeftToTheKit) {
  const int data = Add(kStdDataBased);
  OnePortModelMemo memo;
  EXPECT_EQ(memo.Slot(*kit, 0, data), -1);
  EXPECT_EQ(memo.Slot(*kit, 0, kit->StdCount()), -1);
  EXPECT_EQ(memo.Slot(*kit, 0, -1), -1);
  EXPECT_THROW(kit->CalcOnePortStdGamma(0, kit->StdCount(), 1e9), EAbort);
  const int open = Add(kStdOpen);
  EXPECT_EQ(memo.Slot(*kit, 2, open), -1);  // the port the kit refuses
  EXPECT_THROW(kit->CalcOnePortStdGamma(2, open, 1e9), EAbort);
}

}  // namespace
}  // namespace orbel::test
