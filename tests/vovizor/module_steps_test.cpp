// The module procedures' steps on the bench (the emulated PXI module and a calibration module
// cabled crosswise, A to analyzer port 2 and B to port 1): the standards of a VoviZor in their
// order with the module type's settle time on the main loop's manual clock, the cancel flag
// during a settle, and a characterization's measurement into exactly the store lists of its
// mask, with the channel's traces given back.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "model/measurement_kind.h"
#include "support/vovizor/procedure_bench.h"
#include "vovizor/modules/module_types.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "foundation/errors.h"
#include "vovizor/procedures/module_steps.h"
#include "vovizor/procedures/vovizor_kit.h"

namespace orbel::test {
namespace module_steps_test {

constexpr double kTolerance = 5e-6;
constexpr int kType = 1;  // two ports, LOAD2 and OPEN2, 2000 ms settle
constexpr ModulePortTable kCrossed{1, 0};

class ModuleSteps : public ProcedureBench, public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Plug({.type = kType}));
    ASSERT_TRUE(Cable("A=2 B=1"));
    setting.modules = modules.get();
    setting.slot = 0;
    setting.calMeasure = &h.state;
    setting.engine = h.module.get();
    setting.cancelled = [this] { return cancel; };
    setting.recheck = [this] { runner.PostRecheck(); };
  }
  bool Run(ProcedureTask<bool> task) {
    runner.Start(std::move(task));
    EXPECT_TRUE(DriveUntil([&] { return !runner.Running(); }));
    return runner.Result();
  }
  void ExpectList(const std::vector<Complex>& got, int block, const std::string& what) {
    ASSERT_EQ(got.size(), f.size()) << what;
    for (std::size_t i = 0; i < f.size(); ++i) {
      const std::complex<double> want = BenchStandard(block, f[i]);
      EXPECT_NEAR(got[i].re, want.real(), kTolerance) << what << " at point " << i;
      EXPECT_NEAR(got[i].im, want.imag(), kTolerance) << what << " at point " << i;
    }
  }
  TCalData& Cal() { return h.Cal(); }
  ModuleRecords Records() { return {*modules, 0, nullptr, nullptr}; }
  VoviZorKitRequest Request(std::vector<int> ports, ModulePortTable table = kCrossed) {
    return {.thermoCompensation = false, .orientation = table, .ports = std::move(ports),
            .firstFrequency = f.front(), .lastFrequency = f.back()};
  }

  ModuleProcedureSetting setting;
  ProcedureRunner runner;
  bool cancel = false;
};

TEST_F(ModuleSteps, VoviZorStandardsInTheirOrderEachAfterTheTypesSettleTime) {
  ASSERT_EQ(PrepareVoviZorKit(Records(), *h.kits, Request({0, 1})), nullptr);
  const double before = ElapsedSeconds();
  ASSERT_TRUE(Run(MeasureVoviZorStandards(setting, h.Channel(), false, kCrossed, {0, 1})));
  // Each kind's state at analyzer port 1 (module port B), then at port 2 (A), a state already
  // set not sent again; then the thru. This type shows each kind at both ports in one state.
  std::vector<int> order;
  for (auto state : {ShortStateForPort, OpenStateForPort, LoadStateForPort, Load2StateForPort, Open2StateForPort})
    for (int m : {1, 0})
      if (order.empty() || order.back() != state(kType, m)) order.push_back(state(kType, m));
  order.push_back(3);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 7, 8, 3}));
  EXPECT_EQ(SwitchedStates(), order);
  EXPECT_GE(ElapsedSeconds() - before, static_cast<double>(order.size()) * 2.0);
  for (int p = 0; p < 2; ++p) {
    EXPECT_TRUE(Cal().IsShortMeasured(p));
    EXPECT_TRUE(Cal().IsOpenMeasured(p));
    EXPECT_TRUE(Cal().IsLoadMeasured(p));
  }
  EXPECT_TRUE(Cal().IsThruMeasured(0, 1));
  EXPECT_TRUE(Cal().IsThruMeasured(1, 0));
  EXPECT_TRUE(Cal().IsModuleMeasured());
  // What analyzer port 1 measured as its short is module port B's.
  ExpectList(Cal().Standards().Get(PortKey(StdClass::Short, 0)).Subclass(0).Data, 1, "short at port 1");
  ExpectList(Cal().Standards().Get(PortKey(StdClass::Load, 1)).Subclass(1).Data, 14, "load2 at port 2");
}

TEST_F(ModuleSteps, TheCancelFlagDuringTheFirstSettleMeasuresNothing) {
  runner.Start(MeasureVoviZorStandards(setting, h.Channel(), false, kCrossed, {0}));
  ASSERT_TRUE(runner.Running());
  cancel = true;
  ASSERT_TRUE(DriveUntil([&] { return !runner.Running(); }));
  EXPECT_FALSE(runner.Result());
  EXPECT_LT(ElapsedSeconds(), 2.0);
  EXPECT_FALSE(Cal().IsShortMeasured(0));
  EXPECT_EQ(h.state.State, 0);
}

TEST_F(ModuleSteps, ACharacterizationFillsTheListsOfItsMaskAndGivesTheTracesBack) {
  const std::vector<int> portA = {0, 4, 8, 12, 16}, portB = {1, 5, 9, 13, 17}, pairAB = {21, 24, 37, 40, 52, 53, 56, 57};
  struct Case {
    int mask;
    std::vector<std::vector<int>> lists;
  };
  const Case cases[] = {{1, {portA}}, {2, {portB}}, {16, {pairAB}}, {19, {portA, portB, pairAB}}};
  h.Channel().SetTraceMeasurement(0, kMeasSParameter, 1, 0);
  h.Channel().SetTraceCount(1);
  for (const Case& c : cases) {
    CharacterizationStore store;
    ASSERT_TRUE(Run(MeasureCharacterization(setting, h.Channel(), kCrossed, c.mask, store))) << c.mask;
    std::set<int> filled;
    for (const auto& l : c.lists) filled.insert(l.begin(), l.end());
    for (int i = 0; i < CharacterizationStore::kLists; ++i)
      EXPECT_EQ(store.List(i).empty(), !filled.contains(i)) << "mask " << c.mask << ", list " << i;
    ASSERT_EQ(h.Channel().TraceCount(), 1);
    EXPECT_EQ(h.Channel().Trace(0).Receiver(), 1);
    EXPECT_EQ(h.Channel().Trace(0).Source(), 0);
    if (c.mask & 2) ExpectList(store.List(CharacterizationStore::OnePort(kKindShort, 1)), 1, "short B");
    if (c.mask & 1) ExpectList(store.List(CharacterizationStore::OnePort(kKindOpen2, 0)), 16, "open2 A");
    if (c.mask & 16) {
      ExpectList(store.List(CharacterizationStore::ThruTransmission(0, 1)), 8, "thru S_AB");
      ExpectList(store.List(CharacterizationStore::ThruReflection(0, 1)), 9, "thru S_BB at B");
      ExpectList(store.List(CharacterizationStore::Check(0, 1)), 12, "check S_AB");
      ExpectList(store.List(CharacterizationStore::Check(1, 0)), 11, "check S_BA");
    }
  }
}

// The kit from the characterization: the standards of the module ports the analyzer ports
// use, their thru for two ports, the range's check before the slot is touched, and two
// analyzer ports on one module port refused.
TEST_F(ModuleSteps, TheKitHoldsTheStandardsOfTheUsedModulePortsAtTheirAnalyzerPorts) {
  struct Case {
    std::vector<int> ports;
    ModulePortTable table;
    int mask;
  };
  const Case cases[] = {{{1}, {0, 1}, 2}, {{0, 1}, {1, 0}, 1 + 2 + 16}, {{0}, {1, 0}, 2}};
  for (const Case& c : cases) {
    KitAssignment assign;
    ASSERT_EQ(AssignModulePorts(c.table, c.ports, assign), nullptr);
    EXPECT_EQ(assign.mask, c.mask);
  }
  KitAssignment assign;
  EXPECT_EQ(AssignModulePorts({0, 0}, {0, 1}, assign), &OrientationSettingsWrong);

  const int user = h.kits->SelectedKitIndex;
  ASSERT_EQ(PrepareVoviZorKit(Records(), *h.kits, Request({0, 1})), nullptr);
  EXPECT_EQ(h.kits->SelectedKitIndex, kTemporaryKitSlot);
  const TCalKit& kit = h.kits->SelectedKit();
  EXPECT_EQ(kit.Label, ModuleTypeName(kType));
  EXPECT_NE(kit.Description.find("SN: BN000001, Char: Factory, "), std::string::npos) << kit.Description;
  EXPECT_NE(kit.Description.find("ThermoComp: OFF"), std::string::npos) << kit.Description;
  // Module port B is at analyzer port 1: its short is that port's.
  const int shortStd = kit.GetShortStd(0, 0);
  ASSERT_GE(shortStd, 0);
  EXPECT_EQ(kit.GetStd(shortStd).Label, "Short B");
  h.kits->RestoreSelectedKit();
  EXPECT_EQ(h.kits->SelectedKitIndex, user);

  // One hertz beyond the characterization at either end: 235, the slot untouched.
  for (const auto& [first, last] : {std::pair{f.front() - 1, f.back()}, std::pair{f.front(), f.back() + 1}}) {
    VoviZorKitRequest r = Request({0, 1});
    r.firstFrequency = first;
    r.lastFrequency = last;
    EXPECT_EQ(PrepareVoviZorKit(Records(), *h.kits, r), &FrequencyRangeExceedsCharacterization);
    EXPECT_EQ(h.kits->SelectedKitIndex, user);
  }
  // An empty user characterization reads as missing.
  VoviZorKitRequest r = Request({0});
  r.characterization = 2;
  EXPECT_EQ(PrepareVoviZorKit(Records(), *h.kits, r), &VovizorModuleReadingError);
}

}  // namespace module_steps_test
}  // namespace orbel::test
