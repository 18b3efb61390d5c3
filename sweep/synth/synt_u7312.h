#pragma once
// The synthesizer model of the PXI module (hardware families 21 and 22): RF and LO words of
// every point, the frequency a word produces, the VCO tables and the settling delays.
#include "foundation/frequency_table.h"
#include "sweep/synth/synth_channel_model.h"

#include <cstdint>
#include <functional>

namespace orbel {

// Service settings, kept in memory only. Delays in milliseconds.
struct TSyntU7312Settings {
  double CommonDelay = 0.002;
  double Delay1 = 0.02;
  double REFTuneDelay1 = 0.004;
  double REFTuneDelay2 = 0.006;
  double PortSwitchDelay = 0.2;
  double VCOSwitchDelay = 0.01;
  double BranchSwitchDelay = 0.01;
  double Mult2Delay = 0;
  double DivSwitchDelay = 0.01;
  std::int32_t VCO_CAP_error = 0;
  std::uint8_t Code_IF = 0;   // 0: automatic, n: IF code n - 1
  std::uint8_t Code_REF = 0;  // 0: automatic, n: reference entry n - 1
};

// What the programme builder knows of one point when it asks for its settling time.
struct TU7312PointWords {
  const TSynthWord* Rf = nullptr;
  const TSynthWord* Lo = nullptr;
  const TSynthWord* PreviousRf = nullptr;  // null at the first point of a programme
  const TSynthWord* PreviousLo = nullptr;
  double SourceFrequency = 0;
  double ReceiveFrequency = 0;
  // After the first point of a range with a CW sweep time: the first three delays are left out.
  bool CwAfterFirst = false;
};

class TSyntU7312 final : public TChannelSynthModel<TSyntU7312> {
public:
  // One synthesizer: its VCO table and the frequency-to-word computation.
  class TSynthChannel : public TModelChannel<TSyntU7312> {
  public:
    TSynthChannel(const TSyntU7312& owner, bool isLo);
    // a: the point's requested RF frequency; b: the frequency to synthesize (the RF made,
    // for the LO channel).
    TSynthWord ComputeWord(double a, double b) const;

    TFrequencyTable VcoCalTable;
    // Tolerances the point-list builder hands every model; this model ignores them.
    double SearchAbove = 0, SearchBelow = 0;
  };

  // ifFrequency: the model row's IF (6.04 MHz on the PXI rows).
  explicit TSyntU7312(double ifFrequency);

  void SetDefaults();
  void ClampSettings();

  TSyntU7312Settings Settings;
  std::uint8_t ForcedVcoCore = 0;  // 0: automatic
  bool FixedReference = false;     // set while words of a frequency-offset range are computed
  std::function<void()> OnChange;

  // The filter switches of the service form; a change fires OnChange.
  bool RfFilterOff() const { return rfFilterOff_; }
  bool LoFilterOff() const { return loFilterOff_; }
  void SetRfFilterOff(bool off);
  void SetLoFilterOff(bool off);

  // Delays as 100 ns ticks, truncated.
  std::int32_t GetCommonDelayTicks() const;
  std::int32_t GetDelay1Ticks() const;
  std::int32_t GetMult2DelayTicks() const;
  std::int32_t GetPortSwitchDelayTicks() const;
  std::int32_t GetVCOSwitchDelayTicks() const;
  std::int32_t GetDivSwitchDelayTicks() const;
  std::int32_t GetBranchSwitchDelayTicks() const;
  std::int32_t GetREFTuneDelay1Ticks() const;
  std::int32_t GetREFTuneDelay2Ticks() const;
  // The largest delay that applies to a point (without the port switching delay, which
  // travels apart, and without the point's own delay).
  std::int32_t PointSettlingTicks(const TU7312PointWords& point) const;

  static double WordFrequency(const TSynthWord& word);
  static double FieldsFrequency(std::uint32_t intPart, std::uint32_t frac, std::uint32_t band,
                                std::uint32_t dividerEntry, std::uint32_t refEntry);
  static double VcoFrequency(std::uint32_t intPart, std::uint32_t frac, std::uint32_t refEntry);

  // block 0: the LO channel, 1: the RF channel; another block raises "Invalid RF/LO Block
  // adress" (200) and changes nothing.
  void AddVcoCalPoint(std::uint16_t block, std::uint8_t core, std::uint8_t capCode, double frequency);
  void ClearVcoCalTable(std::uint16_t block);

  void SetSearchWindow(double above, double below) override {
    RfChannel.SearchAbove = above;
    RfChannel.SearchBelow = below;
  }
  void SetOffsetMode(bool on) override { FixedReference = on; }

  double IfFrequency() const { return ifFrequency_; }
  TSynthChannel RfChannel;
  TSynthChannel LoChannel;

private:
  double ifFrequency_;
  bool rfFilterOff_ = false;
  bool loFilterOff_ = false;
};

}  // namespace orbel
