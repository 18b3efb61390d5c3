// A scan range saved into a state section and loaded into another range: the same corrected
// output, what each save type reads back, and how bad sections and files leave the range.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "model/scan_range.h"
#include "support/temp_dir.h"

namespace orbel {
namespace scan_range_state_test {

const std::string kSection = "Channel1";
enum SaveType { kStat = 0, kCst = 1, kDst = 2, kCdst = 3 };

void WriteFixture(const std::string& name) {
  // A lossy line with some mismatch, given from 0.5 to 3.5 GHz: it covers the sweep.
  std::string text = "# GHz S RI R 50\n";
  for (int k = 0; k <= 6; ++k) {
    const double f = 0.5 + 0.5 * k;
    const double ph = -0.9 * f;
    char line[256];
    std::snprintf(line, sizeof line, "%.3f %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f\n", f, 0.05 + 0.01 * k, 0.02,
                  0.9 * std::cos(ph), 0.9 * std::sin(ph), 0.9 * std::cos(ph), 0.9 * std::sin(ph), -0.03, 0.01 * k);
    text += line;
  }
  test::writeFile(GetDataFolder(DataFolder::Fixture, true) + name + ".s2p", text);
}

void RequestAll(TScanRange& r, int kinds) {
  const int req[2][2] = {{kinds, kinds}, {kinds, kinds}};
  r.Raw().SetMeasurementRequests(req);
}

// A segment sweep with a full two-port calibration, receiver and power corrections, port
// extension with loss, de-embedding of a fixture file and a port impedance conversion.
void SetUpFullRange(TScanRange& r) {
  r.Plan().BeginUpdate();
  r.Plan().SetSweepType(kSweepSegm);
  r.Plan().SetSegmentPoints(0, 11);
  r.Plan().SetSegmentStart(0, 1e9);
  r.Plan().SetSegmentStop(0, 2e9);
  r.Plan().InsertSegment(0);
  r.Plan().SetSegmentPoints(1, 6);
  r.Plan().SetSegmentStart(1, 2.5e9);
  r.Plan().SetSegmentStop(1, 3e9);
  r.Plan().EndUpdate();
  RequestAll(r, 1 | 4);
  std::mt19937 g(7);
  std::uniform_real_distribution<double> u(-1, 1);
  const int ports[2] = {0, 1};
  for (auto [a, b] : {std::pair{0, 0}, {1, 1}, {1, 0}, {0, 1}}) {
    auto t = std::make_unique<TCorrRange>(5, ports, r.Plan());
    for (TCorrPoint& p : t->Points) {
      p.Tracking = {0.9 + 0.05 * u(g), 0.05 * u(g)};
      p.Directivity = {0.03 * u(g), 0.03 * u(g)};
      p.Match = {0.1 * u(g), 0.1 * u(g)};
    }
    t->CalTypeEx = "SOLT";
    r.Corrections().SetCorrection(a, b, std::move(t));
  }
  auto rcv = std::make_unique<TRcvCorrRange>(r.Plan());
  for (TRcvCorrPoint& p : rcv->Points) p.Factor = 1.1 + 0.01 * u(g);
  r.Corrections().SetTestRcvCorrection(1, std::move(rcv));
  r.Corrections().SetPowerCorrRange(0, std::make_unique<TPowerCorrRange>(std::vector<double>{0.5e9, 4e9}, std::vector<double>{0.5, 1.5}));
  r.SetPortExtensionsEnabled(true);
  r.SetPortExtension(0, 1.2e-10);
  r.SetPortExtension(1, -4e-11);
  r.SetExtLoss1Enabled(true);
  r.SetExtLoss1(0.7);
  r.SetExtFreq1(2e9);
  WriteFixture("line");
  r.SetSimulatorEnabled(true);
  r.SetDmbEnabled(true);
  r.LoadDmbFile(1, "line");
  r.SetZConvEnabled(true);
  r.SetZConvValueRe(0, 75);
  r.SetZConvValueIm(0, 5);
  r.SetRenormalizationTheory(1);
}

void FeedSame(TScanRange& r) {
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < r.Plan().Count(); ++i) {
      TRawPointData rec;
      rec.ref[0] = rec.ref[1] = Complex{0.8 + 0.01 * i, 0.1 * s - 0.05};
      rec.test[0] = Complex{0.3 - 0.01 * i, 0.2 * s};
      rec.test[1] = Complex{0.5, -0.1 - 0.02 * i};
      r.PointArrived(s, i, rec);
    }
}

// Every section of the range's save, line by line.
std::vector<std::string> SavedText(const TScanRange& r, int saveType) {
  TFastIni store;
  r.Save(store, kSection, saveType);
  std::vector<std::string> all, lines;
  std::vector<std::string> sections{kSection, kSection + "\\SData", kSection + "\\RcvData"};
  for (const char* kind : {"", "Reference", "FOM"})
    for (const char* d : {"11", "12", "21", "22"}) sections.push_back(kSection + "\\Correction\\" + kind + d);
  for (const char* kind : {"T", "R", "P"})
    for (const char* d : {"1", "2"}) sections.push_back(kSection + "\\Correction\\" + kind + d);
  for (const std::string& s : sections)
    for (const std::string& sub : {s, s + "\\Data"}) {
      if (sub.ends_with("Data\\Data")) continue;
      store.ReadSectionValues(sub, lines);
      all.push_back("[" + sub + "]");
      all.insert(all.end(), lines.begin(), lines.end());
    }
  return all;
}

TEST(ScanRangeState, RoundTripGivesTheSameCorrectedOutput) {
  TScanRange a;
  SetUpFullRange(a);
  ASSERT_TRUE(a.IsDmbActive() && a.IsZConvActive());
  FeedSame(a);
  TFastIni store;
  a.Save(store, kSection, kCdst);

  TScanRange b;
  RequestAll(b, 1 | 4);
  int notices = 0;
  b.Plan().OnStimulusChange = [&](TStimulusRange&, std::uint32_t) { ++notices; };
  b.Load(store, kSection, kCdst);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(b.Plan().SweepType, kSweepSegm);
  ASSERT_EQ(b.Plan().Count(), a.Plan().Count());
  EXPECT_TRUE(b.Switches().CorrectionEnabled && b.Switches().PortExtensionsEnabled && b.Corrections().IsPowerCorrActive(0));
  EXPECT_TRUE(b.IsDmbActive() && b.IsZConvActive());
  EXPECT_EQ(b.Fixture().DmbFile[1], "line");
  EXPECT_EQ(b.Corrections().GetCorrRange(1, 0)->CalTypeEx, "SOLT");
  // The data of the file are on the points, and the channel goes to hold.
  EXPECT_NEAR(b.ScanPoint(5)->Data[1][0].re, a.ScanPoint(5)->Data[1][0].re, 1e-9);
  EXPECT_EQ(b.Raw().TriggerMode, 2) << "a store without file name keeps the trigger mode";

  // Saving the loaded range writes the same text: nothing that the file holds was lost.
  const auto textA = SavedText(a, kCdst), textB = SavedText(b, kCdst);
  ASSERT_EQ(textA.size(), textB.size());
  for (size_t k = 0; k < textA.size(); ++k) EXPECT_EQ(textB[k], textA[k]) << k;

  // The same raw data give the same corrected output, within what the file stores (table
  // terms with 10 significant digits). Not saved, by design: the measurement requests (the
  // channel's traces set them), the automatic port extension settings, the fixed-point mode,
  // the averaging count, the IMD rejection and store-blocking switches and the listeners.
  FeedSame(b);
  for (int i = 0; i < a.Plan().Count(); ++i)
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) {
        const Complex x = a.ScanPoint(i)->Data[r][c], y = b.ScanPoint(i)->Data[r][c];
        EXPECT_NEAR(x.re, y.re, 1e-8 * (1 + Abs(x))) << i << r << c;
        EXPECT_NEAR(x.im, y.im, 1e-8 * (1 + Abs(x))) << i << r << c;
      }
  EXPECT_NEAR(a.Raw().RawPoint(0)->ProgrammedPower[0], CurrentModelLimits().defaultPower + 0.5 + 0.5 / 3.5, 1e-12);
  for (int i = 0; i < a.Plan().Count(); ++i)
    EXPECT_NEAR(a.Raw().RawPoint(i)->ProgrammedPower[0], b.Raw().RawPoint(i)->ProgrammedPower[0], 1e-9) << i;
}

TEST(ScanRangeState, SaveTypesReadWhatTheyInclude) {
  TScanRange a;
  SetUpFullRange(a);
  FeedSame(a);
  TFastIni store;
  a.Save(store, kSection, kCdst);

  // "STAT" leaves the tables and correction switches as they are, though the file has them.
  TScanRange b;
  const int ports[2] = {0, 0};
  auto own = std::make_unique<TCorrRange>(3, ports, b.Plan());
  const TCorrRange* mine = own.get();
  b.Corrections().SetCorrection(0, 0, std::move(own));
  b.SetCorrectionEnabled(false);
  b.Load(store, kSection, kStat);
  EXPECT_EQ(b.Corrections().GetCorrRange(0, 0), mine);
  EXPECT_EQ(b.Corrections().GetCorrRange(1, 0), nullptr);
  EXPECT_FALSE(b.Switches().CorrectionEnabled || b.Switches().PortExtensionsEnabled);
  EXPECT_EQ(b.Plan().SweepType, kSweepSegm);
  EXPECT_EQ(b.ScanPoint(3)->Data[0][0], Complex{});  // no data read

  // "CST" installs exactly the tables of the file: a section without "CalPorts[0]" counts as
  // missing and removes what the slot held.
  TFastIni cst;
  a.Save(cst, kSection, kCst);
  cst.EraseKey(kSection + "\\Correction\\21", "CalPorts[0]");
  b.Load(cst, kSection, kCst);
  EXPECT_NE(b.Corrections().GetCorrRange(0, 0), mine);
  EXPECT_NE(b.Corrections().GetCorrRange(0, 1), nullptr);
  EXPECT_EQ(b.Corrections().GetCorrRange(1, 0), nullptr);
}

TEST(ScanRangeState, PointDataSectionsAndOlderForms) {
  test::TempDir dir;
  const auto path = dir / "Recall.sta";
  const auto autoPath = dir / "Autorecall.sta";
  for (const auto& p : {path, autoPath}) {
    std::string text = "[" + kSection + "]\r\nPoints=3\r\nZConvValue[0]=75\r\n[" + kSection + "\\SData]\r\n";
    // First line: four zeros, then four numbers: the off-diagonals are exchanged.
    text += "0 0 0 0 1 2 3 4\r\n1 1 2 2 3 3 4 4\r\n5 5 6 6 7 7 8 8\r\n";
    text += "[" + kSection + "\\RcvData]\r\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\r\n1 2 3\r\n";
    test::writeFile(p, text);
  }
  TScanRange r;
  TFastIni store(path);
  r.Load(store, kSection, kDst);
  ASSERT_EQ(r.Plan().Count(), 3);
  EXPECT_EQ(r.Fixture().ZConvValue[0], (Complex{75, 0}));
  EXPECT_EQ(r.ScanPoint(1)->Data[0][1], (Complex{3, 3}));  // was [1][0]
  EXPECT_EQ(r.ScanPoint(1)->Data[1][0], (Complex{2, 2}));
  EXPECT_EQ(r.ScanPoint(0)->TestWave[1][1], (Complex{13, 14}));
  EXPECT_EQ(r.ScanPoint(0)->RefWave[1][1], (Complex{15, 16}));
  EXPECT_EQ(r.ScanPoint(1)->RefWave[0][0], (Complex{1, 0})) << "a short line ends the reading";
  EXPECT_EQ(r.Raw().TriggerMode, 0);
  TScanRange recalled;
  TFastIni autoStore(autoPath);
  recalled.Load(autoStore, kSection, kDst);
  EXPECT_EQ(recalled.Raw().TriggerMode, 2);
  // "STAT" reads no data.
  TScanRange stat;
  stat.Load(store, kSection, kStat);
  EXPECT_EQ(stat.ScanPoint(1)->Data[0][1], Complex{});
}

// Values out of range or not numbers load clamped or as their defaults; a value that a
// setter refuses makes the whole load fail, and the range stays as it was.
TEST(ScanRangeState, BadSectionsLoadSafelyOrNotAtAll) {
  struct Case {
    const char* line;
    bool (*check)(const TScanRange&);
  } cases[] = {
      {"ZConvValueRe[0]=-1", [](const TScanRange& r) { return r.Fixture().ZConvValue[0].re == 0.001; }},
      {"ZConvValueRe[1]=fifty", [](const TScanRange& r) { return r.Fixture().ZConvValue[1].re == 50; }},
      {"DifConvZ[0]=1e99", [](const TScanRange& r) { return r.Fixture().DifConvZ[0] == 1e7; }},
      {"RenormalizationTheory=7", [](const TScanRange& r) { return r.Fixture().RenormalizationTheory == 1; }},
      {"DmbFile[0]=../../../../../etc/passwd", [](const TScanRange& r) { return !r.Fixture().DmbEnabledPort[0] && r.Fixture().DmbFile[0].empty(); }},
      {"DmbEnabledPort[1]=1", [](const TScanRange& r) { return !r.Fixture().DmbEnabledPort[1]; }},
      // A network file that is gone leaves that network off; the rest of the state loads.
      {"EmbFile[1]=no_such_network", [](const TScanRange& r) { return !r.Fixture().EmbEnabledPort[1] && r.Fixture().EmbFile[1].empty(); }},
      {"DMCType[1]=2", [](const TScanRange& r) { return r.Fixture().DMCType[1] == 0; }},
      {"Points=1e3", [](const TScanRange& r) { return r.Plan().Points == 201; }},
      {"Extension[1]=x", [](const TScanRange& r) { return r.Switches().Extension[1] == 0; }},
  };
  for (const Case& c : cases) {
    TFastIni store;
    store.Parse(std::vector<std::string>{"[" + kSection + "]", c.line});
    TScanRange r;
    r.Load(store, kSection, kCst);
    EXPECT_TRUE(c.check(r)) << c.line;
  }

  TScanRange r;
  SetUpFullRange(r);
  const auto before = SavedText(r, kCdst);
  TFastIni bad;
  r.Save(bad, kSection, kCst);
  bad.WriteString(kSection, "ExtSelectPort", "5");
  bad.WriteString(kSection, "Points", "3");
  try {
    r.Load(bad, kSection, kCst);
    ADD_FAILURE() << "no error";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.HelpContext(), 221);
  }
  EXPECT_EQ(SavedText(r, kCdst), before);
}

// A table whose data section holds no point it can read loads as an empty table; its save
// keeps the data section, so every later load finds the table too.
TEST(ScanRangeState, AnEmptyCorrectionTableLoadsTheSameAfterEachSave) {
  const std::string c = kSection + "\\Correction\\";
  const struct {
    const char* table;
    std::vector<std::string> keys;
    const TSRange* (*find)(const TScanRange&);
  } cases[] = {
      {"11", {"Type=5", "CalPorts[0]=0", "CalPorts[1]=0"}, [](const TScanRange& r) -> const TSRange* { return r.Corrections().GetCorrRange(0, 0); }},
      {"Reference21", {"Type=9", "CalPorts[0]=1"}, [](const TScanRange& r) -> const TSRange* { return r.Corrections().GetReferenceCorrRange(1, 0); }},
      {"FOM12", {"CalPorts[0]=0"}, [](const TScanRange& r) -> const TSRange* { return r.Corrections().GetFomCorrRange(0, 1); }},
      {"T2", {"FrequencyFlag=1"}, [](const TScanRange& r) -> const TSRange* { return r.Corrections().GetTestRcvCorrRange(1); }},
      {"P1", {"FrequencyFlag=1"}, [](const TScanRange& r) -> const TSRange* { return r.Corrections().GetPowerCorrRange(0); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.table);
    std::vector<std::string> text{"[" + kSection + "]", "CorrectionEnabled=1", "[" + c + k.table + "]"};
    text.insert(text.end(), k.keys.begin(), k.keys.end());
    text.insert(text.end(), {"[" + c + k.table + "\\Data]", "damaged"});
    TFastIni store;
    store.Parse(text);
    TScanRange first;
    first.Load(store, kSection, kCst);
    ASSERT_NE(k.find(first), nullptr);
    EXPECT_EQ(k.find(first)->Count(), 0);
    TFastIni saved;
    first.Save(saved, kSection, kCst);
    TScanRange second;
    second.Load(saved, kSection, kCst);
    ASSERT_NE(k.find(second), nullptr) << "the saved empty table loads again";
    EXPECT_EQ(SavedText(second, kCst), SavedText(first, kCst));
  }
}

// A load builds the file's point list only when it replaces this range's: at the same stimuli
// (without point data) the points stay, measured values and all. Either way PutBack returns
// the range to where it was.
TEST(ScanRangeState, ALoadKeepsOrReplacesThePointsByTheirStimuliAndPutsThemBack) {
  struct Case {
    const char* what;
    int saveType;
    int points;  // of the range saved into the file (the range loaded into has 17)
    bool keepsPoints;
  };
  const Case cases[] = {{"same stimuli", kStat, 17, true},
                        {"same stimuli, calibration", kCst, 17, true},
                        {"other stimuli", kStat, 9, false},
                        {"same stimuli, point data", kDst, 17, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TScanRange r;
    SetUpFullRange(r);
    FeedSame(r);
    const auto before = SavedText(r, kCdst);
    const TScanPoint* first = r.ScanPoint(0);
    const Complex measured = first->Data[0][0];
    ASSERT_NE(measured, Complex{});

    TScanRange saved;
    SetUpFullRange(saved);
    if (c.points != 17) saved.Plan().SetSegmentPoints(0, c.points - 6);
    saved.Plan().SetIFBW(1000);
    TFastIni store;
    saved.Save(store, kSection, c.saveType);

    auto displaced = r.LoadKeeping(store, kSection, c.saveType);
    EXPECT_EQ(r.Plan().Count(), c.points);
    EXPECT_EQ(r.Plan().IFBW, 1000);
    EXPECT_EQ(r.ScanPoint(0) == first, c.keepsPoints);
    EXPECT_EQ(r.ScanPoint(0)->Data[0][0] == measured, c.keepsPoints);
    EXPECT_EQ(r.Raw().RawPoint(16 % c.points)->Stimulus, saved.Raw().RawPoint(16 % c.points)->Stimulus);
    r.PutBack(*displaced, c.saveType);
    EXPECT_EQ(SavedText(r, kCdst), before);
    EXPECT_EQ(r.ScanPoint(0)->Data[0][0], measured);
  }
}

TEST(ScanRangeState, UnreadableStateFileLeavesTheRangeAsItWas) {
  test::TempDir dir;
  // The signature of the encrypted form followed by bytes that decode to nothing.
  const auto damaged = test::writeFile(dir / "damaged.sta", std::string("\x53\x54\x35\x01", 4) + std::string(40, '\x7f'));
  const auto other = test::writeFile(dir / "other.sta", "[Setup]\r\nBeep=1\r\n");
  TScanRange r;
  SetUpFullRange(r);
  const auto before = SavedText(r, kCdst);
  for (const auto& path : {damaged, other}) {
    TFastIni store(path);
    EXPECT_THROW(r.Load(store, kSection, kCdst), EAbort) << path;
    EXPECT_EQ(SavedText(r, kCdst), before) << path;
  }
  // A range at its defaults still saves its (empty) section, so its state loads.
  TScanRange plain;
  TFastIni store;
  plain.Save(store, kSection, kStat);
  EXPECT_TRUE(store.SectionExists(kSection));
  r.Load(store, kSection, kCst);
  EXPECT_EQ(r.Plan().SweepType, kSweepLin);
  EXPECT_EQ(r.Corrections().GetCorrRange(0, 0), nullptr);
}

}  // namespace scan_range_state_test
}  // namespace orbel
