#pragma once
// The factory tables of the frequency extension heads of the VXT3267 extender: each head on
// an analyzer port carries in its own memory an RF power calibration (the head's source power
// model) and a system calibration (three complex terms per frequency). While that extender is
// in use these answer in place of the analyzer's own tables. Every query answers a neutral
// default while its table is missing.
#include "foundation/numerics/complex.h"
#include "model/plan/sweep_services.h"
#include "sweep/factory/factory_memory.h"
#include "sweep/factory/power_module.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orbel {

class TPowerModule2 {
public:
  // variant: the extender's version (0: attenuator table type 12, else 13); maxFrequency: the
  // model's, the top frequency until a head's header gives one.
  TPowerModule2(int variant, double maxFrequency);

  // The smaller of the requested power and the model's maximum at a frequency (TDevice's).
  std::function<double(double power, double frequency)> LimitSourcePower;

  // ---- loading (after each connection while the extender is in use) ----
  // Reads both heads' tables; a head not present, or whose directory can't be read, has none.
  void LoadHeadTables(TFactoryMemory& memory, const std::array<bool, 2>& present);
  void ReadRfPowerCalibration(TFactoryMemory& memory, int port);
  void ReadSystemCalibration(TFactoryMemory& memory, int port, std::uint32_t address);

  // ---- status ----
  bool RfPowerLoaded(int port) const { return ValidPort(port) && rfLoaded_[port]; }
  bool SystemCalLoaded(int port) const { return ValidPort(port) && sysLoaded_[port]; }
  // False when a present head lacks the table.
  bool AllRfPowerLoaded() const;
  bool AllSystemCalLoaded() const;
  std::string RfPowerDate(int port) const;
  std::string SystemCalDate(int port) const;
  std::int16_t RfPowerTemperature() const { return rfTemperature_; }
  std::int16_t SystemCalTemperature() const { return sysTemperature_; }

  // ---- queries ----
  double GetSourceAmplitudeFactor(int port, double frequency) const;
  Complex GetReceiverFactor(int port, double frequency) const;
  std::array<Complex, 3> GetSystemTerms(int port, double frequency) const;
  // The attenuator step and DAC code for a power (dBm) at a frequency (Hz); (10, 16384)
  // without a table.
  std::pair<std::uint16_t, std::uint16_t> GetSourcePowerSetting(int port, double power, double frequency) const;
  // The head's attenuator code of a step, by the table type of the header read (a type other
  // than 12 and 13 takes the variant's table); DefaultAttenuatorCode always by the variant's.
  std::uint16_t AttenuatorCode(int step) const;
  std::uint16_t DefaultAttenuatorCode(int step) const;
  // The complement of the code clamped to 0..65535.
  static std::uint16_t InvertDac(std::int64_t code);

  int VariantTableType() const { return Variant == 0 ? 12 : 13; }
  static constexpr int DefaultDac() { return 16384; }
  static constexpr int DacLowLimit() { return 8192; }
  static constexpr int MaxDac() { return 63487; }
  static constexpr int FullScaleDac() { return 65535; }

  // Readable state; shared by both heads, from the header read first (a second head whose
  // header differs keeps no RF power table: its rows would not match the shared grid).
  int Variant = 0;
  int TableType = 12;
  int PlanNumber = 0;
  double TopFrequency = 0;  // Hz
  double ReferencePower = 0;  // dB
  int StepCount = 0;  // L
  int DacOffset = 16384;
  std::vector<int> CalibratedSteps;
  std::vector<double> PowerGrid;
  int SystemPlan = 0;
  std::vector<double> SystemGrid;
  std::array<TRfPowerPort, 2> Ports;
  std::array<std::array<std::vector<Complex>, 3>, 2> SystemTerms;  // [port][term]

private:
  static bool ValidPort(int port) { return port == 0 || port == 1; }
  int MaxDacOfTable() const { return TableType == 12 || TableType == 13 ? MaxDac() : FullScaleDac(); }

  std::array<bool, 2> present_{}, rfLoaded_{}, sysLoaded_{};
  bool sharedRead_ = false;  // the shared header values come from a head already read
  std::array<std::string, 2> rfDates_, sysDates_;
  std::int16_t rfTemperature_ = 0, sysTemperature_ = 0;
};

}  // namespace orbel
