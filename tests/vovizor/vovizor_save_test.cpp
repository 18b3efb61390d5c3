// The periodic VoviZor save on the calibrating bench: the 2-port VoviZor of the crossed module
// repeated each minute of the fake computer clock, without and then with the thermal
// compensation, each state saved as a VoviZor state file with both temperatures; a Cancel
// during the first VoviZor saves nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "instrument/state_keys.h"
#include "support/instrument/analyzer_session.h"
#include "support/platform/fake_system_clock.h"
#include "support/sweep/measuring_channel.h"
#include "support/vovizor/calibrating_bench.h"
#include "vovizor/drift/cal_ver_stat.h"
#include "vovizor/drift/vovizor_save.h"
#include "vovizor/drift/vovizor_state_files.h"

namespace orbel::test {
namespace vovizor_save_test {

class RepeatAndSave : public CalibratingBench {
protected:
  void SetUp() override {
    CalibratingBench::SetUp();
    PlugCrossed();
    ecal->SetAutoOrientation(true);
    clock.now = {2024, 3, 1, 10, 0, 0};
  }

  // The state folder's VoviZor files, in name order; ThermComp's with `thermComp`.
  std::vector<std::string> Saved(bool thermComp) const {
    std::filesystem::path folder = GetDataFolder(DataFolder::State, true);
    if (thermComp) folder /= kThermCompFolder;
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
      if (MatchesVoviZorStatePattern(e.path().filename().string())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  AnalyzerSession session;
  FakeSystemClock clock;
};

// The clock moves 10 s whenever no VoviZor runs.
void StepClock(platform::LocalDateTime& t) {
  t.second += 10;
  if (t.second >= 60) t.second -= 60, ++t.minute;
  if (t.minute >= 60) t.minute -= 60, ++t.hour;
}

TEST_F(RepeatAndSave, RunsEachMinuteSaveBothStatesWithTheirTemperatures) {
  TVoviZorSave form(*ecal, session.analyzer, &context, clock);
  form.edPeriod = " 1 min";
  std::vector<std::string> savedTexts;
  // Between a run's two VoviZors no module procedure runs, yet the run holds the lock: a
  // remote VoviZor is refused there (tried as the second one's compensation is switched on).
  std::optional<bool> remoteStarted;
  ECalError refusal;
  ecal->OnChange = [&] {
    if (remoteStarted || form.SavedFiles().size() != 1 || ecal->ProcedureRunning()) return;
    EXPECT_TRUE(ecal->LockHeld());
    remoteStarted = ecal->StartVoviZor(2, {0, 1}, false, {.owner = 7, .remote = true});
    refusal = ecal->LastError();
  };
  form.OnChange = [&] {
    if (savedTexts.empty() || savedTexts.back() != form.SavedText()) savedTexts.push_back(form.SavedText());
  };
  forms.voviZorSave = [&](TVoviZorSave& f) {
    EXPECT_TRUE(DriveUntil([&] {
      if (f.SavedText() == "3") f.CancelClick();
      if (f.Closed()) return true;
      if (!ecal->ProcedureRunning()) StepClock(clock.now);
      return false;
    }));
  };
  form.Run(&forms);
  ASSERT_TRUE(remoteStarted.has_value());
  EXPECT_FALSE(*remoteStarted);
  EXPECT_EQ(refusal.number, 200);
  EXPECT_FALSE(ecal->LockHeld());
  EXPECT_EQ(ecal->LastError().number, 0) << ecal->LastError().message;
  EXPECT_EQ(savedTexts, (std::vector<std::string>{"0", "1", "2", "3"}));
  const std::vector<std::string> names = {"VoviZor_20240301_100000.sta", "VoviZor_20240301_100100.sta",
                                          "VoviZor_20240301_100200.sta"};
  EXPECT_EQ(Saved(false), names);
  EXPECT_EQ(Saved(true), names);
  ASSERT_EQ(form.SavedFiles().size(), 6u);
  for (const std::string& path : form.SavedFiles()) {
    SCOPED_TRACE(path);
    const TFastIni state(path);
    EXPECT_TRUE(state.ValueExists(kStateSection, kVnaTemperatureKey));
    EXPECT_TRUE(state.ValueExists(kStateSection, kAcmTemperatureKey));
    EXPECT_EQ(ReadStateTemperatures(path).acm, 25);
  }
  // The second of each run with the thermal compensation on, which stays on.
  EXPECT_TRUE(ecal->ThermoCompensation());
}

TEST_F(RepeatAndSave, ACancelDuringTheFirstVoviZorSavesNothing) {
  TVoviZorSave form(*ecal, session.analyzer, &context, clock);
  forms.voviZorSave = [&](TVoviZorSave& f) {
    EXPECT_TRUE(DriveUntil([&] {
      if (ecal->ProcedureRunning()) f.CancelClick();
      return f.Closed();
    }));
  };
  form.Run(&forms);
  EXPECT_TRUE(RunProcedure() == false);
  EXPECT_EQ(form.SavedText(), "0");
  EXPECT_TRUE(Saved(false).empty());
  EXPECT_TRUE(Saved(true).empty());
  EXPECT_FALSE(ecal->ThermoCompensation());
}

// The series of a periodic save as the drift statistics read it: the states are the bench
// channel's, as a session on the bench's engine holds it, each with the VoviZor's terms and the
// module's temperature scripted between the runs.
class SeriesStatistics : public RepeatAndSave {
protected:
  SeriesStatistics() {
    setup.parts = &h.parts;
    setup.host = &h.swept.services->RangeHost();
    setup.engine = h.module.get();
    bench = std::make_unique<AnalyzerSession>(setup);
    // The session's channel 1 is the one the VoviZors calibrate and the states save.
    h.Channel().SetEnabled(false);
    SetUpMeasuringChannel(bench->Channel(0), static_cast<int>(f.size()), 1e4);
    context.channels = &bench->analyzer;
  }
  ~SeriesStatistics() override { context.channels = h.swept.views.get(); }

  AnalyzerSession::Setup setup;
  std::unique_ptr<AnalyzerSession> bench;
};

TEST_F(SeriesStatistics, TheSavedSeriesGivesTheTableOfItsTimesTemperaturesAndDrift) {
  TVoviZorSave form(*ecal, bench->analyzer, &context, clock);
  form.edPeriod = "1";
  const double acm[] = {25, 26, 27.5};
  forms.voviZorSave = [&](TVoviZorSave& f) {
    EXPECT_TRUE(DriveUntil([&] {
      const std::size_t runs = f.SavedFiles().size() / 2;
      if (runs == 3) f.CancelClick();
      if (f.Closed()) return true;
      if (!ecal->ProcedureRunning()) {
        StepClock(clock.now);
        EXPECT_TRUE(emu.command("temperature bench " + std::to_string(acm[runs])));
      }
      return false;
    }));
  };
  form.Run(&forms);
  ASSERT_EQ(form.SavedFiles().size(), 6u) << ecal->LastError().message;

  // The uncompensated series of the State folder, its first file the reference.
  QueuedDialogs dialogs;
  const FileChooser files(&dialogs);
  TCalVerStat statistics(bench->analyzer, files);
  dialogs.QueueFile(form.SavedFiles()[0]);
  statistics.btFirstCalFileSelectClick();
  dialogs.QueueFile(form.SavedFiles()[4]);
  statistics.btLastCalFileSelectClick();
  dialogs.QueueFile(form.SavedFiles()[0]);
  statistics.btRefCalFileSelectClick();
  ASSERT_TRUE(statistics.btCalculateClick());
  EXPECT_EQ(statistics.OutFileName(), "Comp_20240301_100000__100200.txt");
  EXPECT_EQ(statistics.FilesProcessedText(), "3");

  std::ifstream in(std::filesystem::path(form.SavedFiles()[0]).parent_path() / statistics.OutFileName());
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
      fields.push_back(line.substr(at, tab - at));
    fields.push_back(line.substr(at));
    lines.push_back(fields);
  }
  ASSERT_EQ(lines.size(), 9u);
  // Against the reference, then against the file before: the times, no change of the
  // analyzer's temperature, the module's as scripted, and repeated VoviZors of the same
  // noiseless bench agreeing in every band.
  const char* times[] = {"10:00:00", "10:01:00", "10:02:00"};
  const char* fromReference[] = {"0", "1", "2.5"};
  const char* fromBefore[] = {"0", "1", "1.5"};
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const int k = row % 3;
    const std::vector<std::string>& line = lines[static_cast<std::size_t>(row < 3 ? 2 + row : 3 + row)];
    ASSERT_EQ(line.size(), 11u);
    EXPECT_EQ(line[0], times[k]);
    EXPECT_EQ(line[1], "0");
    EXPECT_EQ(line[2], (row < 3 ? fromReference : fromBefore)[k]);
    for (std::size_t band = 3; band < line.size(); ++band) {
      ASSERT_NE(line[band], "INF");
      EXPECT_LT(std::stod(line[band]), 1e-3) << line[band];
    }
  }
}

}  // namespace vovizor_save_test
}  // namespace orbel::test
