/*
 * Turns the bench's settings into a point's noise factor and its reference level error, from its
 * delay and from what changed since the point before, which the caller must keep.
 */
#include "platform/fpga/emulator/source_transients.h"

#include <cstring>

namespace orbel::platform::fpga::emu {

double SettleNoiseFactor(const SettleBench& bench, double delay) {
  // A delay equal to the bench's time counts as settled.
  return delay < bench.time ? bench.factor : 1.0;
}

bool ParseTransientKind(const char* word, TransientKind& kind) {
  static constexpr struct {
    const char* name;
    TransientKind kind;
  } kinds[] = {{"port", TransientKind::Port},
               {"frequency", TransientKind::Frequency},
               {"attenuator", TransientKind::Attenuator},
               {"dac", TransientKind::Dac}};
  for (const auto& k : kinds)
    if (std::strcmp(word, k.name) == 0) {
      kind = k.kind;
      return true;
    }
  return false;
}

double TransientDb(const TransientBench& bench, const std::optional<SourceDrive>& before, const SourceDrive& now,
                   double ifBandwidth) {
  if (!before) return 0;
  auto of = [&](TransientKind k) { return bench.dB[static_cast<std::size_t>(k)]; };
  double dB = before->port != now.port ? of(TransientKind::Port) : 0;
  // With 1 dB for port and 0.5 dB for dac, a point that changes both reads 1.5 dB high at 1 kHz of
  // bandwidth but 1 dB at exactly 100 Hz.
  if (ifBandwidth > 100) {
    if (before->frequency != now.frequency) dB += of(TransientKind::Frequency);
    if (before->attenuatorWord != now.attenuatorWord) dB += of(TransientKind::Attenuator);
    if (before->dacWord != now.dacWord) dB += of(TransientKind::Dac);
  }
  return dB;
}

}  // namespace orbel::platform::fpga::emu
