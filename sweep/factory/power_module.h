#pragma once
// The factory tables kept in the instrument's memory and the answers the program takes from
// them: source power settings, system terms, receiver factors, receiver gain and IF
// switching corrections, voltmeter values, the extender LO drive. Every query answers a
// neutral default while its table is missing.
#include "foundation/numerics/complex.h"
#include "foundation/numerics/fitting.h"
#include "sweep/factory/factory_memory.h"
#include "sweep/factory/factory_table_layout.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orbel {

// What the loader needs to know of the configured analyzer.
struct TFactoryContext {
  int HardwareFamily = 21;
  bool VariableRcvGain = true;
  bool VoltmeterPresent = false;    // the start-up detected the module with the values
  std::uint32_t MemorySize = 0;     // bytes of the instrument's non-volatile memory
};

using TTableRow = std::vector<double>;

// The DAC curve of one calibrated step at one grid point (DAC types 5 and up): the relative
// gains of its four points (low limit, offset, A, B) and the parabola through them.
struct TDacCurveFit {
  std::array<double, 4> Gain{};
  ParabolaFit Fit;
};

struct TRfPowerPort {
  std::array<std::uint16_t, 4> DacPoints{};  // A0, B0, A1, B1 relative to the DAC offset
  std::vector<TTableRow> StepPower;          // [L], dBm
  std::vector<TTableRow> DacPowerA;          // [M], dB over the step power
  std::vector<TTableRow> DacPowerB;          // [M]
  std::vector<TTableRow> LowLimitPower;      // [M]
  TTableRow AmplitudeRow;                    // dB
  // [M][grid], fitted once at load from the rows above: a look-up then only solves its fit.
  std::vector<std::vector<TDacCurveFit>> DacFits;
};

struct TSourcePowerTables;

// IF switching terms [gain flag 0..1][range 0..2][item 0..3], as the memory block lays them out:
// range = IF switch position - 1, item = 2 x port + (0 test, 1 reference receiver). The receiver gain terms: B is the test
// receiver's gain-range factor, A the reference receiver's (TEngineSweepServices).
using TIfSwitchTerms = std::array<std::array<std::array<Complex, 4>, 3>, 2>;

class TPowerModule {
public:
  // The DAC type and offset start as the configured model type's.
  explicit TPowerModule(int modelType);

  // The smaller of the requested power and the model's maximum at a frequency (TDevice's).
  std::function<double(double power, double frequency)> LimitSourcePower;

  // ---- loading (once per connection) ----
  // Reads every table but the LO power table. A readable RF header whose top frequency lies
  // below its plan's last band raises "Invalid Factory Cal Data"; the tables then stay missing.
  void LoadFactoryTables(TFactoryMemory& memory, const TFactoryContext& context);
  void ReadRfPowerCalibration(TFactoryMemory& memory, std::uint32_t address, std::uint32_t memorySize);
  void ReadSystemCalibration(TFactoryMemory& memory, std::uint32_t address, std::uint32_t memorySize);
  void ReadRcvGainCalibration(TFactoryMemory& memory, std::uint32_t address, std::uint32_t memorySize);
  bool ReadLoPowerTable(TFactoryMemory& memory, int hardwareFamily);
  void ApplyFreqAdjust(TFactoryMemory& memory);

  // ---- queries ----
  std::array<Complex, 3> GetSystemTerms(int port, double frequency) const;
  Complex GetReceiverFactor(int port, double frequency) const;
  double GetSourceAmplitudeFactor(int port, double frequency) const;
  Complex GetRcvGainTermA(int port, double frequency) const;
  Complex GetRcvGainTermB(int port, double frequency) const;
  double GetVmScaleA(int port) const { return Vm(port); }
  double GetVmScaleB(int port) const { return Vm(port + 2); }
  double GetVmOffsetA(int port) const { return Vm(port + 4); }
  double GetVmOffsetB(int port) const { return Vm(port + 6); }
  bool RfPowerLoaded(int port) const { return ValidPort(port) && rfLoaded_[port]; }
  bool SystemCalLoaded(int port) const { return ValidPort(port) && sysLoaded_[port]; }
  bool AllRfPowerLoaded() const { return rfLoaded_[0] && rfLoaded_[1]; }
  bool AllSystemCalLoaded() const { return sysLoaded_[0] && sysLoaded_[1]; }
  bool AllAmplitudeRowsLoaded() const { return ampLoaded_[0] && ampLoaded_[1]; }
  std::string RfPowerDate(int port) const;
  std::string SystemCalDate(int port) const;
  std::int16_t RfPowerTemperature(int port) const;
  std::int16_t SystemCalTemperature(int port) const;
  // The receiver gain table's and the IF switching table's, from their headers.
  std::string RcvGainDate() const;
  std::int16_t RcvGainTemperature() const;
  std::string IfSwitchDate() const;
  std::int16_t IfSwitchTemperature() const;

  // ---- source power (attenuator step, DAC code) ----
  std::pair<std::uint16_t, std::uint16_t> GetSourcePowerSetting(int port, double power, double frequency) const;
  int DacForStep(int port, int i0, int i1, double t, int step, double difference) const;
  std::uint16_t AttenuatorWord(int step) const;
  // The complement of the code clamped to 0..full scale.
  std::int32_t DacWord(std::int32_t code) const;
  static bool IsUpperAttenuatorRange(int step) { return step >= 30; }
  std::int32_t GetLoDriveDac(double loPower, double frequency) const;

  int DacTypeOfModel() const;
  int DacFullScale() const;
  int DefaultDac() const;
  int DacLowLimit() const;
  int MaxDac() const;

  // Readable state.
  int DacType = 0;
  int DacOffset = 0;
  int PlanNumber = 0;
  double TopFrequency = 0;     // Hz
  double ReferencePower = 0;   // dB
  int StepCount = 0;           // L
  std::vector<int> CalibratedSteps;
  std::vector<double> PowerGrid;
  std::array<TRfPowerPort, 2> RfPorts;
  std::array<std::uint8_t, factory_table_layout::kRfHeaderSize> RfHeader{};

  int SystemVersion = 0;
  std::vector<double> SystemGrid;
  std::array<std::array<std::vector<Complex>, 4>, 2> SystemTerms;  // [port][term]
  std::array<std::uint8_t, factory_table_layout::kSystemHeaderSize> SystemHeader{};
  std::uint32_t NextTableAddress = 0;

  std::array<std::uint8_t, factory_table_layout::kRcvGainHeaderSize> RcvGainHeader{};
  std::array<std::vector<Complex>, 2> RcvGainA, RcvGainB;
  bool RcvGainLoaded = false;

  std::array<std::uint8_t, 28> IfSwitchRecord{};
  TIfSwitchTerms IfSwitchTerms;
  bool IfSwitchLoaded = false;

  std::array<double, 8> VmValues{1, 1, 1, 1, 0, 0, 0, 0};
  bool VmLoaded = false;

  int LoPowerKind = 0;
  std::vector<double> LoGrid;
  std::array<TTableRow, 7> LoRows;

private:
  static bool ValidPort(int port) { return port == 0 || port == 1; }
  double Vm(int index) const;
  void ClearIfSwitchTerms();
  TSourcePowerTables SourcePowerTables(int port) const;

  int modelType_;
  // The model's DAC type and full scale, asked for at every power look-up.
  int modelDacType_;
  int fullScale_;
  std::array<bool, 2> rfLoaded_{}, ampLoaded_{}, sysLoaded_{};
  bool rfHeaderRead_ = false;
};

}  // namespace orbel
