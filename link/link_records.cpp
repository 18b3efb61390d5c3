#include "link/link_records.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>

namespace orbel {

namespace wire {
std::uint16_t GetU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t GetU32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}
void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void ThrowFieldOutOfRange(std::size_t off, std::size_t n, std::size_t size) {
  throw std::out_of_range("record field of " + std::to_string(n) + " bytes at offset " +
                          std::to_string(off) + " lies outside a " + std::to_string(size) +
                          "-byte record");
}
}  // namespace wire

float TReply::F32(std::size_t off) const {
  return std::bit_cast<float>(U32(off));
}

void TReply::SetF32(std::size_t off, float v) {
  SetU32(off, std::bit_cast<std::uint32_t>(v));
}

double TReply::BigEndianTemperature(std::size_t off) const {
  const std::uint8_t* p = wire::Field(Bytes, off, 2);
  const auto raw = static_cast<std::int16_t>(static_cast<std::uint16_t>((p[0] << 8) | p[1]));
  return raw / 256.0;
}

bool IsKeptControlCode(std::uint16_t code) {
  switch (code) {
    case cmd::ExtenderLo:
    case cmd::VcoCalMode:
    case cmd::GainSwitching:
    case cmd::ServiceSetting:
    case cmd::OneByteSetting:
    case cmd::SourceOutput:
    case cmd::ArmTrigger:
    case cmd::Reference:
    case cmd::OutputTrigger:
    case cmd::OverloadDetect:
    case cmd::AlignRepeat:
    case cmd::Voltmeter:
    case cmd::AdcZeroing:
      return true;
    default:
      return false;
  }
}

void AppendKeptCommands(std::span<const TCmdRequest> records, TCommandList& out) {
  for (const TCmdRequest& r : records)
    if (IsKeptControlCode(r.Code())) out.push_back(r);
}

void AppendKeptCommands(std::span<const std::uint8_t> bytes, TCommandList& out) {
  for (std::size_t off = 0; off + TCmdRequest::kSize <= bytes.size(); off += TCmdRequest::kSize) {
    if (!IsKeptControlCode(wire::GetU16(bytes.data() + off))) continue;
    TCmdRequest r;
    std::memcpy(r.Bytes.data(), bytes.data() + off, TCmdRequest::kSize);
    out.push_back(r);
  }
}

TReply WidenFamily1Record(std::span<const std::uint8_t, TReply::kFamily1Size> wire32) {
  TReply r;
  std::copy_n(wire32.begin(), 28, r.Bytes.begin());
  std::copy_n(wire32.begin() + 20, 8, r.Bytes.begin() + 28);
  return r;
}

TReply ReplyFromBytes(std::span<const std::uint8_t, TReply::kSize> bytes) {
  TReply r;
  std::copy(bytes.begin(), bytes.end(), r.Bytes.begin());
  return r;
}

TCmdRequest MakeResyncMarker(std::uint16_t sequence) {
  TCmdRequest r(cmd::ResyncMarker);
  r.SetU16(2, sequence);
  return r;
}

}  // namespace orbel
