#pragma once
// The temperature-stepped measurement of a module's standards ("Auto Cal Thermo Data
// Acquiring"): on a channel with a full two-port calibration, with the module warming from
// 15 °C, every standard of the selected module is measured once at the start and again each
// time the module has warmed by 1 °C, up to the first record at 30 °C or above; then the
// module's temperature data file ("<serial>.dat" in the VoviZor temperature folder,
// thermo_data_file.h) is written atomically. A 100 ms main-loop timer drives the form while
// its presenter shows it modally; a record is one task of its own runner (each standard a
// settled switch and a sweep), which the ticks start and whose completion goes on. The logic;
// the presenter shows it (modules/module_forms.h).
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/numerics/complex.h"
#include "platform/event_loop.h"
#include "platform/system_clock.h"
#include "vovizor/procedures/module_steps.h"
#include "vovizor/procedures/procedure_task.h"
#include "vovizor/thermo_data_file.h"

namespace orbel {

struct AnalyzerContext;
class ECalFormPresenter;
class TChannel;
class TECalFrontEnd;
class TECalModuleCollection;

// One measured list of a record: the corrected S-parameter per point and the module
// temperature read just before its sweep.
struct ThermoEntry {
  bool measured = false;
  std::vector<Complex> values;
  double temperature = 0;
};
using ThermoStepRecord = std::array<ThermoEntry, kThermoBlockCount>;

// How the form closed.
enum class ThermoFormClose { Open, Cancel, Abort };

class TECalTemperature {
public:
  static constexpr double kStartTemperature = 15.0;
  static constexpr double kEndTemperature = 30.0;
  static constexpr double kTemperatureStep = 1.0;
  static constexpr std::chrono::milliseconds kTick{100};
  static constexpr const char* kCaption = "Auto Cal Thermo Data Acquiring";

  // The front end and its collection, the session's context (channels, engine, measurement
  // record) and the computer's clock (the run's times and rates).
  TECalTemperature(TECalFrontEnd& ecal, TECalModuleCollection& modules, const AnalyzerContext* context,
                   platform::SystemClock& clock);
  ~TECalTemperature();
  TECalTemperature(const TECalTemperature&) = delete;
  TECalTemperature& operator=(const TECalTemperature&) = delete;

  // The checks (error boxes with their texts; the frequency-range difference only warns), then
  // the form shown modally with the timer on; a close by Abort shows that the module is gone.
  void Run(ECalFormPresenter* forms);
  // One tick of the timer.
  void Timer1Timer();
  // "Cancel": the form closes, a record being measured ends, nothing is written.
  void CancelClick();

  ThermoFormClose CloseResult() const { return close_; }
  int Phase() const { return phase_; }
  bool Busy() const { return busy_; }
  const std::string& TemperatureText() const { return temperatureText_; }  // lbTemp
  const std::string& ProcessText() const { return processText_; }          // lbProcess
  const std::string& TimerText() const { return timerText_; }              // lbTimer
  const std::string& MaxSpeedText() const { return maxSpeedText_; }        // lbMaxSpeed
  const std::string& MinSpeedText() const { return minSpeedText_; }        // lbMinSpeed
  std::string edIFBW = "300";
  std::string edPoints = "401";
  bool EditsEnabled() const { return editsEnabled_; }
  const std::vector<ThermoStepRecord>& Records() const { return records_; }
  // Runs after every change of what the form shows; OnClose once the form is to close.
  std::function<void()> OnChange;
  std::function<void()> OnClose;

private:
  // One sweep of a record: the module state and the entries it fills (AA, BA, BB, AB; -1 none).
  // A named type, so that the record's coroutine frame holds no type without linkage.
  struct Sweep {
    int state;
    std::array<int, 4> entries;
  };
  static std::vector<Sweep> RecordSweeps(int type);
  // The edit fields onto the active channel; false (with the coefficient dialog's refusal)
  // for more points than a data file may hold.
  bool ApplyEdits();
  TChannel* ActiveChannel() const;
  std::optional<double> Temperature();
  bool ModulePresent() const;
  // Starts one record; its end goes on in EndStep.
  void StartStep(bool last);
  void EndStep(bool ok, bool last);
  ProcedureTask<bool> MeasureStep();
  // One sweep filling the entries given (AA, BA, BB, AB; -1 none).
  ProcedureTask<bool> MeasureParameters(std::array<int, 4> entries);
  bool WriteDataFile();
  void Close(ThermoFormClose how);
  void Changed() const;

  TECalFrontEnd& ecal_;
  TECalModuleCollection& modules_;
  const AnalyzerContext* context_;
  platform::SystemClock& clock_;
  ModuleProcedureSetting setting_;
  platform::TimerId timer_ = 0;
  ThermoFormClose close_ = ThermoFormClose::Open;
  int phase_ = 0;
  bool busy_ = false;
  bool editsEnabled_ = true;
  double startTemperature_ = 0, lastTemperature_ = 0;
  platform::LocalDateTime startTime_, lastTime_;
  double lowestRate_ = 1000000, highestRate_ = 0;
  std::string temperatureText_ = "20.00°C", processText_ = "Waiting for temperature of test start...",
              timerText_ = "00:00:00 ", maxSpeedText_ = "10.1 °C/h", minSpeedText_ = "4.4 °C/h";
  std::vector<ThermoStepRecord> records_;
  ThermoStepRecord record_;
  std::string serial_;
  // Last: a record still running goes before what its steps use.
  ProcedureRunner runner_;
};

}  // namespace orbel
