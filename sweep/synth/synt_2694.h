#pragma once
// The synthesizer model of families 6, 13, 14 and 17 (up to 20 GHz, some with a frequency
// extender): a 48-bit DDS at 340 MHz multiplied by an integer-N PLL into a 6 to 12 GHz VCO,
// dividers 2, 4, 8 below 6 GHz, a halving path from 12 GHz and an offset-mixed low band
// below 750 MHz; PLL switching times per point and the gain and level tables loaded from the
// instrument's memory.
#include "foundation/frequency_table.h"
#include "sweep/synth/synth_model.h"

#include <array>
#include <cstdint>

namespace orbel {

// Service settings, kept in memory only; delays in milliseconds.
struct TSynt2694Settings {
  double Delay1 = 0.1;            // "Tagc < 10 MHz, ms"
  double Delay2 = 0.05;           // "Tagc < 100 MHz, ms"
  double Delay3 = 0;              // "Tagc > 100 MHz, ms"
  double PortSwitchDelay = 0;     // "Port Switching, ms"
  double SyntSwitchDelay = 0.1;   // "Synt Switching, ms"
  double AGCSwitchDelay = 0.05;   // "AGC Switching, ms"
  bool EnableSDelay = true;       // the programme adds the Tagc delays
  double xIcp = 1.0;              // charge-pump scale, 0.1 .. 3
  double Treserve = 3.0;          // microseconds added to every switching time
  bool EnableHDelay = true;       // the programme adds the switching times
  bool FastPLL = true;
};

class TSynt2694 final : public TSynthModel {
public:
  // Table 0: VCO gain by VCO frequency (the charge-pump code reads it); table 1 is kept for
  // the memory block that fills it.
  struct TSynthChannel {
    explicit TSynthChannel(bool isLo);
    bool IsLo;
    double SearchAbove = 0, SearchBelow = 0;
    std::array<TFrequencyTable, 2> Tables;
  };

  explicit TSynt2694(const TSynthHardware& hardware);

  void SetDefaults();
  void ClampSettings();

  TSynt2694Settings Settings;
  // Receiver direct access is fitted and switched on: every LO word then takes the 1 GHz bit.
  bool RcvDirectAccess = false;
  TSynthChannel RfChannel{false};
  TSynthChannel LoChannel{true};
  TFrequencyTable LevelTable;  // LO level code by frequency

  // Delays as 100-ns ticks, truncated and saturated.
  std::uint32_t Delay1Ticks() const;
  std::uint32_t Delay2Ticks() const;
  std::uint32_t Delay3Ticks() const;
  std::uint32_t PortSwitchDelayTicks() const;
  std::uint32_t SyntSwitchDelayTicks() const;
  std::uint32_t AGCSwitchDelayTicks() const;
  double ReserveTime() const { return Settings.Treserve * 1e-6; }
  // Seconds the PLL needs to settle into the IF bandwidth bw (Hz).
  double PllSettleTime(double bw) const;
  // Seconds to settle at a point after the previous one, or at the first point of a programme.
  double SwitchTime(const TSynthWord& rf, const TSynthWord& lo, const TSynthWord& previousRf,
                    const TSynthWord& previousLo, double bw) const;
  double FirstSwitchTime(double bw) const;

  // Blocks 0 (LO gain table), 1 (RF gain table) and 3 (the RF channel's second table);
  // another block raises "Invalid EEPROM Block adress" (200) and changes nothing.
  void AddTablePoint(std::uint16_t block, double value, double f);
  void ClearTable(std::uint16_t block);
  void AddLevelPoint(double value, double f);
  void ClearLevelTable();

  TSynthWord CalcWords(const TSynthChannel& channel, double fw, double fa) const;
  bool CalcSourceWords(TSynthWord& word, double f) override;
  bool CalcLoWords(TSynthWord& word, double f, double fSource) override;
  double SourceFrequency(const TSynthWord& word) const override { return OutputFrequency(word, false); }
  double LoOutputFrequency(const TSynthWord& word) const { return OutputFrequency(word, true); }
  // The synthesizer's output; with an extender the harmonic is not applied.
  double OutputFrequency(const TSynthWord& word, bool lo) const;
  static double VcoFrequency(const TSynthWord& word);

  // The offset oscillators; an LO use depends on the model type.
  double OffsetFrequencyA(bool lo) const;
  double OffsetFrequencyB(bool lo) const;
  bool IsOffsetSpur(double fOffset, double f) const;
  std::uint32_t ChargePumpCode(const TSynthChannel& channel, std::uint32_t multiplier, double fvco) const;
  std::uint32_t LevelCode(double f) const;

private:
  TSynthChannel& ChannelOfBlock(std::uint16_t block, int& table);

  TSynthHardware hardware_;
};

}  // namespace orbel
