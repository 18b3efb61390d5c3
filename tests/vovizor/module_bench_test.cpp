// The bench that joins the emulated calibration module and the emulated PXI module: the module's
// standards, switched through the collection, are what the analyzer measures at the ports they
// are cabled to (identity error boxes), and the standards the module's characterization gives
// agree with those measurements within the codec step; a drift in temperature moves both alike.
#include <cmath>
#include <numbers>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calkit/data/cal_data_parts.h"
#include "support/calkit/emulated_cal_host.h"
#include "support/vovizor/module_fixture.h"
#include "support/vovizor/module_image.h"
#include "vovizor/records/module_standards.h"

namespace orbel::test {
namespace {

constexpr int kType = 1;  // two ports, LOAD2 and OPEN2: 18 blocks
constexpr int kBlocks = 18;
constexpr double kDbPerDegree = 0.01, kDegreesPerDegree = 0.5;
// The wave words' float resolution and the codec's step.
constexpr double kTolerance = 5e-6;

// The two coefficients are linear in k and i and independent of each other, so no two pairs share
// a value: a swapped block or a shifted point shows up as a mismatch. Block 2, point 1 gives 0.3 -
// 0.04 + 0.01 = 0.27 and 0.2 + 0.03 - 0.02 = 0.21.
Complex Standard(int k, int i) { return {0.3 - 0.02 * k + 0.01 * i, 0.2 + 0.015 * k - 0.02 * i}; }

class ModuleBench : public ModuleCollectionFixture, public ::testing::Test {
protected:
  void SetUp() override {
    // Noise off and identity error boxes let a raw trace be compared with the standard itself,
    // without a calibration in between.
    ASSERT_TRUE(Command("noise 0"));
    ASSERT_TRUE(Command("tables neutral"));
    ASSERT_TRUE(Command("errors identity"));
    ASSERT_TRUE(h.swept.Connect());
    const TScanRange& range = h.Range();
    // The analyzer's own points become the module's frequencies, so measured and stored values are
    // compared index by index. This must come before the image and the file are filled, as both
    // are sized by f.
    for (int i = 0; i < range.Plan().Count(); ++i) f.push_back(range.Plan().GetPointFrequency(i));
    // The same standards in the module's memory (at 25 degrees) and in its standards file.
    ModuleImage image(kType, "BN000001");
    std::vector<std::vector<Complex>> blocks(kBlocks);
    std::vector<std::pair<std::vector<double>, std::vector<double>>> tables;
    std::ofstream file(h.files.path() / "standards.txt");
    // Seventeen significant digits bring a double back unchanged from text, so the file adds no
    // rounding of its own.
    file.precision(17);
    file << "# reference temperature, then frequency and per block re im dB/C deg/C\n25\n";
    for (std::size_t i = 0; i < f.size(); ++i) {
      file << f[i];
      for (int k = 0; k < kBlocks; ++k) {
        const Complex v = Standard(k, static_cast<int>(i));
        blocks[static_cast<std::size_t>(k)].push_back(v);
        // The file runs by frequency and the image by block, so one loop fills both. A row ends up
        // with 1 + 18 * 4 = 73 numbers.
        file << " " << v.re << " " << v.im << " " << kDbPerDegree << " " << kDegreesPerDegree;
      }
      file << "\n";
    }
    // Closing flushes the rows; the standards command below has the emulator read this file while
    // SetUp is still running.
    file.close();
    // Both ends of a table hold the same coefficient, so the drift does not depend on frequency
    // and a test can work it out with one scale and one angle.
    for (int k = 0; k < kBlocks; ++k) tables.push_back({{kDbPerDegree, kDbPerDegree}, {kDegreesPerDegree, kDegreesPerDegree}});
    // The header carries just the count and the two ends, so the blocks line up with f only while
    // the analyzer's range is evenly spaced.
    CharacterizationHeader header = LinearHeader(static_cast<int>(f.size()), f.front(), f.back(), 25);
    image.PutCharacterization(0, header, blocks);
    image.PutThermal({.start = f.front(), .stop = f.back(), .points = 2}, tables);
    const std::string imagePath = (h.files.path() / "image.bin").string();
    ASSERT_TRUE(image.Save(imagePath));
    ASSERT_TRUE(emu.plug("bench", kType, "BN000001", "image=" + imagePath));
    ASSERT_TRUE(emu.command("standards bench file=" + (h.files.path() / "standards.txt").string()));
    // The collection has to look again after the plug; the tests then address slot 0 directly, as
    // does the records handle below.
    modules->RefreshModules();
    ASSERT_TRUE(modules->IsIdentified(0));
  }
  bool Command(const std::string& c) { return h.swept.Command(c); }
  bool Cable(const std::string& ports) {
    return emu.command("cable bench " + ports + " resource=" + h.swept.env.resourceName);
  }
  // The raw reflection at analyzer port p (0-based) and the transmission into port 1 from 0.
  std::vector<Complex> Reflection(int p) {
    // The open class only names where the sweep is kept: the trace is of whatever state the module
    // is switched to, be it a short, a load or a thru.
    MeasureCalStandard(h.state, h.Channel(), {.stdClass = kCalOpen, .receiver = p, .source = p});
    // An ASSERT cannot be used in a function that returns a value, so after a failed sweep the
    // test goes on with whatever data is stored.
    EXPECT_TRUE(h.RunMeasurement());
    return h.Cal().Standards().Get(PortKey(StdClass::Open, p)).Subclass(0).Data;
  }
  std::vector<Complex> Transmission21() {
    MeasureCalStandard(h.state, h.Channel(), {.stdClass = kCalThru, .receiver = 1, .source = 0});
    EXPECT_TRUE(h.RunMeasurement());
    return h.Cal().Standards().Get(PairKey(StdClass::ThruTrans, 1, 0)).Subclass(0).Data;
  }
  void ExpectNear(const std::vector<Complex>& got, const std::vector<Complex>& want, const std::string& what) {
    // Guards the indexing below. It leaves this helper only, and the calling test carries on.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].re, want[i].re, kTolerance) << what << ", point " << i;
      EXPECT_NEAR(got[i].im, want[i].im, kTolerance) << what << ", point " << i;
    }
  }
  std::vector<Complex> Zeros() const { return std::vector<Complex>(f.size()); }

  EmulatedCalHost h;
  std::unique_ptr<TECalModuleCollection> modules = MakeCollection();
  // Refers to the collection above, so it has to be declared after it.
  ModuleRecords at{*modules, 0, nullptr, nullptr};
  std::vector<double> f;
};

TEST_F(ModuleBench, PortAOnAnalyzerPortTwoShowsItsStandardsThere) {
  ASSERT_TRUE(Cable("A=2"));
  // The module's own standards of port A, as a VoviZor would build them.
  TCalKit& kit = h.kits->GetKit(h.kits->BeginTemporaryKit());
  kit.ClearStds(false);
  // With both temperatures at 25 the compensation runs over zero degrees: the result must still be
  // reported as compensated, while the values stay those of the reference.
  ASSERT_EQ(BuildOnePortStandards(at, {.tNow = 25, .tChar = 25}, kit, 1, 1, f), kReadCompensated);
  const char* labels[] = {"Short A", "Open A", "Load A"};
  // The kind serves both as switch state and as index in the kit: 0 short, 1 open, 2 load.
  for (int kind = 0; kind < 3; ++kind) {
    ASSERT_EQ(modules->SetSwitchState(0, kind), 1);
    const std::vector<Complex> measured = Reflection(1);
    EXPECT_EQ(kit.GetStd(kind).Label, labels[kind]);
    ExpectNear(measured, kit.GetStd(kind).DataS11, labels[kind]);
    ExpectNear(Reflection(0), Zeros(), std::string(labels[kind]) + ": port 1 matched");
  }
  // The module pulled: a match.
  ASSERT_TRUE(emu.command("unplug bench"));
  ExpectNear(Reflection(1), Zeros(), "unplugged");
}

TEST_F(ModuleBench, CrossedCablesShowTheThruAndPortBAtPortOne) {
  ASSERT_TRUE(Cable("A=2 B=1"));
  ASSERT_EQ(modules->SetSwitchState(0, 3), 1);  // THRU AB
  std::vector<Complex> sab, sbb;
  for (std::size_t i = 0; i < f.size(); ++i) {
    sab.push_back(Standard(8, static_cast<int>(i)));  // S_AB: A receives from B
    sbb.push_back(Standard(9, static_cast<int>(i)));
  }
  // Port A is on analyzer port 2 and B on port 1, so a wave from port 1 enters at B and leaves at
  // A: S21 shows S_AB, and port 1 sees S_BB.
  ExpectNear(Transmission21(), sab, "thru: S_AB at S21");
  ExpectNear(Reflection(0), sbb, "thru: S_BB at port 1");
  ASSERT_EQ(modules->SetSwitchState(0, 0), 1);
  std::vector<Complex> shortB;
  for (std::size_t i = 0; i < f.size(); ++i) shortB.push_back(Standard(1, static_cast<int>(i)));
  ExpectNear(Reflection(0), shortB, "SHORT B at port 1");
  ExpectNear(Transmission21(), Zeros(), "no transmission between two shorts");
  // The module's compensated thru standard agrees with what the analyzer measured.
  TCalKit& kit = h.kits->GetKit(h.kits->BeginTemporaryKit());
  kit.ClearStds(false);
  ASSERT_EQ(BuildThruStandard(at, {.tNow = 25, .tChar = 25}, kit, false, 1, 0, 16, f), kReadCompensated);
  // The crossing is carried by this flag; the data stay in the module's own orientation, with S_AB
  // in DataS12.
  EXPECT_TRUE(kit.GetStd(0).ReversePorts);
  ExpectNear(kit.GetStd(0).DataS12, sab, "the thru standard's S_AB");
}

TEST_F(ModuleBench, ATemperatureAboveTheReferenceDriftsTheReadingAsTheCoefficients) {
  ASSERT_TRUE(Cable("A=2"));
  ASSERT_EQ(modules->SetSwitchState(0, 1), 1);  // OPEN A
  ASSERT_TRUE(emu.command("temperature bench 35"));
  const std::vector<Complex> measured = Reflection(1);
  std::vector<Complex> drifted;
  // Ten degrees above the reference give 0.1 dB, a scale of about 1.0116, and a turn of 5 degrees.
  // The first point, 0.26 + 0.23j, becomes about 0.2417 + 0.2547j.
  const double scale = std::pow(10.0, kDbPerDegree * 10 / 20), turn = kDegreesPerDegree * 10 * std::numbers::pi / 180;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const Complex v = Standard(2, static_cast<int>(i));
    drifted.push_back(Complex{std::cos(turn), std::sin(turn)} * v * scale);
  }
  ExpectNear(measured, drifted, "open A at 35 degrees");
  // The module's characterization, compensated to the temperature it reads now, agrees.
  double now = 0;
  ASSERT_TRUE(modules->ReadTemperature(0, now));
  EXPECT_EQ(now, 35);
  TCalKit& kit = h.kits->GetKit(h.kits->BeginTemporaryKit());
  kit.ClearStds(false);
  ASSERT_EQ(BuildOnePortStandards(at, {.tNow = now, .tChar = 25}, kit, 1, 1, f), kReadCompensated);
  // The trace comes from the standards file and the kit from the module's memory, so agreement
  // here checks two separate drift calculations against each other.
  ExpectNear(measured, kit.GetStd(1).DataS11, "the compensated open");
}

TEST_F(ModuleBench, BenchLinesRefuseWhatTheyCannotTakeAndKeepTheFormer) {
  ASSERT_TRUE(Cable("A=2"));
  ASSERT_EQ(modules->SetSwitchState(0, 1), 1);
  const auto write = [&](const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // command is sent.
    std::ofstream(h.files.path() / name) << text;
    return "standards bench file=" + (h.files.path() / name).string();
  };
  for (const std::string& line :
       {std::string("cable bench A=2 B=2"), std::string("cable bench A=3"), std::string("cable bench B=1 A=2"),
        std::string("cable bench"), std::string("cable bench A=1 resource=x extra"),
        std::string("standards bench file=") + (h.files.path() / "missing.txt").string(),
        write("short-row.txt", "25\n1e9 0.5 0 0 0\n"), write("no-reference.txt", "1e9\n"),
        write("not-finite.txt", "25\n1e9" + std::string(18, ' ') + " nan\n"),
        write("decreasing.txt", "25\n" + [] {
          // These rows have all 18 blocks, which leaves the falling frequency as the reason for
          // refusal.
          std::string rows;
          for (double f : {2e9, 1e9}) {
            rows += std::to_string(f);
            for (int k = 0; k < kBlocks; ++k) rows += " 0.1 0 0 0";
            rows += "\n";
          }
          return rows;
        }())})
    EXPECT_FALSE(emu.command(line)) << line;
  std::vector<Complex> open;
  for (std::size_t i = 0; i < f.size(); ++i) open.push_back(Standard(2, static_cast<int>(i)));
  // The module is still in the open state set at the start, so this trace also shows that none of
  // the refused lines replaced the cable or the standards.
  ExpectNear(Reflection(1), open, "the former standards and cable");
  // Uncabled, the module sends nothing: what the PXI module had stays connected.
  ASSERT_TRUE(emu.command("cable bench none"));
  // The switch itself succeeds without a cable, yet port 2 goes on showing the open. Unplugging
  // differs: there the port falls back to a match.
  ASSERT_EQ(modules->SetSwitchState(0, 0), 1);
  ExpectNear(Reflection(1), open, "nothing sent while uncabled");
}

}  // namespace
}  // namespace orbel::test
