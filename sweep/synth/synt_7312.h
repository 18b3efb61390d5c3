#pragma once
// The synthesizer model of hardware family 16 (analyzers up to 9 GHz with an IF near 1 MHz):
// RF and LO words of every point with three references chosen against spurs, output
// dividers without a divide-by-1 entry, a doubler from 7.1 GHz, an LO moved 100 kHz down
// near the IF's multiples, output power by frequency, and the settling delays.
#include "foundation/frequency_table.h"
#include "sweep/synth/synth_channel_model.h"

#include <array>
#include <cstdint>
#include <functional>

namespace orbel {

// Service settings, kept in memory only. Delays in milliseconds.
struct TSynt7312Settings {
  double CommonDelay = 0;
  double REFTuneDelay1 = 0;
  double REFTuneDelay2 = 0;
  double PortSwitchDelay = 3;
  std::int32_t VCO_CAP_error = 0;
  std::int32_t LoLmxPower = 16;  // used while LmxPowerControl is on
  std::int32_t RfLmxPower = 16;
  bool LmxPowerControl = false;
};

// What the programme builder knows of one point when it asks for its settling time.
struct T7312PointWords {
  const TSynthWord* Rf = nullptr;
  const TSynthWord* Lo = nullptr;
  const TSynthWord* PreviousRf = nullptr;  // null at the first point of a programme
  const TSynthWord* PreviousLo = nullptr;
  // After the first point of a range with a CW sweep time: the common delay is left out.
  bool CwAfterFirst = false;
};

class TSynt7312 final : public TChannelSynthModel<TSynt7312> {
public:
  static constexpr std::array<double, 3> kReference = {70e6, 80e6, 70210782.6061545};
  static constexpr std::array<double, 15> kDivider = {2, 3, 4, 6, 8, 12, 16, 24, 32, 36, 48, 64, 96, 128, 192};
  static constexpr double kLowestVco = 3.55e9;
  static constexpr double kLowestDivided = kLowestVco / 192;  // about 18.49 MHz

  // One synthesizer: its VCO tables and the frequency-to-word computation.
  class TSynthChannel : public TModelChannel<TSynt7312> {
  public:
    TSynthChannel(const TSynt7312& owner, bool isLo);
    // a: the point's requested RF frequency; b: the frequency to synthesize (the RF made,
    // for the LO channel).
    TSynthWord ComputeWord(double a, double b) const;

    TFrequencyTable VcoCalTable;
    TFrequencyTable VcoCalTable2;  // the RF channel's second table; unused on the LO
    double SearchAbove = 0, SearchBelow = 0;  // handed to every model; ignored here
  };

  explicit TSynt7312(const TSynthHardware& hardware);

  void SetDefaults();
  void ClampSettings();

  TSynt7312Settings Settings;
  std::uint8_t ForcedVcoCore = 0;  // 0: automatic
  std::function<void()> OnChange;

  // Delays as 5 us ticks, truncated.
  std::int32_t GetCommonDelayTicks() const;
  std::int32_t GetPortSwitchDelayTicks() const;
  std::int32_t GetREFTuneDelay1Ticks() const;
  std::int32_t GetREFTuneDelay2Ticks() const;
  // The point's settling time as the 16-bit tick count of the timing command (saturated).
  std::uint16_t PointSettlingTicks(const T7312PointWords& point) const;

  // The service form's Defaults and Apply: new values take effect at once.
  void ApplyDefaults();
  void ApplySettings(const TSynt7312Settings& settings);

  static double WordFrequency(const TSynthWord& word);
  static double WordVcoFrequency(const TSynthWord& word);
  // Reference entries outside 0..2 count as 0 Hz.
  static double VcoFrequency(std::uint32_t intPart, std::uint32_t frac, std::uint32_t refEntry);
  // The RF channel's core and capacitor code at a VCO frequency from its first (0) or
  // second (1) table, with the forcing and the capacitor correction of the words.
  void VcoCoreAndCapAt(int tableIndex, std::uint8_t& core, std::uint8_t& capCode, double vcoFrequency) const;
  // The reference entry that keeps its harmonics away from both synthesizers;
  // x = requested RF frequency + IF.
  std::uint32_t ChooseReference(double x) const;

  // block 0: the LO table, 1: the RF table, 3: the RF channel's second table; another block
  // raises "Invalid RF/LO Block adress" (200) and changes nothing.
  void AddVcoCalPoint(std::uint16_t block, std::uint8_t core, std::uint8_t capCode, double frequency);
  void ClearVcoCalTable(std::uint16_t block);

  const TSynthHardware& Hardware() const { return hardware_; }
  TSynthChannel RfChannel;
  TSynthChannel LoChannel;

private:
  void CoreAndCap(const TFrequencyTable& table, double vco, std::uint32_t& core, std::uint32_t& capCode) const;
  TFrequencyTable& TableOfBlock(std::uint16_t block);

  TSynthHardware hardware_;
};

}  // namespace orbel
