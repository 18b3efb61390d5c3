#pragma once
// The records of one point of a programme: the IF bandwidth code every family's step record
// carries, and the PXI module's step record and point command.
#include "link/link_records.h"
#include "sweep/synth/synth_word.h"

#include <cstdint>

namespace orbel {

// Seconds per delay tick where the device reports no delay step.
inline constexpr double kDefaultDelayStep = 1e-7;

// e x 256 + m for the bandwidth m x 10^e Hz, m one of 10, 15, 20, 30, 50, 70.
std::uint16_t IFBWCode(double bandwidth);
// The bandwidth a code stands for, Hz.
double IFBWOfCode(std::uint16_t code);

// 0xFFFC: settling delay in delay steps, source port, timed flag, IFBW code, port switching
// delay in ticks.
TCmdRequest PxiStepRecord(std::uint32_t delaySteps, int sourcePort, bool timed, std::uint16_t ifbwCode,
                          std::uint32_t portSwitchTicks);

// The point command: index bits 0-7 in the code with the source (bits 8-11) and LO (12-15)
// ports, bits 8-23 at +30; the words' bytes 0-9 and the two power words.
TCmdRequest PxiPointCommand(std::uint32_t index, int sourcePort, int loPort, const TSynthWord& lo,
                            const TSynthWord& rf, std::uint16_t levelWord, std::uint16_t stepWord);

// The point index and source port a point code and its word at +30 name.
inline std::uint32_t PointIndexOf(std::uint16_t code, std::uint16_t word30) {
  return std::uint32_t{word30} << 8 | (code & 0xFFu);
}
inline int SourcePortOf(std::uint16_t code) { return (code >> 8) & 0xF; }

}  // namespace orbel
