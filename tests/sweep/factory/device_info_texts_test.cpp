/*
 * Checks the device information texts and the stored calibration date record against an emulated
 * module. The fixture picks a set of factory tables, gives the scanner a three-point range and
 * connects it. The text tests then change device flags and the scanner's load results directly and
 * compare the built lines. The record tests go through the scanner's device memory, sometimes
 * writing raw bytes to produce records that the normal writer would not. The last test checks that
 * a sweep is running again after each transfer, except at shut-down.
 */
#include "sweep/factory/device_info_texts.h"

#include "foundation/abort.h"
#include "foundation/time/calendar.h"
#include "foundation/localisation/temperature_units.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/text/number_text.h"
#include "support/sweep/scanner_fixture.h"
#include "sweep/factory/calibration_date_record.h"
#include "support/sweep/scanner_test_access.h"

#include <cmath>
#include <limits>

namespace orbel::test {
namespace {

class DeviceInfoOnEmulator : public ScannerOnEmulator {
protected:
  // Reuses a scanner the test has already made, so a test can look at the unstarted state first
  // and then connect the same object. The tables are chosen before connecting. Because the
  // function returns a reference it can only EXPECT the connection: a failure is reported with the
  // first logged error and the test goes on.
  TScanner& Started(const std::string& tables = "factory") {
    Command("tables " + tables);
    auto& s = scanner ? *scanner : MakeScanner();
    range.Points.resize(3);
    for (std::size_t i = 0; i < 3; ++i) range.Points[i].IFBW = 1000, range.Points[i].Stimulus = 1e9 + 1e6 * i;
    s.Add(range);
    EXPECT_TRUE(s.Connect()) << (env.errors.empty() ? "" : env.errors[0]);
    return s;
  }
  void TearDown() override {
    // The translator is set through a free function and would outlast the test, so it is cleared
    // here too in case an ASSERT left the test early.
    SetTextTranslator({});
    // The range belongs to this derived class and is destroyed before the base's members, so the
    // scanner has to let go of it first.
    if (scanner) scanner->Remove(range);
    ScannerOnEmulator::TearDown();
  }
  // Splits at each newline and keeps empty pieces: "a\n" gives "a" and "", and an empty text gives
  // one empty line. For the last piece end is npos, and substr cuts the oversized length to what
  // is left.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    for (;;) {
      const std::size_t end = text.find('\n', pos);
      lines.push_back(text.substr(pos, end - pos));
      if (end == std::string::npos) return lines;
      pos = end + 1;
    }
  }
  TFixedSweepRange range;
};

TEST_F(DeviceInfoOnEmulator, FactoryCalibrationInfoLines) {
  auto& s = Started();
  // Built with the same conversion and unit text as the display, so the expected lines hold in
  // whichever temperature unit is set.
  const std::string t25 = FormatGeneral(ToDisplayTemperature(25), 15) + GetTemperatureUnitText();
  const std::string title = device.GetTitle();
  const std::string revision = "Hardware Revision: " + std::to_string(device.GetHardwareRevision());
  const std::string serial = "Serial Number: " + s.GetSerialNumber();
  ASSERT_TRUE(s.HasSerialNumber());
  const std::vector<std::string> periodic = {
      "RF Power Calibration [1]: 2024/03/15, " + t25, "RF Power Calibration [2]: 2024/03/15, " + t25,
      "System Calibration [1]: 2024/03/15, " + t25, "System Calibration [2]: 2024/03/15, " + t25};
  // Takes the first list by value and appends to that copy, which leaves periodic unchanged for
  // the other cases.
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> lines;
  };
  // The cases share one device and scanner and run in order, so flags carry over. The third case
  // expects no initial calibrations only because the second switched them off.
  const Case cases[] = {
      {"receiver gain, IF switching, every initial calibration",
       [&] {
         device.HasVariableRcvGain = device.HasIfSwitchingCal = true;
         device.HasSlopeCal = device.HasAdcLinearization = device.HasLoPowerCal = device.HasRfAlcCal =
             device.HasLmxPowerCal = true;
         // A false result is not worded alike everywhere: for the LO slope it reads "failed", for
         // the LO LMX power below "missed".
         TScannerTestAccess::Checks(s).LOSlopeCalOk = false;
         TScannerTestAccess::Receiver(s).SetLinearityLoaded(true);
         TScannerTestAccess::Checks(s).LOLMXPowerCalOk = false;
       },
       join(join({title, serial, revision, "[Periodic factory calibrations]"}, periodic),
            {"Variable Rcv Gain Calibration: 2024/03/15, " + t25, "IF Switching Calibration: 2024/03/15, " + t25,
             "[Initial factory calibrations]", "RF Slope Calibration: Ok", "LO Slope Calibration: failed",
             "ADC Linearity Calibration: Ok", "LO Power Calibration: Ok", "RF ALC Calibration: Ok",
             "RF LMX Power Calibration: Ok", "LO LMX Power Calibration: missed"})},
      {"no initial capability, extender without blocks",
       [&] {
         device.HasVariableRcvGain = device.HasIfSwitchingCal = false;
         device.HasSlopeCal = device.HasAdcLinearization = device.HasLoPowerCal = device.HasRfAlcCal =
             device.HasLmxPowerCal = false;
         device.FreqExtCapable = true;
         // An extender-capable device with no block on either port gets no extender section at
         // all, not even its heading.
         TScannerTestAccess::Status(s).SetExtenderBlock({false, false});
       },
       join({title, serial, revision, "[Periodic factory calibrations]"}, periodic)},
      {"extender block on port 2, its tables missing",
       [&] {
         device.FreqExtCapable = true;
         TScannerTestAccess::Status(s).SetExtenderBlock({false, true});
       },
       join(join({title, serial, revision, "[Periodic factory calibrations]"}, periodic),
            {"[Extender Periodic factory calibrations]", "Extender RF Power Cal [2]: failed",
             "System Calibration [2]: failed"})},
  };
  for (const auto& c : cases) {
    c.arrange();
    EXPECT_EQ(Lines(FactoryCalInfoText(s, device)), c.lines) << c.what;
  }
  // The latest date of the periodic tables.
  std::string text;
  // Starts below any real date, so the expected value can only come from the call.
  double latest = -1;
  GetPeriodicCalInfo(s, device, text, latest);
  EXPECT_EQ(latest, *DateValueOf({2024, 3, 15}));

  // Labels pass the translator; values and the status words do not.
  SetTextTranslator([](const std::string& s) { return "<" + s + ">"; });
  device.HasSlopeCal = device.HasAdcLinearization = true;
  TScannerTestAccess::Checks(s).RFSlopeCalOk = TScannerTestAccess::Checks(s).LOSlopeCalOk = false;
  TScannerTestAccess::Receiver(s).SetLinearityLoaded(false);
  // text still holds the periodic lines here, so the exact match also shows that this call
  // replaces its output. Only three lines appear because the other initial capabilities are still
  // off from the second case.
  GetInitialCalInfo(s, device, text);
  EXPECT_EQ(text, "<RF Slope Calibration: >failed\n<LO Slope Calibration: >failed\n<ADC Linearity Calibration: >missed");
  text.clear();
  GetPeriodicCalInfo(s, device, text, latest);
  // The port number stays outside the translated label, so one translation serves both ports.
  EXPECT_EQ(Lines(text)[0], "<RF Power Calibration> [1]: 2024/03/15, " + t25);
  SetTextTranslator({});

}

TEST_F(DeviceInfoOnEmulator, TablesThatDidNotLoadSayFailedAndGiveNoDate) {
  // The connection still succeeds with these tables; the damage shows only in the text and the
  // dates.
  auto& s = Started("bad-crc");
  std::string text;
  double latest = -1;
  GetPeriodicCalInfo(s, device, text, latest);
  EXPECT_EQ(Lines(text)[0], "RF Power Calibration [1]: failed");
  EXPECT_EQ(Lines(text)[1], "RF Power Calibration [2]: failed");
  EXPECT_EQ(latest, *DateValueOf({2024, 3, 15}));  // the system tables still give theirs
}

TEST_F(DeviceInfoOnEmulator, HeaderInSimulationAndBeforeTheStart) {
  auto& s = MakeScanner();
  std::string text;
  EXPECT_FALSE(GetDeviceInfoHeader(s, device, text));
  EXPECT_EQ(text, device.GetTitle() + "\nAnalyzer not ready.");
  // The scanner is still not started, so this also shows that simulation takes precedence over
  // "not ready".
  device.DemoMode = true;
  EXPECT_FALSE(GetDeviceInfoHeader(s, device, text));
  EXPECT_EQ(text, device.GetTitle() + "\nSimulation mode.");
  EXPECT_EQ(FactoryCalInfoText(s, device), device.GetTitle() + "\nSimulation mode.");
}

TEST_F(DeviceInfoOnEmulator, CalibrationDateRecordReadsAndWrites) {
  auto& s = MakeScanner();
  double date = -1;
  // Non-zero starting values make it visible that a failed read sets all three outputs to 0.
  int verification = -1, calibration = -1;
  EXPECT_FALSE(ReadCalibrationDateRecord(s, date, verification, calibration));  // not started
  EXPECT_EQ(std::make_tuple(date, verification, calibration), std::make_tuple(0.0, 0, 0));
  EXPECT_FALSE(WriteCalibrationDateRecord(s, 1, 2, *DateValueOf({2025, 1, 1})));
  TScanner& started = Started();
  ASSERT_TRUE(ReadCalibrationDateRecord(started, date, verification, calibration));
  EXPECT_EQ(std::make_tuple(date, verification, calibration), std::make_tuple(*DateValueOf({2024, 3, 15}), 12, 24));

  // Reads the record's bytes past the normal reader, so the written text is checked on its own.
  // The record is 14 bytes: ten characters of date, then two 16-bit intervals.
  auto stored = [&] {
    std::array<std::uint8_t, 14> raw{};
    std::uint32_t a = kCalibrationDateAddress;
    EXPECT_TRUE(started.Memory().ReadDeviceMemory(a, raw));
    return std::string(raw.begin(), raw.begin() + 10);
  };
  struct Case { double date; std::string text; double readBack; };
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // The time of day is dropped, so 0.75 of a day after 2025/06/30 stores that same day. Dates
  // before 2000, from 3000 on, or not finite are stored as zeros; the write still succeeds and
  // keeps its intervals.
  const Case cases[] = {
      {*DateValueOf({2025, 6, 30}) + 0.75, "2025/06/30", *DateValueOf({2025, 6, 30})},
      {*DateValueOf({2000, 1, 1}), "2000/01/01", *DateValueOf({2000, 1, 1})},
      {*DateValueOf({1999, 12, 31}), "0000/00/00", 0},
      {*DateValueOf({3000, 1, 1}), "0000/00/00", 0},
      {0, "0000/00/00", 0}, {nan, "0000/00/00", 0}, {inf, "0000/00/00", 0}, {-inf, "0000/00/00", 0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteCalibrationDateRecord(started, 365, 1095, c.date)) << c.text;
    EXPECT_EQ(stored(), c.text);
    ASSERT_TRUE(ReadCalibrationDateRecord(started, date, verification, calibration));
    EXPECT_EQ(std::make_tuple(date, verification, calibration), std::make_tuple(c.readBack, 365, 1095)) << c.text;
  }
  // An interval must fit 16 unsigned bits, so 65536 and -1 are both refused.
  EXPECT_FALSE(WriteCalibrationDateRecord(started, 65536, 1, 0));
  EXPECT_FALSE(WriteCalibrationDateRecord(started, 1, -1, 0));

  // A written record survives the link's reboot.
  ASSERT_TRUE(WriteCalibrationDateRecord(started, 30, 60, *DateValueOf({2026, 2, 28})));
  started.Disconnect();
  ASSERT_TRUE(started.Connect());
  ASSERT_TRUE(ReadCalibrationDateRecord(started, date, verification, calibration));
  EXPECT_EQ(std::make_tuple(date, verification, calibration), std::make_tuple(*DateValueOf({2026, 2, 28}), 30, 60));

  // A date that does not exist reads as 0 with its intervals.
  const std::string bad = "2026/02/30";
  std::array<std::uint8_t, 14> record{};
  std::copy(bad.begin(), bad.end(), record.begin());
  // Low byte of the first interval; the bytes left at zero make it read as 7 and the second
  // interval as 0.
  record[10] = 7;
  std::uint32_t a = kCalibrationDateAddress;
  ASSERT_TRUE(started.Memory().WriteDeviceMemory(a, record));
  ASSERT_TRUE(ReadCalibrationDateRecord(started, date, verification, calibration));
  EXPECT_EQ(std::make_tuple(date, verification, calibration), std::make_tuple(0.0, 7, 0));

  // One byte changed without its CRC: the record is refused.
  const std::uint8_t one = '9';
  // Offset 3 is the last digit of the year, turning 2026 into 2029. The intervals are untouched,
  // yet they too come back as 0 because the whole record is refused.
  started.Memory().WriteMemoryBlock(kCalibrationDateAddress + 3, std::span<const std::uint8_t>(&one, 1));
  EXPECT_FALSE(ReadCalibrationDateRecord(started, date, verification, calibration));
  EXPECT_EQ(std::make_tuple(date, verification, calibration), std::make_tuple(0.0, 0, 0));
}

TEST_F(DeviceInfoOnEmulator, TheSweepRunsAgainAfterEveryRecordTransfer) {
  auto& s = Started();
  double date = 0;
  int v = 0, c = 0;
  struct Case {
    const char* what;
    std::function<void()> call;
    bool resumed;
  };
  // Order matters: the shut-down case leaves the sweep in Hold, which would fail the check at the
  // start of any case after it.
  const Case cases[] = {
      {"read", [&] { ReadCalibrationDateRecord(s, date, v, c); }, true},
      {"write", [&] { WriteCalibrationDateRecord(s, 1, 2, 0); }, true},
      {"failed read", [&] {
         const std::uint8_t one = 'x';
         s.Memory().WriteMemoryBlock(kCalibrationDateAddress, std::span<const std::uint8_t>(&one, 1));
         EXPECT_FALSE(ReadCalibrationDateRecord(s, date, v, c));
       }, true},
      {"a pumped callback throws", [&] {
         // The posted callback runs while the transfer pumps the loop, so its exception leaves
         // through the read call; the sweep must be resumed on that path as well.
         loop.Post([] { throw EAbort("pumped"); });
         EXPECT_THROW(ReadCalibrationDateRecord(s, date, v, c), EAbort);
       }, true},
      {"shut-down", [&] {
         // The exception type is the same as above; the message alone marks the shut-down, after
         // which the sweep stays in Hold.
         loop.Post([] { throw EAbort(kFinalizedMessage); });
         EXPECT_THROW(WriteCalibrationDateRecord(s, 1, 2, 0), EAbort);
       }, false},
  };
  for (const auto& k : cases) {
    ASSERT_NE(s.SweepState(), TSweepState::Hold) << k.what;
    k.call();
    EXPECT_EQ(s.SweepState() != TSweepState::Hold, k.resumed) << k.what;
  }
}

}  // namespace
}  // namespace orbel::test
