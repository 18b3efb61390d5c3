// Module records against an independent form of their layouts: the images the Python builder
// (tests/support/vovizor/module_image_builder.py) makes from its model of each standard read
// through the emulated module as its values, compensated by its coefficients, with its
// standards file off them by the stated deviation; and the images our savers compose read by
// its reader as what we wrote.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/temp_dir.h"
#include "support/vovizor/module_fixture.h"
#include "support/vovizor/module_image.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/characterization_records.h"

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

// A step of the 24-bit codec over a block's dB range (up to the -200 dB of a zero); what a
// step of the 16-bit coefficient tables moves a value 10 degrees away.
constexpr double kCodecTolerance = 3e-6;
constexpr double kTableTolerance = 1e-5;

// A step of a 16-bit table over its range (its ends on the 0.01 grid).
double TableStep(const std::vector<double>& table) {
  const auto [lo, hi] = std::minmax_element(table.begin(), table.end());
  return (std::ceil(*hi * 100) - std::floor(*lo * 100)) / 100 / 65535;
}

const fs::path kBuilder = fs::path(ORBEL_SOURCE_DIR) / "tests/support/vovizor/module_image_builder.py";

bool RunBuilder(const std::vector<std::string>& words) {
  return PythonHasModule("numpy") &&
         RunPythonScript(readFile(kBuilder), std::vector<fs::path>(words.begin(), words.end())) == 0;
}

// What a values file of the builder holds (its "build" and "read" write the same form).
struct BuilderValues {
  std::string serial;
  int device = -1;
  struct Header {
    int points = 0, kind = 0, segments = 0;
    double temperature = 0;
  };
  std::map<int, Header> headers;
  std::map<int, std::vector<double>> frequencies;
  std::map<std::pair<int, int>, std::vector<Complex>> blocks;  // (characterization, block)
  int thermalPoints = 0;
  double thermalStart = 0, thermalStop = 0;
  std::map<int, std::vector<double>> magnitude, phase;
};

std::vector<double> Numbers(std::istringstream& in) {
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

std::vector<Complex> Pairs(const std::vector<double>& v) {
  std::vector<Complex> out;
  for (std::size_t i = 0; i + 1 < v.size(); i += 2) out.push_back({v[i], v[i + 1]});
  return out;
}

BuilderValues ReadValues(const fs::path& path) {
  BuilderValues b;
  std::istringstream file(readFile(path));
  for (std::string line; std::getline(file, line);) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    int n = 0, k = 0;
    if (word == "identity") {
      in >> b.serial >> b.device;
    } else if (word == "header") {
      BuilderValues::Header h;
      in >> n >> h.points >> h.kind >> h.temperature >> h.segments;
      b.headers[n] = h;
    } else if (word == "frequencies") {
      in >> n;
      b.frequencies[n] = Numbers(in);
    } else if (word == "block") {
      in >> n >> k;
      b.blocks[{n, k}] = Pairs(Numbers(in));
    } else if (word == "thermal") {
      in >> b.thermalPoints >> b.thermalStart >> b.thermalStop;
    } else if (word == "table") {
      std::string which;
      in >> k >> which;
      (which == "magnitude" ? b.magnitude : b.phase)[k] = Numbers(in);
    }
  }
  return b;
}

// The emulated module's standards file: per row and block the value and its two coefficients.
struct StandardsRows {
  double reference = 0;
  std::vector<std::vector<double>> rows;  // frequency, then re, im, dB/C, deg/C per block
};

StandardsRows ReadStandards(const fs::path& path) {
  StandardsRows s;
  std::istringstream file(readFile(path));
  bool first = true;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#' || line[0] == '!') continue;
    std::istringstream in(line);
    const std::vector<double> v = Numbers(in);
    if (first) s.reference = v.at(0);
    else s.rows.push_back(v);
    first = false;
  }
  return s;
}

void ExpectNear(const std::vector<Complex>& got, const std::vector<Complex>& want, double tolerance,
                const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].re, want[i].re, tolerance) << what << ", point " << i;
    EXPECT_NEAR(got[i].im, want[i].im, tolerance) << what << ", point " << i;
  }
}

struct BuiltType {
  int type;
  const char* serial;
  const char* plan;  // points:start:stop per segment
  double deviation;
};

// Two ports with every one-port kind (a segment plan of 11, 21 and 2 points), four ports with
// their thru pairs and 4 x 4 check matrix, and the in-line type without a check state.
constexpr BuiltType kBuilt[] = {
    {1, "BL000001", "11:1e9:2e9,21:2.1e9:4e9,2:5e9:6e9", 0.0},
    {8, "BL000008", "41:3e8:9e9", 0.01},
    {16, "BL000016", "21:1e8:8e9", 0.0},
};

class ModuleBuilderTest : public ModuleCollectionFixture, public ::testing::TestWithParam<BuiltType> {
protected:
  // The builder runs once for the suite.
  static void SetUpTestSuite() {
    files_ = std::make_unique<TempDir>("orbel-module-builder");
    built_ = true;
    for (const BuiltType& b : kBuilt) {
      const std::string stem = (files_->path() / std::to_string(b.type)).string();
      built_ = built_ && RunBuilder({"build", "--type", std::to_string(b.type), "--serial", b.serial, "--plan", b.plan,
                                     "--deviation", std::to_string(b.deviation), "--thermal-points", "4",
                                     stem + ".bin", stem + ".txt", stem + ".values"});
    }
  }
  static void TearDownTestSuite() { files_.reset(); }
  static fs::path Built(int type, const char* extension) { return files_->path() / (std::to_string(type) + extension); }

  // Plugs the image as module "built" and addresses its slot.
  void Plug(int type, const std::string& serial, const fs::path& image) {
    ASSERT_TRUE(emu.plug("built", type, serial, "image=" + image.string()));
    modules->RefreshModules();
    for (int slot = 0; slot < TECalModuleCollection::kSlotCount; ++slot)
      if (modules->IsPresent(slot)) at.slot = slot;
    ASSERT_GE(at.slot, 0);
  }

  static inline std::unique_ptr<TempDir> files_;
  static inline bool built_ = false;
  std::unique_ptr<TECalModuleCollection> modules = MakeCollection();
  ModuleRecords at{*modules, -1, nullptr, nullptr};
};

TEST_P(ModuleBuilderTest, TheBuildersBlocksOfEveryKindReadAsItsValues) {
  ORBEL_REQUIRE_ORACLE(built_, "the module image builder needs /usr/bin/python3 with numpy");
  const BuiltType& b = GetParam();
  const BuilderValues want = ReadValues(Built(b.type, ".values"));
  // (The emulated module writes the identity of its plug line over the image's.)
  Plug(b.type, b.serial, Built(b.type, ".bin"));
  EXPECT_TRUE(modules->IsIdentified(at.slot));
  EXPECT_EQ(modules->GetModuleType(at.slot), b.type);
  EXPECT_EQ(modules->GetSerialNumber(at.slot), b.serial);
  EXPECT_EQ(want.device, b.type);

  CharacterizationHeader header;
  ASSERT_TRUE(LoadCharacterizationHeader(at, 0, header));
  std::vector<double> f;
  CharacterizationFrequencies(header, f);
  ASSERT_EQ(f.size(), want.frequencies.at(0).size());
  for (std::size_t i = 0; i < f.size(); ++i) EXPECT_NEAR(f[i], want.frequencies.at(0)[i], 1e-3) << i;
  EXPECT_EQ(header.temperature, want.headers.at(0).temperature);

  // Every block read as the builder's values, and 10 degrees warmer drifted by its coefficients.
  const StandardsRows standards = ReadStandards(Built(b.type, ".txt"));
  ASSERT_EQ(standards.rows.size(), f.size());
  const double tNow = header.temperature + 10;
  int kinds = 0;
  for (const auto& [key, values] : want.blocks) {
    const int k = key.second;
    const std::string what = "block " + std::to_string(k);
    std::vector<Complex> read;
    ASSERT_EQ(ReadCharacterizationBlock(at, 0, k, false, tNow, header.temperature, read, f), kReadUncompensated) << what;
    ExpectNear(read, values, kCodecTolerance, what);
    std::vector<Complex> drifted;
    for (std::size_t i = 0; i < f.size(); ++i) {
      const double* row = standards.rows[i].data() + 1 + 4 * k;
      const double scale = std::pow(10.0, row[2] * 10 / 20), turn = row[3] * 10 * std::numbers::pi / 180;
      drifted.push_back({scale * (values[i].re * std::cos(turn) - values[i].im * std::sin(turn)),
                         scale * (values[i].re * std::sin(turn) + values[i].im * std::cos(turn))});
      // The standard the module shows is off its characterization by the deviation.
      EXPECT_NEAR(std::hypot(row[0] - read[i].re, row[1] - read[i].im), b.deviation, kCodecTolerance) << what << ", " << i;
    }
    ASSERT_EQ(ReadCharacterizationBlock(at, 0, k, true, tNow, header.temperature, read, f), kReadCompensated) << what;
    ExpectNear(read, drifted, kTableTolerance, what + " compensated");
    ++kinds;
  }
  // The blocks the type's layout holds (two ports: 14 with LOAD2, OPEN2 in 16 and 17).
  EXPECT_EQ(kinds, b.type == 1 ? 18 : b.type == 8 ? 56 : 10);
  EXPECT_TRUE(emu.command("standards built file=" + Built(b.type, ".txt").string()));
}

INSTANTIATE_TEST_SUITE_P(Types, ModuleBuilderTest, ::testing::ValuesIn(kBuilt),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

TEST(ModuleBuilderReader, OurImagesReadAsWeWroteThem) {
  ORBEL_REQUIRE_ORACLE(PythonHasModule("numpy"), "the module image builder needs /usr/bin/python3 with numpy");
  TempDir dir("orbel-module-ours");
  ModuleImage image(1, "OW000001");
  // The factory characterization: a plan of 11, 21 and 2 points (34 frequencies); blocks with a
  // zero, phases of +-pi, one of equal magnitudes, one of a single code range.
  CharacterizationHeader header = LinearHeader(34, 0, 0, 23.5);
  header.sweepKind = kSweepSegments;
  header.segmentCount = 3;
  header.segments[0] = {11, 1e9, 2e9};
  header.segments[1] = {21, 2.1e9, 4e9};
  header.segments[2] = {2, 5e9, 6e9};
  std::vector<std::vector<Complex>> blocks(18);
  for (int k = 0; k < 18; ++k)
    for (int i = 0; i < 34; ++i)
      blocks[static_cast<std::size_t>(k)].push_back(
          k == 3 ? Complex{std::cos(0.3 * i), std::sin(0.3 * i)}  // |v| = 1: minimum = maximum
                 : Complex{0.6 * std::cos(0.2 * k + 0.1 * i) - 0.01 * k, 0.5 * std::sin(0.15 * i - k)});
  blocks[0][0] = {0, 0};
  blocks[1][0] = {-0.7, 0};
  blocks[1][1] = {-0.7, -0.0};
  image.PutCharacterization(0, header, blocks);
  // A user characterization of its own plan, and the thermal record.
  const std::vector<Complex> user{{0.9, 0.1}, {0.8, -0.3}, {0.1, -0.7}};
  image.PutCharacterization(2, LinearHeader(3, 1e9, 3e9, 30), {{}, {}, user});
  std::vector<std::pair<std::vector<double>, std::vector<double>>> tables;
  for (int k = 0; k < 18; ++k) tables.push_back({{-0.001 * k, 0.002, 0.004, 0.01}, {0.5, -0.25, 0.125, 0.0625 * k}});
  image.PutThermal({.start = 1e9, .stop = 6e9, .points = 4}, tables);
  ASSERT_TRUE(image.Save((dir.path() / "ours.bin").string()));

  ASSERT_TRUE(RunBuilder({"read", "--type", "1", (dir.path() / "ours.bin").string(), (dir.path() / "read.values").string()}));
  const BuilderValues got = ReadValues(dir.path() / "read.values");
  EXPECT_EQ(got.serial, "OW000001");
  EXPECT_EQ(got.device, 1);
  ASSERT_EQ(got.headers.size(), 2u);
  EXPECT_EQ(got.headers.at(0).points, 34);
  EXPECT_EQ(got.headers.at(0).kind, kSweepSegments);
  EXPECT_EQ(got.headers.at(0).segments, 3);
  EXPECT_EQ(got.headers.at(0).temperature, 23.5);
  EXPECT_EQ(got.headers.at(2).temperature, 30);
  std::vector<double> f;
  CharacterizationFrequencies(header, f);
  ASSERT_EQ(got.frequencies.at(0).size(), 34u);
  for (std::size_t i = 0; i < f.size(); ++i) EXPECT_NEAR(got.frequencies.at(0)[i], f[i], 1e-3) << i;
  EXPECT_EQ(got.frequencies.at(2), (std::vector<double>{1e9, 2e9, 3e9}));

  ASSERT_EQ(got.blocks.size(), 19u);
  for (int k = 0; k < 18; ++k)
    ExpectNear(got.blocks.at({0, k}), blocks[static_cast<std::size_t>(k)], kCodecTolerance, "block " + std::to_string(k));
  ExpectNear(got.blocks.at({2, 2}), user, kCodecTolerance, "User2 block 2");

  EXPECT_EQ(got.thermalPoints, 4);
  EXPECT_EQ(got.thermalStart, 1e9);
  EXPECT_EQ(got.thermalStop, 6e9);
  ASSERT_EQ(got.magnitude.size(), 18u);
  for (int k = 0; k < 18; ++k) {
    const auto& [magnitude, phase] = tables[static_cast<std::size_t>(k)];
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(got.magnitude.at(k)[i], magnitude[i], TableStep(magnitude)) << k << ", " << i;
      EXPECT_NEAR(got.phase.at(k)[i], phase[i], TableStep(phase)) << k << ", " << i;
    }
  }
}

}  // namespace
}  // namespace orbel::test
