// The module front end on the emulated modules: its [ECal] settings, the selection rule, the
// orientation on two- and four-port modules, the procedure lock and status cell, and the
// switch states by code, name, thru and check.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calkit/kits/cal_kits_dm.h"
#include "foundation/settings/fast_ini.h"
#include "support/expect_abort.h"
#include "support/temp_dir.h"
#include "support/vovizor/front_end_fixture.h"
#include "vovizor/front_end/switch_states.h"

namespace orbel::test {
namespace {

class ECalModules : public FrontEndFixture, public ::testing::Test {
protected:
  // Plugs and refreshes: the collection tells the front end.
  void Plug(const std::string& id, int type, const std::string& more = "") {
    ASSERT_TRUE(emu.plug(id, type, "SN" + std::to_string(100000 + type), more));
    modules->RefreshModules();
  }
  void Unplug(const std::string& id) {
    ASSERT_TRUE(emu.command("unplug " + id));
    modules->RefreshModules();
  }
  std::vector<std::string> Switches(const std::string& id) {
    std::vector<std::string> sent;
    for (const std::string& line : emu.logOf(id))
      if (line.rfind("control 0x40 5 ", 0) == 0) sent.push_back(line);
    return sent;
  }
  std::string CalKitsFile() const { return TCalKitsDM::SettingsFilePath(false); }
};

TEST_F(ECalModules, SettingsLoadThroughTheSettersAndSaveBesideTheKitLibrary) {
  // Missing file: the defaults. Saved defaults leave [ECal] without a key.
  ecal->LoadSettings();
  EXPECT_EQ(changes, 0);
  ecal->SaveSettings();
  EXPECT_FALSE(TFastIni(CalKitsFile()).SectionExists(kECalSection));
  // A round trip, beside a kit saved by the library: each keeps the other's section.
  {
    TCalKitsDM kits;
    kits.SetSelectedKit(5);
    ecal->SetOrientation(0, 3);
    ecal->SetOrientation(1, -1);
    ecal->SetAutoOrientation(false);
    ecal->SetForceUnknThru(true);
    ecal->SetCharacterization(2);
    ecal->SetRemotePort(1);
    ecal->SetRemoteCycleTime(5.0);
    ecal->SaveSettings();
    kits.SaveAll();
  }
  TECalFrontEnd loaded(*modules, &context);
  loaded.LoadSettings();
  ecal.reset();  // the collection's event is the loaded one's from here
  modules->OnModulesChanged = [&] { loaded.OnModulesChanged(); };
  EXPECT_EQ(loaded.GetOrientation(0), 3);
  EXPECT_EQ(loaded.GetOrientation(1), -1);
  EXPECT_FALSE(loaded.AutoOrientation());
  EXPECT_TRUE(loaded.ThermoCompensation());
  EXPECT_TRUE(loaded.ForceUnknThru());
  EXPECT_EQ(loaded.CharacterizationNum(), 2);
  EXPECT_EQ(loaded.RemotePort(), 1);
  EXPECT_DOUBLE_EQ(loaded.GetRemoteCycleTime(), 5.0);
  EXPECT_EQ(TCalKitsDM().SelectedKitIndex, 5);
  // Values out of range or not of their kind: clamped or their defaults.
  TFastIni store(TCalKitsDM::SettingsFilePath(true));
  for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
           {"CharacterizationNum", "9"}, {"RemotePort", "-4"}, {"RemoteCycleTime", "1e9"},
           {"Orientation[0]", "x"}, {"Orientation[1]", "-7"}, {"AutoOrientation", "maybe"}})
    store.WriteString(kECalSection, key, value);
  store.Save();
  TECalFrontEnd clamped(*modules, &context);
  clamped.LoadSettings();
  EXPECT_EQ(clamped.CharacterizationNum(), 3);
  EXPECT_EQ(clamped.RemotePort(), 0);
  EXPECT_DOUBLE_EQ(clamped.Settings().RemoteCycleTime, 100.0);
  EXPECT_EQ(clamped.GetOrientation(0), 0);
  EXPECT_EQ(clamped.GetOrientation(1), -1);
  EXPECT_TRUE(clamped.AutoOrientation());
  modules->OnModulesChanged = nullptr;
}

TEST_F(ECalModules, ACalibrationModuleWinsTheLowestSlotAmongEqualsAndItStaysWhilePresent) {
  struct Step {
    const char* action;  // "+id type" plugs, "-id" pulls
    int selected;
    bool present;
  };
  const Step steps[] = {
      {"+icm 16", 0, true},   // only an in-line module: taken
      {"+cal 1", 1, true},    // a calibration module replaces it
      {"+four 5", 1, true},   // the selected one stays while present
      {"-cal", 2, true},      // the next calibration module
      {"-four", 0, true},     // only the in-line module remains
      {"-icm", -1, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.action);
    const std::string action = step.action;
    const auto space = action.find(' ');
    if (action[0] == '+') Plug(action.substr(1, space - 1), std::stoi(action.substr(space + 1)));
    else Unplug(action.substr(1));
    EXPECT_EQ(ecal->SelectedModule(), step.selected);
    EXPECT_EQ(ecal->IsModulePresent(), step.present);
  }
  EXPECT_EQ(ecal->GetModuleType(), -1);
  EXPECT_EQ(ecal->GetModuleDescription(), "");
}

TEST_F(ECalModules, TheOrientationFollowsTheModulesPorts) {
  Plug("four", 4);
  ecal->SetOrientation(0, 3);
  ecal->SetOrientation(1, 2);
  for (const int expected : {-1, 0, 1, 2, 3, -1}) {
    ecal->CycleOrientation(0);
    EXPECT_EQ(ecal->GetOrientation(0), expected);
  }
  // A two-port module replacing the four-port one: ports C and D go to none.
  Unplug("four");
  Plug("two", 0);
  EXPECT_EQ(ecal->GetOrientation(1), -1);
  ecal->SetOrientation(0, 0);
  for (const int expected : {1, -1, 0}) {
    ecal->CycleOrientation(0);
    EXPECT_EQ(ecal->GetOrientation(0), expected);
  }
  ecal->SetOrientation(1, 9);
  EXPECT_EQ(ecal->GetOrientation(1), 1) << "clamped to the module's ports";
  EXPECT_EQ(ecal->GetPortOrientationText(1), "B");
  Unplug("two");
  Plug("icm", 16);
  EXPECT_EQ(ecal->GetPortOrientationText(0), "RF In");
  EXPECT_EQ(ecal->GetPortOrientationText(1), "RF Out");
  ecal->SetOrientation(0, -1);
  EXPECT_EQ(ecal->GetPortOrientationText(0), "None");
}

TEST_F(ECalModules, AModuleChangeUnderAProcedureCancelsItAndTheWarningHidesAfterTenSeconds) {
  Plug("a", 0);
  ecal->BeginProcedureLock("VoviZor", "");
  EXPECT_EQ(window.locks, 1);
  EXPECT_FALSE(ecal->ProcedureCancelled());
  Plug("b", 1);  // another module: the selection stays, nothing cancels
  EXPECT_FALSE(ecal->ProcedureCancelled());
  Unplug("a");
  EXPECT_TRUE(ecal->ProcedureCancelled());
  ecal->EndProcedureLock();
  EXPECT_EQ(window.locks, 0);
  ecal->BeginProcedureLock("VoviZor", "");
  EXPECT_FALSE(ecal->ProcedureCancelled()) << "a new lock clears the flag";
  ecal->CancelProcedure();
  EXPECT_TRUE(ecal->ProcedureCancelled());
  ecal->EndProcedureLock();

  ecal->SetLastError(232, "VoviZor Execution Error");
  EXPECT_EQ(ecal->LastError().number, 232);
  EXPECT_TRUE(window.cellShown);
  EXPECT_TRUE(window.warning);
  EXPECT_EQ(window.cellText, "VoviZor Execution Error");
  loop.advanceClock(std::chrono::milliseconds(9999));
  loop.processEvents(platform::Duration::zero());
  EXPECT_TRUE(window.cellShown);
  loop.advanceClock(std::chrono::milliseconds(1));
  loop.processEvents(platform::Duration::zero());
  EXPECT_FALSE(window.cellShown);
  // A status stops the timer: it stays.
  ecal->SetLastError(236, "VoviZor Module Reading Error");
  ecal->StatusCell().ShowStatus("VoviZor...");
  loop.advanceClock(std::chrono::seconds(20));
  loop.processEvents(platform::Duration::zero());
  EXPECT_TRUE(window.cellShown);
  EXPECT_FALSE(window.warning);
}

TEST_F(ECalModules, ProceduresFailWithTheirReasonUntilTheirOperationsExist) {
  // No engine in the context: the analyzer is not ready, whatever the module.
  Plug("p", 1);
  EXPECT_FALSE(ecal->RunAutoOrientation());
  EXPECT_EQ(ecal->LastError().number, 240);
  EXPECT_EQ(ecal->GetBackupFileName(), "SN100001");
  ecal->AssignModelAndSerial();
  EXPECT_EQ(forms.editorsShown.size(), 1u);
}

// Switch states: the remembered state, the name at a port with the other port's kept, the
// mended port and refusal errors, the settle wait.
TEST_F(ECalModules, StatesByNameKeepTheOtherPortsStandardWhereTheTypeHasTheCombination) {
  struct Case {
    int type, from, port;
    const char* name;
    int state;
  };
  const Case cases[] = {
      {0, 0, 0, "load", 4},    {0, 0, 1, "LOAD", 5},    {18, 20, 0, "LOAD", 21}, {1, 7, 0, "OPEN2", 8},
      {0, 4, 0, "SHORT", 0},   {0, 1, 1, "shor", 0},    {1, 0, 0, "Load2", 7},   {18, 1, 0, "LOAD2", 24},
      {5, 2, 3, "LOAD", 2},    {3, 0, 1, "OPEN2", 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " from " << c.from << " " << c.name);
    Plug("by-name", c.type);
    ASSERT_EQ(modules->SetSwitchState(ecal->SelectedModule(), c.from), 1);
    ecal->SetStateByName(c.port, c.name);
    EXPECT_EQ(ecal->GetManualState(), c.state);
    Unplug("by-name");
  }
  Plug("t", 0);
  EXPECT_EQ(ecal->GetStateName(0), "UNKN") << "nothing remembered after the reset";
  ExpectAbort([&] { ecal->SetStateByName(0, "THRU"); }, 220, "Parameter error");
  ExpectAbort([&] { ecal->SetStateByName(0, "SHORT2"); }, 220, "Parameter error");
  ecal->SetThruState(1, 0);
  EXPECT_EQ(ecal->GetStateName(0), "THRU");
  EXPECT_EQ(ecal->GetStateName(1), "THRU");
  EXPECT_EQ(SwitchStateName(0, 15), "UNKN");
  EXPECT_EQ(SwitchStateName(3, 15), "THRU");
  ecal->SetCheckState();
  EXPECT_EQ(ecal->GetStateName(1), "CHK");
}

TEST_F(ECalModules, PortsTheModuleLacksRefusedStatesAndFailedWritesAreErrors) {
  Plug("two", 0);
  ExpectAbort([&] { ecal->SetStateByName(2, "OPEN"); }, 221, "Invalid port index");
  ExpectAbort([&] { (void)ecal->GetStateName(-1); }, 221, "Invalid port index");
  ExpectAbort([&] { ecal->SetThruState(0, 2); }, 221, "Invalid port index");
  ExpectAbort([&] { ecal->SetThruState(1, 1); }, 221, "Invalid port index");
  ASSERT_TRUE(emu.command("fault two refuse 1"));
  ExpectAbort([&] { ecal->SetCheckState(); }, 200, "Execution Error");
  EXPECT_EQ(ecal->GetStateName(0), "UNKN");
  EXPECT_FALSE(ecal->SetSwitchState(7)) << "type 0 has no second load";
  EXPECT_EQ(ecal->LastError().number, 200);
  Unplug("two");
  Plug("four", 8);
  ecal->SetThruState(3, 1);
  EXPECT_EQ(ecal->GetManualState(), 14);
  ExpectAbort([&] { ecal->SetThruState(0, 4); }, 221, "Invalid port index");
  Unplug("four");
  ExpectAbort([&] { ecal->SetCheckState(); }, 241, "VoviZor Module not ready");
  EXPECT_FALSE(ecal->SetSwitchState(0));
  EXPECT_EQ(ecal->LastError().number, 241);
}

TEST_F(ECalModules, EveryKeyPressSendsASettledSwitchWaitsTheTypesTime) {
  Plug("keys", 1);
  EXPECT_TRUE(ecal->SetSwitchState(1));
  EXPECT_TRUE(ecal->SetSwitchState(1));
  EXPECT_EQ(Switches("keys").size(), 2u);
  ecal->SetStateByName(0, "OPEN");  // the state already set: nothing sent
  EXPECT_EQ(Switches("keys").size(), 2u);
  const double before = ElapsedSeconds();
  EXPECT_TRUE(ecal->SetSwitchStateSettled(0));
  EXPECT_DOUBLE_EQ(ElapsedSeconds() - before, 2.0);
  EXPECT_TRUE(ecal->SetSwitchStateSettled(0));
  EXPECT_DOUBLE_EQ(ElapsedSeconds() - before, 2.0) << "no wait for a state already set";
  std::optional<double> degrees = ecal->ReadTemperature();
  ASSERT_TRUE(degrees);
  EXPECT_DOUBLE_EQ(*degrees, 25.0);
}

}  // namespace
}  // namespace orbel::test
