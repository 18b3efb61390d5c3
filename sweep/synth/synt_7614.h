#pragma once
// The synthesizer model of hardware family 23 (analyzers up to 44 GHz): two LMX-type
// synthesizers with a 7.5..15 GHz VCO; a down mixer below 600 MHz, RF doubling from 15 GHz
// and quadrupling from 30 GHz, the LO at the IF above the RF or as its second, third or
// sixth sub-harmonic; a spur-driven choice between two references; output power, LO level
// and RF ALC codes from per-frequency tables.
#include "foundation/frequency_table.h"
#include "sweep/synth/synth_channel_model.h"

#include <array>
#include <cstdint>
#include <functional>

namespace orbel {

// Service settings, memory only. Delays in ms, frequencies in Hz.
struct TSynt7614Settings {
  double CommonDelay = 0.001;
  double SwitchDelay = 0;
  double PortSwitchDelay = 7;
  double RfAlcOffsetDelay = 0.1;  // 0 below hardware revision 2
  double LmxPreRDelay = 0;
  double LmxVcoSelDelay = 0;
  double DmxFreqSelDelay = 0.15;
  double RefSelDelay = 0;
  double LOx3SelDelay = 0.5;
  double DmxSelDelay = 0;
  double RfLpfLoDelay = 0.05;
  double RfLmxPowerDelay = 0;
  double RfLpfHiDelay = 0.05;
  double LOx2SelDelay = 0.05;
  double LoPowStepDelay = 0.05;
  double RfLmxDivDelay = 0;
  double StepAttenuatorDelay = 0;  // 0.1 below hardware revision 2
  double RcvLowBandDelay = 0.1;

  double RfAlcSlopeFrequency = 18e9;
  double RfAlcOffsetFrequency = 3e9;
  double AltIfValue = 112.25e6;    // IF2
  double FirstIfValue = 109.75e6;  // IF1: the model's IF
  double RF_f1DmxValue = 1287.5e6;
  double RF_f2DmxValue = 1300e6;
  double LO_f1DmxValue = 1312.5e6;
  double LO_f2DmxValue = 1325e6;
  double RcvLOx3Frequency = 27e9;
  double RcvLowBandFrequency = 9e9;

  bool RfAltRef = true;
  bool LoAltRef = true;
  bool ForceRef = false;
  bool Tarm = false;
  bool LoCh1Off = false;
  bool RfPowerDown = false;
  bool LoPowerDown = false;
  std::int32_t VCO_CAP_error = 0;  // -100..100
  std::int32_t VCO_DAC_error = 0;  // -500..500
  bool LmxCpgEnable = false;
  std::int32_t LmxCpgValue = 7;    // 0..7
  std::int32_t Code_IF = 0;        // 0 automatic, 1 IF1, 2 IF2
  std::int32_t RfDmxSel = 0;       // 0 automatic, 1 f1, 2 f2
  std::int32_t LoDmxSel = 0;
};

class TSynt7614 final : public TChannelSynthModel<TSynt7614> {
public:
  static constexpr std::array<double, 15> kDivider = {1, 2, 4, 6, 8, 12, 16, 24, 32, 48, 64, 72, 96, 128, 192};
  static constexpr double kFracModulus = 4294967295.0;

  class TSynthChannel : public TModelChannel<TSynt7614> {
  public:
    TSynthChannel(const TSynt7614& owner, bool isLo, int modelType);
    TSynthWord ComputeWord(double a, double b) const;
    // Core, capacitor code and VCO DAC code at a VCO frequency.
    void VcoPreset(double p, std::uint32_t& core, std::uint32_t& capCode, std::uint32_t& dacCode) const;
    std::uint32_t PowerCode(double a) const;
    bool ReferenceSpur(double a) const;

    double UpperTolerance = 0.001, LowerTolerance = 0.001;  // not read by this model
    TFrequencyTableEx VcoCalTable;
    TFrequencyTable PowerTable;  // RfPowerTable on the RF channel, LoPowerTable on the LO
  };

  explicit TSynt7614(const TSynthHardware& hardware);

  void SetDefaults();
  void ClampSettings();
  TSynt7614Settings Settings;
  std::function<void()> OnChange;

  // The service form's Defaults and Apply.
  void ApplyDefaults();
  void ApplySettings(const TSynt7614Settings& settings);

  std::int32_t GetDither() const { return dither_; }
  void SetDither(std::int32_t value);

  // 100 ns ticks, truncated.
  static std::int32_t DelayTicks(double ms);

  double WordFrequency(const TSynthWord& word) const;
  static double VcoFrequency(std::uint32_t intPart, std::uint32_t frac, bool refBit, bool kIsEight);
  // The ones' complement of the LO level DAC value at a.
  std::uint16_t LoDacCode(double a) const;
  // Whether the LO uses IF2 at a in automatic mode.
  static bool IsAltIfWindow(double a);
  // 1 when the down mixer takes its upper frequency at a.
  bool DmxUpperChoice(bool lo, double a) const;
  static bool IsClearOfDmxList(double a);

  // The power and correction tables.
  TFrequencyTable& RfPowerTable() { return RfChannel.PowerTable; }
  TFrequencyTable& LoPowerTable() { return LoChannel.PowerTable; }
  TFrequencyTable LoDacTable;
  TFrequencyTableEx RfAlcTable;
  void ClearRfPowerTable() { RfChannel.PowerTable.clear(); }
  void AddRfPowerPoint(double code, double frequency) { RfChannel.PowerTable.push_back({frequency, code}); }
  void ClearLoPowerTable() { LoChannel.PowerTable.clear(); }
  void AddLoPowerPoint(double code, double frequency) { LoChannel.PowerTable.push_back({frequency, code}); }
  void ClearLoDacTable() { LoDacTable.clear(); }
  void AddLoDacPoint(double value, double frequency) { LoDacTable.push_back({frequency, value}); }
  void ClearRfAlcTable() { RfAlcTable.clear(); }
  void AddRfAlcPoint(double codeB, double codeA, double frequency) { RfAlcTable.push_back({frequency, codeA, codeB}); }
  std::uint8_t GetRfAlcCodeA(double f) const;
  std::uint8_t GetRfAlcCodeB(double f) const;

  // block 0: the LO channel, 1: the RF channel; another block raises "Invalid RF/LO Block
  // adress" (200) and changes nothing.
  void ClearVcoCalTable(std::uint16_t block);
  void AddVcoCalPoint(std::uint16_t block, std::uint8_t core, std::uint8_t capCode, std::uint16_t dacCode,
                      double frequency);
  void ResetVcoCalTables();

  const TSynthHardware& Hardware() const { return hardware_; }
  TSynthChannel RfChannel;
  TSynthChannel LoChannel;

private:
  TSynthHardware hardware_;
  std::int32_t dither_ = 1;
};

}  // namespace orbel
