/*
 * Builds the single-record commands of the sweep engine: each function makes a request with its
 * command code and writes the settings from offset 2 on. The functions keep no state and send
 * nothing; the caller gets the record. Two helpers beside them pack a 32-bit word and decode a
 * temperature reply.
 */
#include "sweep/points/control_records.h"

#include "foundation/numerics/numeric.h"

namespace orbel {

namespace {

std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(v); }

}  // namespace

TCmdRequest SourceOutputRecord(bool on) {
  TCmdRequest r(cmd::SourceOutput);
  r.SetU8(2, on ? 1 : 0);
  return r;
}

TCmdRequest ReferenceRecord(bool external, int route) {
  TCmdRequest r(cmd::Reference);
  r.SetU8(2, external ? 1 : 0);
  r.SetU8(3, Byte(route));
  return r;
}

TCmdRequest OutputTriggerRecord(bool enable, int polarity, int function) {
  TCmdRequest r(cmd::OutputTrigger);
  r.SetU8(2, enable ? 1 : 0);
  r.SetU8(3, Byte(polarity));
  r.SetU8(4, Byte(function));
  return r;
}

TCmdRequest OverloadDetectRecord(bool on) {
  TCmdRequest r(cmd::OverloadDetect);
  r.SetU8(2, on ? 1 : 0);
  return r;
}

// Mode 0 gives the flags 0 and 0, mode 2 gives 1 and 1, and another non-zero mode gives 1 and 0.
TCmdRequest VcoCalModeRecord(int mode) {
  TCmdRequest r(cmd::VcoCalMode);
  r.SetU8(2, mode != 0 ? 1 : 0);
  r.SetU8(3, mode == 2 ? 1 : 0);
  return r;
}

TCmdRequest GainSwitchingRecord(bool extendedDynamic, const std::array<std::uint32_t, 4>& words) {
  TCmdRequest r(cmd::GainSwitching);
  r.SetU8(2, extendedDynamic ? 1 : 0);
  // The four words lie at offsets 4, 8, 12 and 16; byte 3 stays 0.
  for (std::size_t i = 0; i < 4; ++i) r.SetU32(4 + 4 * i, words[i]);
  return r;
}

TCmdRequest SensitivityRecord(const std::array<std::uint8_t, 4>& receivers) {
  TCmdRequest r(cmd::ServiceSetting);
  for (std::size_t i = 0; i < 4; ++i) r.SetU8(2 + i, receivers[i]);
  return r;
}

TCmdRequest ExtenderLoPortsRecord(std::uint8_t port1, std::uint8_t port2) {
  TCmdRequest r(cmd::ExtenderLo);
  r.SetU8(2, port1);
  r.SetU8(3, port2);
  return r;
}

TCmdRequest FreqAdjustRecord(std::int8_t adjustment) {
  TCmdRequest r(cmd::OneByteSetting);
  // A negative adjustment goes as two's complement: -1 is sent as 255.
  r.SetU8(2, static_cast<std::uint8_t>(adjustment));
  return r;
}

TCmdRequest ServiceWordRecord(std::uint32_t value) {
  TCmdRequest r(cmd::SynthRegister);
  r.SetU32(2, value);
  return r;
}

TCmdRequest ArmTriggerRecord(int event, int polarity, int position, double delay, double quantum) {
  TCmdRequest r(cmd::ArmTrigger);
  r.SetU8(2, Byte(event));
  r.SetU8(3, Byte(polarity));
  r.SetU8(4, Byte(position));
  // A zero quantum (no model loaded) gives an infinite quotient, which saturates; 0 stays 0.
  r.SetI32(6, delay == 0 ? 0 : RoundSaturated(delay / quantum));
  return r;
}

std::uint32_t PackWord(std::uint32_t value) {
  // Bits 16-19 are cleared, then ORed in two places lower: 0x00050000 becomes 0x00014000. Bits 14
  // and 15 of the input are kept and merge with them.
  return (value & 0xFFF0FFFFu) | ((value >> 16 & 0xFu) << 14);
}

double DecodeTemperature(std::uint16_t raw) {
  // Raw 0x8019 swaps to 0x1980, 6528 / 256 = 25.5 degrees. The signed cast matters below zero:
  // 0x80FF swaps to 0xFF80, which is -128 and gives -0.5.
  const auto swapped = static_cast<std::uint16_t>((raw & 0xFF) << 8 | raw >> 8);
  return static_cast<std::int16_t>(swapped) / 256.0;
}

}  // namespace orbel
