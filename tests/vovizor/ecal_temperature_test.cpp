// The temperature-stepped measurement on the bench: the emulated PXI module with identity
// error boxes and a full two-port calibration of identity terms, the emulated module cabled A
// to port 1 and B to port 2 with standards that drift by their coefficients, its temperature
// scripted between ticks, the computer's clock a fake. The form's texts while it waits, the
// records at the temperatures the rules pick, the rates, the data file read by an independent
// Python reader against the bench's standards at each record's temperature, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "foundation/files/data_folders.h"
#include "model/scan_range.h"
#include "support/oracle.h"
#include "support/platform/fake_system_clock.h"
#include "support/python_reference.h"
#include "support/temp_dir.h"
#include "support/verify/eight_term_box.h"
#include "support/vovizor/procedure_bench.h"
#include "vovizor/drift/ecal_temperature.h"
#include "vovizor/thermo_data_file.h"

namespace orbel::test {
namespace ecal_temperature_test {

constexpr double kDbPerDegree = 0.02, kDegreesPerDegree = 0.5;

std::vector<EightTermBox> IdentityBoxes(std::size_t n) {
  EightTermBox b{};
  b.e01 = b.e10 = b.e23 = b.e32 = Complex{1, 0};
  return std::vector<EightTermBox>(n, b);
}

// The bench's standard of a block at f, drifted to the temperature.
std::complex<double> Expected(int block, double f, double temperature) {
  const double drift = temperature - 25;
  return BenchStandard(block, f) * std::pow(10.0, kDbPerDegree * drift / 20) *
         std::polar(1.0, kDegreesPerDegree * drift * std::numbers::pi / 180);
}

struct Reading {
  double celsius;
  int minutes;  // the computer's clock moved before it
};

class ThermoData : public ProcedureBench, public ::testing::Test {
protected:
  void SetUp() override {
    engineTimer = loop.startPeriodic(std::chrono::milliseconds(10), [this] { h.swept.loop.RunPending(); });
    InstallEightTermBoxes(h.Range(), IdentityBoxes(f.size()));
  }
  void TearDown() override { loop.stopTimer(engineTimer); }

  void PlugAt(int type, double celsius) {
    ASSERT_TRUE(Plug({.type = type, .dBPerDegree = kDbPerDegree, .degreesPerDegree = kDegreesPerDegree}));
    ASSERT_TRUE(Cable("A=1 B=2"));
    SetTemperature(celsius);
  }
  void SetTemperature(double celsius) { ASSERT_TRUE(emu.command("temperature bench " + std::to_string(celsius))); }

  // The form as the presenter shows it: each reading is set once the form is idle and has
  // shown the one before; after the last, `end` (none: Cancel once the run is complete).
  void Script(std::vector<Reading> readings, std::function<void(TECalTemperature&)> end = {}) {
    forms.thermoData = [this, readings, end](TECalTemperature& form) {
      std::size_t next = 0;
      platform::TimePoint setAt = loop.now();
      const bool closed = DriveUntil([&] {
        if (form.CloseResult() != ThermoFormClose::Open) return true;
        // Two ticks have read the last reading, and its record (if any) is measured.
        if (form.Busy() || loop.now() - setAt < 2 * TECalTemperature::kTick) return false;
        if (next < readings.size()) {
          clock.now.minute += readings[next].minutes;
          while (clock.now.minute >= 60) clock.now.minute -= 60, ++clock.now.hour;
          SetTemperature(readings[next].celsius);
          setAt = loop.now();
          ++next;
          return false;
        }
        if (end) end(form);
        else if (form.Phase() == 2) form.CancelClick();
        return form.CloseResult() != ThermoFormClose::Open;
      });
      EXPECT_TRUE(closed);
    };
  }

  // The channel as the run finds it: the bench's points with the identity calibration.
  void Recalibrate() {
    TStimulusRange& plan = h.Range().Plan();
    plan.BeginUpdate();
    plan.SetPoints(static_cast<int>(f.size()));
    plan.SetStartFrequency(f.front());
    plan.SetStopFrequency(f.back());
    plan.EndUpdate();
    InstallEightTermBoxes(h.Range(), IdentityBoxes(f.size()));
  }

  std::filesystem::path DataFile() const {
    return GetDataFilePath(DataFolder::VoviZorTemperature, "BN000001", ".dat", false);
  }

  // The form on the bench's points (the calibration's own, nothing interpolated).
  std::unique_ptr<TECalTemperature> Form() {
    auto form = std::make_unique<TECalTemperature>(*ecal, *modules, &context, clock);
    form->edPoints = std::to_string(f.size());
    return form;
  }

  RecordingBoxes boxes;
  FakeSystemClock clock;
  platform::TimerId engineTimer = 0;
};

TEST_F(ThermoData, ARunFromFifteenToThirtyDegreesWritesTheRecordsTheRulesPick) {
  PlugAt(1, 14);
  clock.now = {2024, 3, 1, 10, 0, 0};
  std::vector<std::string> waiting, rates;
  // Waiting at 14 °C, then the readings: 15.6 is not 1 degree above 15, 29.5 twice is one
  // record, 30 a record at the same second as the last one (no rate).
  Script({{14, 0}, {15, 1}, {15.6, 5}, {16, 5}, {17.2, 9}, {29.5, 60}, {29.5, 0}, {30, 0}});
  const auto formOwner = Form();
  TECalTemperature& form = *formOwner;
  form.OnChange = [&] {
    if (form.Phase() == 0 && waiting.empty())
      waiting = {form.ProcessText(), form.MaxSpeedText(), form.MinSpeedText(), form.TimerText()};
    if (form.Phase() == 1) rates.push_back(form.MaxSpeedText() + "|" + form.MinSpeedText());
  };
  form.Run(&forms);
  EXPECT_EQ(waiting, (std::vector<std::string>{"Waiting for temperature of test start...", "N/A", "N/A", "00:00:00"}));
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
  EXPECT_EQ(form.ProcessText(), "Test complete.");
  ASSERT_EQ(form.Records().size(), 5u);
  const double want[] = {15, 16, 17.2, 29.5, 30};
  for (std::size_t r = 0; r < 5; ++r) EXPECT_NEAR(form.Records()[r][0].temperature, want[r], 1.0 / 256) << r;
  // 16 -> 17.2 in 9 minutes: 8 °C/h, after 6 from 15 -> 16 in 10 minutes; then 12.3 °C/h.
  EXPECT_NE(std::find(rates.begin(), rates.end(), "8 °C/h|6 °C/h"), rates.end());
  EXPECT_EQ(form.MaxSpeedText(), "12.3 °C/h");
  EXPECT_EQ(form.MinSpeedText(), "6 °C/h");

  ORBEL_REQUIRE_ORACLE(PythonHasModule("struct"), "python3 is not installed");
  // The file in the reader's own terms: every field as a double, entries in file order.
  TempDir dir("orbel-thermo");
  const std::string reader = R"(
import struct, sys
b = open(sys.argv[1], 'rb').read()
out = []
r, = struct.unpack_from('<i', b, 0); at = 4
out += [r] + list(struct.unpack_from('<4d', b, at)); at += 32
for e in range(r * 18):
    n, = struct.unpack_from('<i', b, at); at += 4
    out.append(n)
    out += list(struct.unpack_from('<%dd' % (2 * n + 1), b, at)); at += 16 * n + 8
assert at == len(b)
import array
array.array('d', out).tofile(open(sys.argv[2], 'wb'))
)";
  ASSERT_EQ(RunPythonScript(reader, {DataFile(), dir / "out.bin"}), 0);
  std::vector<double> d(std::filesystem::file_size(dir / "out.bin") / sizeof(double));
  std::ifstream(dir / "out.bin", std::ios::binary)
      .read(reinterpret_cast<char*>(d.data()), static_cast<std::streamsize>(d.size() * sizeof(double)));
  ASSERT_GE(d.size(), 5u);
  EXPECT_EQ(d[0], 5);
  EXPECT_EQ(d[1], f.front());
  EXPECT_EQ(d[2], f.back());
  EXPECT_NEAR(d[3], 6, 1e-9);
  EXPECT_NEAR(d[4], 12.3, 0.01);  // the readings come in 1/256 degree
  // Blocks 0..13 of each record, then per record 14, 15 (LOAD2) and 16, 17 (OPEN2).
  std::size_t at = 5;
  const auto entry = [&](int record, int block) {
    SCOPED_TRACE("record " + std::to_string(record) + " block " + std::to_string(block));
    ASSERT_LT(at, d.size());
    ASSERT_EQ(d[at], static_cast<double>(f.size()));
    const double t = d[at + 1 + 2 * f.size()];
    EXPECT_NEAR(t, want[record], 1.0 / 256);
    for (std::size_t i = 0; i < f.size(); ++i) {
      const std::complex<double> e = Expected(block, f[i], want[record]);  // the bench drifts by the scripted value
      EXPECT_NEAR(d[at + 1 + 2 * i], e.real(), 1e-6);
      EXPECT_NEAR(d[at + 2 + 2 * i], e.imag(), 1e-6);
    }
    at += 2 + 2 * f.size();
  };
  for (int r = 0; r < 5; ++r)
    for (int b = 0; b < kThermoMainBlocks; ++b) entry(r, b);
  for (int r = 0; r < 5; ++r)
    for (int b = kThermoMainBlocks; b < kThermoBlockCount; ++b) entry(r, b);
  EXPECT_EQ(at, d.size());
}

TEST_F(ThermoData, ATypeWithoutSecondStandardsWritesFourteenEntriesARecord) {
  PlugAt(0, 15);
  clock.now = {2024, 3, 1, 10, 0, 0};
  Script({{15, 0}, {30, 30}});
  const auto formOwner = Form();
  TECalTemperature& form = *formOwner;
  form.Run(&forms);
  ASSERT_EQ(form.Records().size(), 2u);
  EXPECT_EQ(std::filesystem::file_size(DataFile()), kThermoFileHeaderSize + 2 * 14 * ThermoBlockSize(f.size()));
}

TEST_F(ThermoData, TheChecksBeforeTheRun) {
  struct Case {
    double celsius;
    std::string points, ifbw;
    bool opens;
    std::string box;
  };
  const Case cases[] = {
      {15.5, "401", "300", false, "Start temperature is too high"},
      {15.0, "1602", "300", false, "File read error"},
      {15.0, "1601", "300", true, ""},
      {14.0, "abc", "1e400", true, ""},
      {14.0, "-5", "abc", true, ""},
  };
  PlugAt(1, 15);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points + " at " + std::to_string(c.celsius));
    SetTemperature(c.celsius);
    Recalibrate();
    boxes.shown.clear();
    bool opened = false;
    forms.thermoData = [&](TECalTemperature& form) {
      opened = true;
      form.CancelClick();
    };
    const auto formOwner = Form();
    TECalTemperature& form = *formOwner;
    form.edPoints = c.points;
    form.edIFBW = c.ifbw;
    form.Run(&forms);
    EXPECT_EQ(opened, c.opens);
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.shown.empty());
      const TStimulusRange& plan = h.Range().Plan();
      EXPECT_GE(plan.Points, 1);
      EXPECT_LE(plan.Points, kThermoMaxPoints);
      EXPECT_TRUE(std::isfinite(plan.IFBW));
    } else {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, c.box);
    }
    EXPECT_TRUE(form.Records().empty());
  }
}

TEST_F(ThermoData, AnUnwritableFolderShowsItsErrorAndNoCompletion) {
  PlugAt(0, 15);
  // A file where the folder should be: neither it nor the data file can be made.
  const std::filesystem::path folder = DataFile().parent_path();
  std::filesystem::remove_all(folder);
  std::ofstream(folder) << "x";
  Script({{15, 0}, {30, 30}}, [](TECalTemperature& form) {
    if (form.Phase() == 2) form.CancelClick();
  });
  const auto formOwner = Form();
  TECalTemperature& form = *formOwner;
  form.Run(&forms);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find("Cannot write file: "), std::string::npos);
  EXPECT_NE(boxes.shown[0].text.find("BN000001.dat"), std::string::npos);
  EXPECT_NE(form.ProcessText(), "Test complete.");
  std::filesystem::remove(folder);
}

TEST_F(ThermoData, AnUnpluggedModuleClosesTheFormAsNotConnected) {
  PlugAt(0, 15);
  Script({{15, 0}}, [this](TECalTemperature&) { ASSERT_TRUE(emu.command("unplug bench")); modules->RefreshModules(); });
  const auto formOwner = Form();
  TECalTemperature& form = *formOwner;
  form.Run(&forms);
  EXPECT_EQ(form.CloseResult(), ThermoFormClose::Abort);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "VoviZor Module is not connectd");
  EXPECT_FALSE(std::filesystem::exists(DataFile()));
}

TEST_F(ThermoData, ATemperatureThatDoesNotReadDuringARecordEndsTheRunWithoutAFile) {
  PlugAt(0, 15);
  bool armed = false;
  forms.thermoData = [&](TECalTemperature& form) {
    EXPECT_TRUE(DriveUntil([&] {
      // Once the second record measures, every reading of the module answers short.
      if (form.Records().size() == 1 && !form.Busy() && !armed) SetTemperature(16.5);
      if (form.Records().size() == 1 && form.Busy() && !armed)
        armed = emu.command("fault bench short on");
      return form.CloseResult() != ThermoFormClose::Open;
    }));
  };
  const auto formOwner = Form();
  TECalTemperature& form = *formOwner;
  form.Run(&forms);
  ASSERT_TRUE(emu.command("fault bench short off"));
  EXPECT_TRUE(armed);
  EXPECT_EQ(form.CloseResult(), ThermoFormClose::Cancel);
  EXPECT_EQ(form.Records().size(), 1u);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(std::filesystem::exists(DataFile()));
}

TEST_F(ThermoData, ARemoteVoviZorIsRefusedWhileARecordRunsAndTheRunGoesOn) {
  PlugAt(0, 15);
  std::optional<bool> startedDuringRecord;
  ECalError refusal;
  forms.thermoData = [&](TECalTemperature& form) {
    EXPECT_TRUE(DriveUntil([&] {
      if (form.Busy() && !startedDuringRecord) {
        EXPECT_TRUE(ecal->LockHeld());
        startedDuringRecord = ecal->StartVoviZor(2, {0, 1}, false, {.owner = 7, .remote = true});
        refusal = ecal->LastError();
      }
      if (form.Records().size() == 1 && !form.Busy()) SetTemperature(30);
      if (form.Phase() == 2) form.CancelClick();
      return form.CloseResult() != ThermoFormClose::Open;
    }));
  };
  const auto formOwner = Form();
  TECalTemperature& form = *formOwner;
  form.Run(&forms);
  ASSERT_TRUE(startedDuringRecord.has_value());
  EXPECT_FALSE(*startedDuringRecord);
  EXPECT_FALSE(ecal->ProcedureRunning());
  EXPECT_EQ(refusal.number, 200);
  EXPECT_EQ(form.Records().size(), 2u);
  EXPECT_EQ(form.ProcessText(), "Test complete.");
  // The lock ends with the records: a VoviZor starts again afterwards.
  EXPECT_FALSE(ecal->LockHeld());
}

}  // namespace ecal_temperature_test
}  // namespace orbel::test
