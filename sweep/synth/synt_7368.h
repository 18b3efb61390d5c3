#pragma once
// The synthesizer model of hardware families 3 and 4 (analyzers up to 3 or 4.8 GHz):
// fractional-N words found by a search over the reference divider, with two candidates per
// divider, mixing with one of two offset oscillators below the down-mixer band; and the
// chip registers a service engineer sends by hand.
#include "link/link_records.h"
#include "sweep/synth/synth_model.h"

#include <array>
#include <cstdint>
#include <functional>

namespace orbel {

// The "General" page; frequencies in Hz, delays in ms. Defaults by model type.
struct TSynt7368Settings {
  std::int32_t RDivMin = 12;
  std::int32_t RDivMax = 14;
  double Delay1 = 1;     // "Tau < 100 kHz, ms"
  double Delay2 = 1;     // "Tau < 10 MHz, ms"
  double Delay3 = 0.07;  // "Tau > 10 MHz, ms"
  double PortSwitchDelay = 10;
  double DownMixerBand = 1200e6;
  double FilterSplit1 = 2000e6;
  double FilterSplit2 = 3450e6;
};

// The chip registers that the register pages edit, in page order.
enum class T7368Register { R1, R2, R4, R5, R6 };

class TSynt7368 final : public TSynthModel {
public:
  static constexpr double kReference = 320e6;
  static constexpr double kFractionScale = 33554432.0;  // 2^25
  static constexpr double kOffsetFrequency2 = 2600e6;

  // One synthesizer's search state and tolerances.
  struct TSynt7368Channel {
    bool IsLo = false;
    std::int32_t R = 0;      // the divider of the last search
    bool Alternate = false;  // which candidate of a pair comes next
    double UpperTolerance = 0, LowerTolerance = 0;  // Hz
  };

  explicit TSynt7368(const TSynthHardware& hardware);

  void SetDefaults();
  void ClampSettings();
  // Model types 9 and 10 only: looser LO tolerances and a wider divider range while words
  // of a frequency-offset range are computed.
  void SetRelaxMode(bool on);

  TSynt7368Settings Settings;
  double OffsetFrequency1() const;

  // Delays as 5 us ticks, truncated (the limits keep them within 16 bits).
  std::int32_t GetDelay1Ticks() const;
  std::int32_t GetDelay2Ticks() const;
  std::int32_t GetDelay3Ticks() const;
  std::int32_t GetPortSwitchDelayTicks() const;

  // False (word unchanged) when no divider gives a candidate within the tolerances.
  bool ComputeRfWord(TSynthWord& word, double f);
  // The next candidate of the same RF frequency after ComputeRfWord.
  bool NextRfWord(TSynthWord& word, double f);
  bool ComputeLoWord(TSynthWord& word, double fRequested, double fRfActual);
  double WordFrequency(const TSynthWord& word) const;
  double FieldsFrequency(std::uint32_t r, std::uint32_t n, bool offset, bool lowBand, std::uint32_t c,
                         std::uint32_t d, std::uint32_t fractionField) const;

  // The register pages: defaults, editing by the 32 grid values (bit 0 first, each value
  // taken as value & 1) and "Send", which does nothing without a link.
  std::uint32_t Register(T7368Register r) const { return registers_[static_cast<std::size_t>(r)]; }
  void SetRegisterDefault(T7368Register r);
  void SetRegisterBits(T7368Register r, const std::array<int, 32>& values);
  void SendRegister(T7368Register r) const;
  std::function<void(const TCmdRequest&)> SendCommand;

  bool CalcSourceWords(TSynthWord& word, double f) override { return ComputeRfWord(word, f); }
  bool NextSourceWords(TSynthWord& word, double f) override { return NextRfWord(word, f); }
  bool CalcLoWords(TSynthWord& word, double f, double fSource) override {
    return ComputeLoWord(word, f, fSource);
  }
  double SourceFrequency(const TSynthWord& word) const override { return WordFrequency(word); }
  void SetSearchWindow(double above, double below) override {
    RfChannel.UpperTolerance = above;
    RfChannel.LowerTolerance = below;
  }
  void SetOffsetMode(bool on) override { SetRelaxMode(on); }

  TSynt7368Channel RfChannel;
  TSynt7368Channel LoChannel;

private:
  bool SearchWord(TSynt7368Channel& channel, bool restart, TSynthWord& word, double a, double b);
  bool TypeNineOrTen() const;

  TSynthHardware hardware_;
  std::array<std::uint32_t, 5> registers_{};
};

// Whether an offset oscillator's mixing products land near f (strict: the wider list and
// tolerance).
bool IsMixerSpur7368(bool strict, double offset, double f, double ifFrequency);

}  // namespace orbel
