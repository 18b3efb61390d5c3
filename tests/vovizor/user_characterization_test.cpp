// User characterizations on the bench (the emulated PXI module and a calibration module cabled
// crosswise, A to analyzer port 2 and B to port 1, whose standards deviate from its factory
// characterization by a stated factor): the run into User1 through the scripted dialog and
// its data read back, a write failing halfway, the plan checks, erasing, the coefficient table
// writer, the data queries over the block layout, and the thermal tools' launchers.
#include <cmath>
#include <complex>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/alerts/message_boxes.h"
#include "model/scan_range.h"
#include "model/stimulus_range.h"
#include "support/platform/fake_system_clock.h"
#include "support/vovizor/procedure_bench.h"
#include "vovizor/front_end/user_characterization.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/block_codec.h"

namespace orbel::test {
namespace user_characterization_test {

constexpr int kType = 1;  // two ports, LOAD2 and OPEN2: 18 blocks
const std::complex<double> kDeviation{0.02, -0.01};
constexpr double kTolerance = 2e-5;

// Boxes recorded; questions answered as set.
class AnsweringBoxes final : public MessageBoxPresenter {
public:
  AnsweringBoxes() { SetMessageBoxPresenter(this); }
  ~AnsweringBoxes() override { SetMessageBoxPresenter(nullptr); }
  int Show(const std::string& text, const std::string& caption, int flags) override {
    shown.push_back({text, caption});
    return (flags & 0xF) == MB_YESNO ? answer : IDOK;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& b : shown) n += b.text == text ? 1 : 0;
    return n;
  }
  std::vector<RecordedBox> shown;
  int answer = IDYES;
};

class UserCharacterization : public ProcedureBench, public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Plug({.type = kType, .deviation = kDeviation}));
    ASSERT_TRUE(Cable("A=2 B=1"));
    ecal->SetAutoOrientation(false);
    ecal->SetOrientation(0, 1);
    ecal->SetOrientation(1, 0);
    ecal->SetCharacterization(1);
    forms.fill = [](UserCharacterizationDialog& d) {
      d.SetOperator("J\xC3\xB6rg \xE2\x82\xAC" "Operator with a long name");
      d.SetLocation("Lab 3");
      d.SetAnalyzer("Orbel");
      d.SetConnector(0, 2);
      d.SetConnector(1, 3);
      d.SetAdapter(0, "N50-M- to 3.5mm -F-");
      return true;
    };
    SwitchedStates();
  }
  // A run of the mask to its end; its result.
  bool Characterize(int mask) {
    if (!ecal->StartUserCharacterization(mask)) return false;
    return RunProcedure();
  }
  std::vector<Complex> Block(int n, int block) {
    std::vector<Complex> data;
    bool ok = false;
    if (block < 6 || block >= 14) {
      static constexpr int kKinds[] = {0, 0, 1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 4, 4};
      ok = ecal->GetReflectionStandardData(n, 1 << (block % 2), data, kKinds[block]);
    } else if (block < 10) {
      const int k = block - 6;  // S11 S21 S12 S22: first chooses S12, second S21
      ok = ecal->GetThruStandardData(n, 16, data, k >= 2, k == 1 || k == 3);
    } else {
      const int k = block - 10;  // S_rc at 10 + 2c + r
      ok = ecal->GetCheckStandardData(n, data, k / 2, k % 2);
    }
    return ok ? data : std::vector<Complex>{};
  }
  // The block equals the bench's standard times the factor within the codec's step.
  void ExpectBlock(int n, int block, std::complex<double> factor) {
    const std::vector<Complex> data = Block(n, block);
    ASSERT_EQ(data.size(), f.size()) << "block " << block;
    for (std::size_t i = 0; i < f.size(); ++i) {
      const std::complex<double> want = BenchStandard(block, f[i]) * factor;
      EXPECT_NEAR(data[i].re, want.real(), kTolerance) << "block " << block << " point " << i;
      EXPECT_NEAR(data[i].im, want.imag(), kTolerance) << "block " << block << " point " << i;
    }
  }
  std::string Info() { return ecal->GetCharacterizationInfo(); }

  FakeSystemClock clock;
  AnsweringBoxes boxes;
};

TEST_F(UserCharacterization, AFullRunStoresUser1WithItsHeaderAndTheMeasuredStandards) {
  context.clock = &clock;
  ASSERT_TRUE(Characterize(19)) << ecal->LastError().message;
  EXPECT_EQ(forms.dialogsShown, 1);
  EXPECT_TRUE(forms.dialogHidden);
  EXPECT_EQ(forms.progressMaximum, 5 * 2 + 8);
  ASSERT_FALSE(forms.dialogPositions.empty());
  EXPECT_EQ(forms.dialogPositions.back(), 18);
  EXPECT_TRUE(boxes.shown.empty());
  const std::vector<std::string> fields = DescriptionFields(Info());
  ASSERT_EQ(fields.size(), 16u) << Info();
  EXPECT_EQ(fields[3], "CHAR1");
  EXPECT_EQ(fields[4], "2024/06/30 23:59:58");
  EXPECT_EQ(fields[7], std::to_string(f.size()));
  EXPECT_NE(fields[8], "");  // the module's temperature at the write
  EXPECT_EQ(fields[9], "Orbel");
  EXPECT_EQ(fields[10], "Lab 3");
  // Latin-1 kept, the euro sign stored as "?", cut to 20 bytes.
  EXPECT_EQ(fields[11], "J\xC3\xB6rg ?Operator with ");
  EXPECT_EQ(fields[12], "3.5mm -M-");
  EXPECT_EQ(fields[13], "3.5mm -F-");
  EXPECT_EQ(fields[14], "N50-M- to 3.5mm -F-");
  EXPECT_EQ(fields[15], "");
  EXPECT_EQ(ecal->GetCharacterizationPoints(1), static_cast<int>(f.size()));
  std::vector<double> frequencies;
  ASSERT_TRUE(ecal->GetCharacterizationFrequencies(1, frequencies));
  EXPECT_EQ(frequencies, f);
  // User1 holds what the bench shows; the factory characterization stays as it was.
  for (int block = 0; block < 18; ++block) ExpectBlock(1, block, 1.0 + kDeviation);
  for (int block : {0, 7, 12}) ExpectBlock(0, block, 1.0);
}

TEST_F(UserCharacterization, AWriteFailingHalfwayLeavesUser1MissingNeverMixed) {
  ASSERT_TRUE(Characterize(19));
  ASSERT_GT(ecal->GetCharacterizationPoints(1), 0);
  // The next run refuses the tenth memory write: the header was zeroed first.
  int writes = 0;
  hook = [&](const ModuleRequest& r) {
    if (r.request == 3 && ++writes == 10) emu.command("fault bench refuse 1");
  };
  EXPECT_FALSE(Characterize(19));
  hook = nullptr;
  EXPECT_EQ(ecal->LastError().number, 234);
  EXPECT_EQ(boxes.Count("   VoviZor Write Error   "), 1);
  EXPECT_EQ(ecal->GetCharacterizationPoints(1), 0);
  const std::vector<std::string> fields = DescriptionFields(Info());
  ASSERT_EQ(fields.size(), 16u);
  for (std::size_t i : {4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u}) EXPECT_EQ(fields[i], i == 4 ? " " : "") << i;
  std::vector<Complex> data;
  EXPECT_FALSE(ecal->GetReflectionStandardData(1, 1, data, 0));
}

TEST_F(UserCharacterization, SweepsACharacterizationCannotStoreGive233BeforeAnySwitch) {
  TStimulusRange& plan = h.Range().Plan();
  struct Case {
    const char* what;
    std::function<void()> set;
  };
  const Case cases[] = {
      {"logarithmic", [&] { plan.SetSweepType(kSweepLog); }},
      {"power", [&] { plan.SetSweepType(kSweepPow); }},
      {"a span of 0", [&] { plan.SetSpanFrequency(0); }},
      {"beyond the user limit", [&] { plan.SetPoints(UserMaxPoints(kType) + 1); }},
      {"six segments",
       [&] {
         for (int s = plan.GetSegmentCount(); s < 6; ++s) plan.InsertSegment(s);
         plan.SetSweepType(kSweepSegm);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlanSettings before = plan;
    c.set();
    if (ecal->StartUserCharacterization(19)) {
      ADD_FAILURE() << "started";
      RunProcedure();
    }
    EXPECT_EQ(ecal->LastError().number, 233);
    EXPECT_TRUE(SwitchedStates().empty());
    plan.SetSweepType(before.SweepType);
    plan.SetPoints(before.Points);
    plan.SetStartFrequency(before.FrequencyStart);
    plan.SetStopFrequency(before.FrequencyStop);
  }
  EXPECT_EQ(forms.dialogsShown, 0);
}

TEST_F(UserCharacterization, PartialMasksKeepOrDropTheStoredBlocksByTheirPlan) {
  // A pair alone under no header: 233, nothing asked.
  EXPECT_FALSE(ecal->StartUserCharacterization(16));
  EXPECT_EQ(ecal->LastError().number, 233);
  ASSERT_TRUE(Characterize(19));
  // Under an equal plan only the pair's blocks are written: the one-port blocks stay.
  std::uint32_t address = CharacterizationBlockAddress(kType, 1, f.size(), 0);
  std::vector<std::uint8_t> before(CharacterizationBlockSize(f.size()) + 4), after(before.size());
  ASSERT_TRUE(modules->ReadMemory(0, address, before.data(), static_cast<std::uint32_t>(before.size())));
  ASSERT_TRUE(Characterize(16)) << ecal->LastError().message;
  address = CharacterizationBlockAddress(kType, 1, f.size(), 0);
  ASSERT_TRUE(modules->ReadMemory(0, address, after.data(), static_cast<std::uint32_t>(after.size())));
  EXPECT_EQ(before, after);
  EXPECT_EQ(forms.progressMaximum, 8);
  ExpectBlock(1, 0, 1.0 + kDeviation);
  EXPECT_TRUE(boxes.shown.empty());
  // Another plan: the pair alone is refused before the question.
  TStimulusRange& plan = h.Range().Plan();
  plan.SetStopFrequency(plan.FrequencyStop - 1e6);
  SwitchedStates();
  EXPECT_FALSE(ecal->StartUserCharacterization(16));
  EXPECT_EQ(ecal->LastError().number, 233);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(SwitchedStates().empty());
  // Port A with No ends without a message and writes nothing.
  boxes.answer = IDNO;
  const int dialogs = forms.dialogsShown;
  EXPECT_FALSE(ecal->StartUserCharacterization(1));
  EXPECT_EQ(ecal->LastError().number, 0);
  EXPECT_EQ(boxes.Count("Partial Characterization frequency conflicts with previous one. Proceed anyway?"), 1);
  EXPECT_EQ(forms.dialogsShown, dialogs);
  EXPECT_EQ(ecal->GetCharacterizationPoints(1), static_cast<int>(f.size()));
  // With Yes: port A at the new plan, port B's and the pair's blocks no longer read.
  boxes.answer = IDYES;
  ASSERT_TRUE(Characterize(1)) << ecal->LastError().message;
  std::vector<double> frequencies;
  ASSERT_TRUE(ecal->GetCharacterizationFrequencies(1, frequencies));
  EXPECT_EQ(frequencies.back(), plan.GetLastFrequency());
  std::vector<Complex> data;
  EXPECT_TRUE(ecal->GetReflectionStandardData(1, 1, data, 0));
  for (int kind = 0; kind < 5; ++kind) EXPECT_FALSE(ecal->GetReflectionStandardData(1, 2, data, kind)) << kind;
  EXPECT_FALSE(ecal->GetThruStandardData(1, 16, data, false, true));
}

TEST_F(UserCharacterization, ACancelledDialogWritesNothingAndAsksForAMissingSerial) {
  forms.fill = nullptr;
  ASSERT_TRUE(Characterize(19));
  EXPECT_EQ(forms.dialogsShown, 1);
  EXPECT_EQ(ecal->GetCharacterizationPoints(1), 0);
  EXPECT_TRUE(forms.editorsShown.empty());  // "BN000001"
  const auto identity = AssignedIdentity("", kType);
  ASSERT_TRUE(identity);
  std::uint32_t address = 0;
  ASSERT_TRUE(modules->WriteCheckedBlock(0, address, identity->data(), kIdentitySize));
  ASSERT_TRUE(modules->ReadIdentity(0));
  ASSERT_TRUE(Characterize(19));
  ASSERT_EQ(forms.editorsShown.size(), 1u);
  EXPECT_EQ(forms.editorsShown[0].serial, "00000000");
  // Proposing User2 asks nothing.
  ecal->SetCharacterization(2);
  ASSERT_TRUE(Characterize(19));
  EXPECT_EQ(forms.editorsShown.size(), 1u);
}

TEST_F(UserCharacterization, ErasingReportsAFailedWriteAndLeavesNothingThatReads) {
  ASSERT_TRUE(Characterize(19));
  ASSERT_TRUE(ecal->EraseCharacterizationNumber(1));
  EXPECT_EQ(forms.eraseName, "User1");
  EXPECT_EQ(forms.erasePositions.back(), 16);
  EXPECT_EQ(ecal->GetCharacterizationPoints(1), 0);
  struct Case {
    int failingWrite;
  };
  for (const Case c : {Case{1}, Case{5}}) {
    SCOPED_TRACE(c.failingWrite);
    ASSERT_TRUE(Characterize(19));
    boxes.shown.clear();
    int writes = 0;
    hook = [&](const ModuleRequest& r) {
      if (r.request == 3 && ++writes == c.failingWrite) emu.command("fault bench refuse 1");
    };
    EXPECT_FALSE(ecal->EraseCharacterizationNumber(1));
    hook = nullptr;
    EXPECT_EQ(boxes.Count("   VoviZor Write Error   "), 1);
    // A first write that failed erased nothing; the box says so. A later one left no header.
    EXPECT_EQ(ecal->GetCharacterizationPoints(1), c.failingWrite == 1 ? static_cast<int>(f.size()) : 0);
  }
  // The key's erase: asked first, then run as a procedure, its progress shown at every step.
  ASSERT_TRUE(Characterize(19));
  forms.erasePositions.clear();
  boxes.shown.clear();
  EXPECT_TRUE(ecal->EraseCharacterization());
  EXPECT_EQ(boxes.Count("Are you sure you want to erase the characterization data: User1?"), 1);
  EXPECT_EQ(forms.erasePositions.size(), 17u);
  EXPECT_TRUE(forms.eraseHidden);
  EXPECT_EQ(ecal->GetCharacterizationPoints(1), 0);
  EXPECT_FALSE(ecal->ProcedureRunning());
  // The factory characterization is not erased by the key.
  ecal->SetCharacterization(0);
  EXPECT_TRUE(ecal->EraseCharacterization());
  EXPECT_GT(ecal->GetCharacterizationPoints(0), 0);
}

TEST_F(UserCharacterization, TheCoefficientTableWriterKeepsItsCodesInRangeAndRoundTrips) {
  const std::uint32_t start = ModuleCapacity(kType) + 4096;
  const std::vector<double> table = {-0.5, 0.125, 1.5, 0.0};
  ASSERT_TRUE(ecal->WriteCompressedTable(start, table));
  std::uint32_t address = start;
  std::vector<std::uint8_t> bytes(ScaledTableSize(table.size()));
  ASSERT_TRUE(modules->ReadCheckedBlock(0, address, bytes.data(), static_cast<std::uint32_t>(bytes.size())));
  const auto code = [&](std::size_t i) { return static_cast<std::int16_t>(bytes[4 + 2 * i] | bytes[5 + 2 * i] << 8); };
  EXPECT_EQ(code(0), -32767);
  EXPECT_EQ(code(2), 32767);
  address = start;
  std::vector<double> back;
  ASSERT_TRUE(ReadScaledTable({*modules, 0, nullptr, nullptr}, address, 4, back));
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_NEAR(back[i], table[i], 2.0 / 65535) << i;
  // Equal bounds: every code is round(mid).
  ASSERT_TRUE(ecal->WriteCompressedTable(start, {3.0, 3.0}));
  address = start;
  ASSERT_TRUE(modules->ReadCheckedBlock(0, address, bytes.data(), 8));
  EXPECT_EQ(code(0), 3);
  EXPECT_EQ(code(1), 3);
}

// The factory characterization of the bench holds a distinct standard in every block.
TEST_F(UserCharacterization, TheDataQueriesReadEachElementFromItsOwnBlock) {
  for (int block = 0; block < 18; ++block) ExpectBlock(0, block, 1.0);
  // The check state's transmissions differ, and each comes from its own place.
  EXPECT_NE(BenchStandard(11, f[0]), BenchStandard(12, f[0]));
  std::vector<Complex> data;
  struct Bad {
    const char* what;
    std::function<bool()> read;
  };
  const Bad bad[] = {
      {"CHECK S33", [&] { return ecal->GetCheckStandardData(0, data, 2, 2); }},
      {"port C", [&] { return ecal->GetReflectionStandardData(0, 4, data, 0); }},
      {"pair AC", [&] { return ecal->GetThruStandardData(0, 32, data, false, false); }},
      {"characterization -1", [&] { return ecal->GetReflectionStandardData(-1, 1, data, 0); }},
      {"characterization 4", [&] { return ecal->GetReflectionStandardData(4, 1, data, 0); }},
      {"an unwritten user area", [&] { return ecal->GetReflectionStandardData(2, 1, data, 0); }},
  };
  for (const Bad& b : bad) EXPECT_FALSE(b.read()) << b.what;
  EXPECT_EQ(ecal->GetCharacterizationPoints(3), 0);
  EXPECT_FALSE(ecal->GetCharacterizationFrequencies(3, f));
  // A module that goes away in the middle of a read fails it.
  hook = [&](const ModuleRequest& r) {
    if (r.request == 2 && r.length > 124) emu.command("unplug bench");
  };
  EXPECT_FALSE(ecal->GetReflectionStandardData(0, 1, data, 0));
}

// The data queries beyond the bench's type: the kinds a type lacks, an erased user area, a block
// whose CRC fails, and the thermal compensation.
class CharacterizationDataQueries : public ProcedureBench, public ::testing::Test {
protected:
  std::vector<Complex> data;
};

// Type 0 holds neither LOAD2 nor OPEN2.
TEST_F(CharacterizationDataQueries, KindsATypeLacksReadNothing) {
  struct Case {
    int type, kind;
    bool reads;
  };
  const Case cases[] = {{0, kKindOpen2, false}, {0, kKindLoad2, false}, {0, kKindLoad, true}};
  ASSERT_TRUE(Plug({.type = 0}));
  for (const Case& c : cases) EXPECT_EQ(ecal->GetReflectionStandardData(0, 1, data, c.kind), c.reads) << c.kind;
}

// Type 3 holds OPEN2 alone: LOAD2 reads that block.
TEST_F(CharacterizationDataQueries, LoadTwoOfAnOpenTwoTypeReadsItsOpenTwo) {
  ASSERT_TRUE(Plug({.type = 3}));
  std::vector<Complex> open2;
  ASSERT_TRUE(ecal->GetReflectionStandardData(0, 2, open2, kKindOpen2));
  ASSERT_TRUE(ecal->GetReflectionStandardData(0, 2, data, kKindLoad2));
  ASSERT_EQ(data.size(), open2.size());
  for (std::size_t i = 0; i < data.size(); ++i) EXPECT_EQ(data[i].re, open2[i].re) << i;
}

TEST_F(CharacterizationDataQueries, AnErasedAreaAndABadBlockReadAsMissing) {
  ASSERT_TRUE(Plug({.type = 1}));
  // User2 erased to 0xFF: no points, no frequencies, no data, no header fields.
  std::uint32_t size = 0;
  std::uint32_t address = CharacterizationArea(1, 2, size);
  const std::vector<std::uint8_t> erased(4096, 0xFF);
  ASSERT_TRUE(modules->WriteMemory(0, address, erased.data(), static_cast<std::uint32_t>(erased.size())));
  EXPECT_EQ(ecal->GetCharacterizationPoints(2), 0);
  std::vector<double> frequencies;
  EXPECT_FALSE(ecal->GetCharacterizationFrequencies(2, frequencies));
  EXPECT_FALSE(ecal->GetReflectionStandardData(2, 1, data, kKindShort));
  ecal->SetCharacterization(2);
  const std::vector<std::string> fields = DescriptionFields(ecal->GetCharacterizationInfo());
  ASSERT_EQ(fields.size(), 16u);
  for (std::size_t i : {5u, 6u, 7u, 8u}) EXPECT_EQ(fields[i], "") << i;
  // A byte of the factory's first open block changed: that block fails its CRC, the others read.
  address = CharacterizationBlockAddress(1, 0, f.size(), 2) + 8;
  std::uint8_t byte = 0;
  ASSERT_TRUE(modules->ReadMemory(0, address, &byte, 1));
  byte ^= 0x5A;
  ASSERT_TRUE(modules->WriteMemory(0, address, &byte, 1));
  EXPECT_FALSE(ecal->GetReflectionStandardData(0, 1, data, kKindOpen));
  EXPECT_TRUE(ecal->GetReflectionStandardData(0, 1, data, kKindShort));
}

TEST_F(CharacterizationDataQueries, TheThermalCompensationMovesTheDataByTheBenchsDrift) {
  // The module 10 degrees above its characterization, 0.01 dB and 0.1 degree a degree.
  ASSERT_TRUE(Plug({.type = 1, .dBPerDegree = 0.01, .degreesPerDegree = 0.1}));
  ASSERT_TRUE(emu.command("temperature bench 35"));
  const std::complex<double> drift = std::polar(std::pow(10.0, 0.1 / 20), 1.0 * std::numbers::pi / 180);
  ecal->SetThermoCompensation(false);
  std::vector<Complex> off, on;
  ASSERT_TRUE(ecal->GetReflectionStandardData(0, 1, off, kKindOpen));
  ecal->SetThermoCompensation(true);
  ASSERT_TRUE(ecal->GetReflectionStandardData(0, 1, on, kKindOpen));
  ASSERT_EQ(on.size(), off.size());
  for (std::size_t i = 0; i < on.size(); ++i) {
    const std::complex<double> moved = std::complex<double>(off[i].re, off[i].im) * drift;
    EXPECT_NEAR(on[i].re, moved.real(), kTolerance) << i;
    EXPECT_NEAR(on[i].im, moved.imag(), kTolerance) << i;
  }
}

TEST_F(UserCharacterization, TheThermalLaunchersLogUntilSetAndThenRunOnce) {
  std::ostringstream log;
  auto* old = std::clog.rdbuf(log.rdbuf());
  ecal->AcquireThermoData();
  ecal->CalculateThermoCoefficients();
  int data = 0, coefficients = 0;
  ecal->SetThermoDataLauncher([&] { ++data; });
  ecal->SetThermoCoefficientsLauncher([&] { ++coefficients; });
  ecal->AcquireThermoData();
  ecal->CalculateThermoCoefficients();
  std::clog.rdbuf(old);
  EXPECT_EQ(log.str(), "form not available: TECalTemperature\nform not available: TECalTemperCalc\n");
  EXPECT_EQ(data, 1);
  EXPECT_EQ(coefficients, 1);
}

}  // namespace user_characterization_test
}  // namespace orbel::test
