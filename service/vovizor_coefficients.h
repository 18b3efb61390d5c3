#pragma once
// The "VoviZor Thermo Characterization" dialog's logic: linear temperature coefficients of a
// calibration module from its thermal measurement file (service/thermo_measurement_file.h),
// per frequency point for each of the 18 blocks, the magnitude slope in dB and the phase slope
// in degrees per degree Celsius. The table holds them as text exactly as shown (or their
// scatter about the fit, "RMS"); a column title or a cell plots into the "Chart" window
// (vovizor/temperature_chart.h); "Write to ACM" packs the columns into the module's memory at
// its capacity address:
//   the 76-byte header + CRC (vovizor/records/characterization_header.h's thermal header, the
//   serial at offset 46), then per column 2 x points + 4 bytes of codes + CRC: magnitude and
//   phase of blocks 0..13, of 14 and 15 when the type has LOAD2 or OPEN2, of 16 and 17 with OPEN2.
// Nothing is written unless the whole layout fits before the type's first user characterization.
#include <functional>
#include <string>
#include <vector>

#include "controls/titled_string_grid.h"
#include "service/thermo_measurement_file.h"
#include "vovizor/temperature_chart.h"

namespace orbel {

namespace platform {
class SystemClock;
}
class ServiceFormPresenter;
class TECal;

// The dialog's four messages, shown untranslated with the caption "Warning".
inline constexpr const char* kThermoFileReadError = "File read error";
inline constexpr const char* kThermoNoMeaningfulData = "No meaningful data";
inline constexpr const char* kThermoModuleNotConnected = " VoviZor Module is not connected";
inline constexpr const char* kThermoModuleWriteError = "VoviZor Module write error";

// One correction per element: a step beyond +-180 degrees is taken the other way round.
void UnwrapPhaseDegrees(std::vector<double>& phases);

struct ThermoColumnFit {
  std::vector<double> slope, intercept;
};

class TVoviZorCoefficients {
public:
  enum class Target { Coefficients = 0, Rms = 1 };
  static constexpr int kColumns = 1 + 2 * kThermoBlockCount;

  // The front end, the properties and the clock must outlive the dialog.
  TVoviZorCoefficients(TECal& ecal, const TDisplayProperties& display, platform::SystemClock& clock);

  // The launch hook: a dialog made, FormShow, shown modally through the presenter (none: it
  // closes at once), then destroyed with its chart.
  static void Execute(TECal& ecal, const TDisplayProperties& display, platform::SystemClock& clock,
                      ServiceFormPresenter* presenter);

  // The serials of the folder's files, in name order, the first selected.
  void FormShow();
  // Load, select, fit and fill the table; false after its message (the table unchanged).
  bool btCalculateClick();
  // A data cell's colour by its value (grid's OnGetCellColor).
  void sgTableGetCellColor(int row, int col, TGridDrawState state, TColor& cellColor) const;
  // The current cell's point against temperature with its fit; nothing without records.
  void sgTableDblClick();
  // A press on a data column's title plots the column against frequency.
  void sgTableMouseDown(int x, int y);
  // Recalculates the coefficients and writes them into the module; false after a message.
  bool btWriteTCoeffACMClick();

  // ---- the controls
  const std::vector<std::string>& SerialList() const { return serials_; }
  const std::string& SerialText() const { return serial_; }
  void SetSerialText(std::string serial) { serial_ = std::move(serial); }
  const std::string& TBeginText() const { return tBegin_; }
  const std::string& TEndText() const { return tEnd_; }
  void SetTBeginText(std::string t) { tBegin_ = std::move(t); }
  void SetTEndText(std::string t) { tEnd_ = std::move(t); }
  Target GetTarget() const { return target_; }
  void SetTarget(Target t) { target_ = t; }
  bool Smoothing() const { return smoothing_; }
  void SetSmoothing(bool on) { smoothing_ = on; }
  bool WaitShown() const { return waitShown_; }
  // The "Typical Coefficients" page's lists (its controls have no actions).
  const std::vector<std::string>& AvailableList() const { return serials_; }
  const std::vector<std::string>& SelectedList() const { return selected_; }
  TEmiStringGrid& sgTable() { return table_; }
  const TEmiStringGrid& sgTable() const { return table_; }
  TTemperatureChart& Chart() { return chart_; }

  // Set by the form: pnWait shown or hidden, then pending window messages run once.
  std::function<void(bool shown)> OnWaitChanged;

  // ---- the steps, for the form and the tests
  // The file of the serial text; false for a damaged or missing file or a serial that names
  // another folder (the loaded records unchanged).
  bool LoadMeasurementFile();
  // The records inside [T1 - 0.1, T2 + 0.3] in file order.
  void SelectRecords();
  std::size_t SelectedCount() const { return selectedRecords_.size(); }
  // The fit of block k's magnitudes (dB) or phases (degrees, unwrapped) against temperature.
  ThermoColumnFit FitColumn(int block, bool phase) const;
  const ThermoMeasurement& Measurement() const { return measurement_; }
  void FreeRecords();

private:
  // Point p of block k over the selected records: temperatures and dB or unwrapped phases.
  void PointSeries(int block, bool phase, int point, std::vector<double>& x, std::vector<double>& y) const;
  // Whether every block's fit has at least two distinct temperatures.
  bool FitIsMeaningful() const;
  // "No meaningful data", nothing selected; false.
  bool Refuse();
  double Rms(int block, bool phase, int point, double slope) const;
  std::vector<double> ColumnValues(int col) const;
  bool WriteColumn(std::uint32_t& address, int col);
  bool WriteAll();
  bool IsPhaseColumn(int col) const { return col > kThermoBlockCount; }

  TECal& ecal_;
  platform::SystemClock& clock_;
  TTemperatureChart chart_;
  TEmiStringGrid table_;
  ThermoMeasurement measurement_;
  std::vector<const ThermoRecord*> selectedRecords_;
  std::vector<std::string> serials_, selected_;
  std::string serial_;
  std::string tBegin_ = "15", tEnd_ = "30";
  Target target_ = Target::Coefficients;
  bool smoothing_ = true;
  bool waitShown_ = false;
};

}  // namespace orbel
