/*
 * Works out what a cycling calibration module shows at a given time and what the analyzer's ports
 * see of it through the cable. RemoteNetwork asks RemoteModuleReflection, which has ShowsAt turn
 * the time into a level or a standard's index and then reads the tables. Nothing is kept between
 * calls, so times may come in any order.
 */
#include "platform/fpga/emulator/remote_module.h"

#include <cmath>

namespace orbel::platform::fpga::emu {
namespace {

enum class Level { Mark, Space, Standard };

struct Shows {
  Level level = Level::Standard;
  std::size_t standard = 0;
};

// The period k of the announcement: its start and length in units of the nominal period.
void PeriodSpan(RemoteFault fault, int k, double& start, double& length) {
  if (fault != RemoteFault::Unsteady) {
    start = k;
    length = 1;
    return;
  }
  // Pairs of 0.8 and 1.2 keep the announcement's length.
  start = 2.0 * (k / 2) + (k % 2 ? 0.8 : 0.0);
  // Period 3 starts at 2 + 0.8 = 2.8 and lasts 1.2, so its pair ends at 4, as in the steady case.
  length = k % 2 ? 1.2 : 0.8;
}

Shows ShowsAt(const RemoteModule& m, double t) {
  const double cycle = RemoteCycleSeconds(m);
  double phase = std::fmod(t, cycle);
  // fmod keeps the sign of t, so a time before zero is brought into the cycle here.
  if (phase < 0) phase += cycle;
  const double period = kRemoteAnnouncementSeconds / kRemoteAnnouncementPeriods;
  if (phase >= kRemoteAnnouncementSeconds) {
    const auto i = static_cast<std::size_t>((phase - kRemoteAnnouncementSeconds) / (m.dwellMs * 1e-3));
    // Rounding at the cycle's end could give an index one too high. The list must not be empty,
    // which RemoteModuleReflection sees to.
    return {Level::Standard, std::min(i, m.standards.size() - 1)};
  }
  // A lead-in of space, so the first mark rises by the whole step whatever the standard before.
  const double u = phase / period - 1;  // in nominal periods from the frame's first bit
  if (u < 0) return {Level::Space, 0};
  if (u >= 65) return {m.facingPort == 1 ? Level::Mark : Level::Space, 0};
  if (u >= 64) return {Level::Mark, 0};
  const std::uint64_t word = RemoteFrameWord(m);
  for (int k = 0; k < 64; ++k) {
    double start = 0, length = 0;
    PeriodSpan(m.fault, k, start, length);
    if (u >= start + length) continue;
    const bool one = (word >> k) & 1;
    return {u - start < length * (one ? 1.0 / 3 : 2.0 / 3) ? Level::Mark : Level::Space, 0};
  }
  return {Level::Mark, 0};
}

}  // namespace

std::uint64_t RemoteFrameWord(const RemoteModule& m) {
  if (m.fault == RemoteFault::AllZero) return 0;
  if (m.fault == RemoteFault::AllOne) return ~std::uint64_t{0};
  const auto temperature = static_cast<std::int8_t>(std::lround(std::fmax(-128.0, std::fmin(127.0, m.temperature))));
  std::uint64_t word = m.serial | std::uint64_t(static_cast<std::uint16_t>(m.dwellMs)) << 32 |
                       std::uint64_t(static_cast<std::uint8_t>(temperature)) << 48;
  unsigned sum = 0;
  for (int b = 0; b < 7; ++b) {
    sum += (word >> (8 * b)) & 0xFF;
    // The carry is added back in: 0xF0 + 0x20 = 0x110 becomes 0x11.
    if (sum > 0xFF) sum = (sum & 0xFF) + 1;
  }
  if (m.fault == RemoteFault::CheckByte) sum ^= 0x5A;
  return word | std::uint64_t(sum & 0xFF) << 56;
}

double RemoteCycleSeconds(const RemoteModule& m) {
  return kRemoteAnnouncementSeconds + static_cast<double>(m.standards.size()) * m.dwellMs * 1e-3;
}

Complex RemoteModuleReflection(const RemoteModule& m, double t, double frequency) {
  if (m.standards.size() < 3) return {};
  const Shows s = ShowsAt(m, t);
  const Complex load = m.standards[2].at(frequency)[0];
  switch (s.level) {
    case Level::Mark:
      return m.fault == RemoteFault::Weak ? load + Complex(1e-4, 1e-4) : m.standards[1].at(frequency)[0];
    case Level::Space:
      return m.fault == RemoteFault::Weak ? load : m.standards[0].at(frequency)[0];
    case Level::Standard: break;
  }
  return m.standards[s.standard].at(frequency)[0];
}

TwoPort RemoteNetwork(const RemoteModule& m, double t, double frequency) {
  const Complex gamma = RemoteModuleReflection(m, t, frequency);
  Complex seen = gamma;
  if (!m.cable.empty()) {
    const auto c = m.cable.at(frequency);  // S11, S21, S12, S22
    // The module's reflection passes the cable both ways and bounces again at its far port; a
    // perfect cable (0, 1, 1, 0) gives gamma itself.
    seen = c[0] + c[1] * c[2] * gamma / (Complex(1) - c[3] * gamma);
  }
  TwoPort s{};
  s[static_cast<std::size_t>(m.analyzerPort & 1)][static_cast<std::size_t>(m.analyzerPort & 1)] = seen;
  return s;
}

}  // namespace orbel::platform::fpga::emu
