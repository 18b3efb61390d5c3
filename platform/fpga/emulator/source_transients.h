#pragma once
// The bench's synthesizer settling and source transients: a point whose settling delay (its step
// record's) is shorter than the bench's settling time is noisier, and a point whose source
// changed from the point before reads high on the reference receivers while the source has not
// settled. Plain values and free functions; all off by default.
#include <array>
#include <cstdint>
#include <optional>

namespace orbel::platform::fpga::emu {

// Seconds per delay tick of the step record (the PXI module's delay step).
inline constexpr double kStepDelayTick = 1e-7;

// "settle <seconds> <factor>": below that delay the noise is multiplied by the factor.
struct SettleBench {
  double time = 0;  // s
  double factor = 1;
};
// The factor the bench gives the noise of a point settled for `delay` seconds.
double SettleNoiseFactor(const SettleBench& bench, double delay);

// What a point command makes the source do: its port, RF frequency and power words.
struct SourceDrive {
  int port = 0;
  double frequency = 0;  // Hz
  std::uint16_t attenuatorWord = 0, dacWord = 0;
};

enum class TransientKind { Port, Frequency, Attenuator, Dac };
// "transient port|frequency|attenuator|dac <dB>": how high the reference receivers read after
// each kind of change.
struct TransientBench {
  std::array<double, 4> dB{};
};
// The kinds of change are named as the command names them; false for another word.
bool ParseTransientKind(const char* word, TransientKind& kind);
// The dB a point reads high after `before` (none: the first point the module sees): the sum over
// the kinds that changed; frequency, attenuator and DAC changes only above 100 Hz of IF
// bandwidth (a narrow filter waits the transient out), a port change at any bandwidth.
double TransientDb(const TransientBench& bench, const std::optional<SourceDrive>& before, const SourceDrive& now,
                   double ifBandwidth);

}  // namespace orbel::platform::fpga::emu
