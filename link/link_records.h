#pragma once
// The fixed-size binary records exchanged with the analyzer: 32-byte command records going out
// and 48-byte data records coming back. Every multi-byte field is little-endian on the wire
// (except the big-endian temperature readings), so the records are kept as raw bytes with
// accessors that encode explicitly and never depend on the host's byte order or padding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/fpga/analyzer_module.h"

namespace orbel {

namespace wire {
// Start of an n-byte field at off inside a record; std::out_of_range when it does not fit.
template <std::size_t N>
std::uint8_t* Field(std::array<std::uint8_t, N>& b, std::size_t off, std::size_t n);
template <std::size_t N>
const std::uint8_t* Field(const std::array<std::uint8_t, N>& b, std::size_t off, std::size_t n);
std::uint16_t GetU16(const std::uint8_t* p);
std::uint32_t GetU32(const std::uint8_t* p);
void PutU16(std::uint8_t* p, std::uint16_t v);
void PutU32(std::uint8_t* p, std::uint32_t v);
[[noreturn]] void ThrowFieldOutOfRange(std::size_t off, std::size_t n, std::size_t size);

template <std::size_t N>
std::uint8_t* Field(std::array<std::uint8_t, N>& b, std::size_t off, std::size_t n) {
  if (off > N || n > N - off) ThrowFieldOutOfRange(off, n, N);
  return b.data() + off;
}
template <std::size_t N>
const std::uint8_t* Field(const std::array<std::uint8_t, N>& b, std::size_t off, std::size_t n) {
  if (off > N || n > N - off) ThrowFieldOutOfRange(off, n, N);
  return b.data() + off;
}
}  // namespace wire

// Control command codes (0xFF00 and above); codes below are point commands.
namespace cmd {
inline constexpr std::uint16_t kFirstControl = 0xFF00;
inline constexpr std::uint16_t ExtenderLo = 0xFFEB;
inline constexpr std::uint16_t ExtenderTemperatures = 0xFFED;
inline constexpr std::uint16_t VcoCalMode = 0xFFEE;
inline constexpr std::uint16_t GainSwitching = 0xFFEF;
inline constexpr std::uint16_t ServiceSetting = 0xFFF0;
inline constexpr std::uint16_t OneByteSetting = 0xFFF1;
inline constexpr std::uint16_t SourceOutput = 0xFFF2;
inline constexpr std::uint16_t ArmTrigger = 0xFFF3;
inline constexpr std::uint16_t MeasuredValues = 0xFFF4;
inline constexpr std::uint16_t Reference = 0xFFF5;
inline constexpr std::uint16_t SynthRegister = 0xFFF6;
inline constexpr std::uint16_t OutputTrigger = 0xFFF7;
inline constexpr std::uint16_t OverloadDetect = 0xFFF8;
inline constexpr std::uint16_t AlignRepeat = 0xFFFA;
inline constexpr std::uint16_t ResyncMarker = 0xFFFB;
inline constexpr std::uint16_t Step = 0xFFFC;
inline constexpr std::uint16_t Voltmeter = 0xFFFD;
inline constexpr std::uint16_t AdcZeroing = 0xFFFE;
inline constexpr std::uint16_t End = 0xFFFF;
}  // namespace cmd

// Control reply codes.
namespace reply {
inline constexpr std::uint16_t EndOfRange = 0xFFFF;
inline constexpr std::uint16_t MeasuredValues = 0xFFF4;
inline constexpr std::uint16_t ExtenderTemperatures = 0xFFED;
inline constexpr std::uint16_t PowerTrip = 0xFFF9;
inline constexpr std::uint16_t ExtenderStatus = 0xFFEB;
inline constexpr std::uint16_t ResyncMarker = 0xFFFB;
}  // namespace reply

// Control request numbers of the control channel. Those the PXI module's design answers come
// from its interface description, which the emulated module shares.
namespace request {
inline constexpr std::uint8_t ReadMemory = platform::fpga::kRequestReadMemory;
inline constexpr std::uint8_t WriteMemory = platform::fpga::kRequestWriteMemory;
inline constexpr std::uint8_t StartResync = platform::fpga::kRequestResync;
inline constexpr std::uint8_t DspBegin = 7;
inline constexpr std::uint8_t DspBlock = platform::fpga::kRequestDspImage;
inline constexpr std::uint8_t DspEnd = 10;
inline constexpr std::uint8_t EnableMemoryWrite = platform::fpga::kRequestUnlockWrite;
inline constexpr std::uint8_t ReadMemory2 = 13;
inline constexpr std::uint8_t WriteMemory2 = 14;
inline constexpr std::uint8_t ReadStatus = 15;
inline constexpr std::uint8_t FpgaImageBase = platform::fpga::kRequestFpgaImage;  // + image number
inline constexpr std::uint8_t ReadPaged = 18;
inline constexpr std::uint8_t WritePaged = 19;
inline constexpr std::uint8_t ReadNumber = 20;
inline constexpr std::uint8_t NumberCommand = 21;
inline constexpr std::uint8_t StartupRequest = 24;
}  // namespace request

enum class TControlDirection : std::uint8_t { Out = 0, In = 1 };

// Raw bytes of one fixed-size record with field accessors by byte offset; a field that does
// not lie inside the record throws std::out_of_range.
template <std::size_t N>
struct TRecordBytes {
  static constexpr std::size_t kSize = N;
  std::array<std::uint8_t, N> Bytes{};

  std::uint8_t U8(std::size_t off) const { return Bytes.at(off); }
  std::uint16_t U16(std::size_t off) const { return wire::GetU16(wire::Field(Bytes, off, 2)); }
  std::uint32_t U32(std::size_t off) const { return wire::GetU32(wire::Field(Bytes, off, 4)); }
  std::int32_t I32(std::size_t off) const { return static_cast<std::int32_t>(U32(off)); }
  void SetU8(std::size_t off, std::uint8_t v) { Bytes.at(off) = v; }
  void SetU16(std::size_t off, std::uint16_t v) { wire::PutU16(wire::Field(Bytes, off, 2), v); }
  void SetU32(std::size_t off, std::uint32_t v) { wire::PutU32(wire::Field(Bytes, off, 4), v); }
  void SetI32(std::size_t off, std::int32_t v) { SetU32(off, static_cast<std::uint32_t>(v)); }

  std::uint16_t Code() const { return wire::GetU16(Bytes.data()); }
  void SetCode(std::uint16_t code) { wire::PutU16(Bytes.data(), code); }
  bool IsControl() const { return Code() >= 0xFF00; }

  bool operator==(const TRecordBytes&) const = default;
};

// One command, 32 bytes. Senders start from the all-zero record.
struct TCmdRequest : TRecordBytes<32> {
  TCmdRequest() = default;
  explicit TCmdRequest(std::uint16_t code) { SetCode(code); }
  bool operator==(const TCmdRequest&) const = default;
};
static_assert(sizeof(TCmdRequest) == TCmdRequest::kSize);

// One data record as queued for the main thread, 48 bytes.
struct TReply : TRecordBytes<48> {
  static constexpr std::size_t kFamily1Size = 32;

  std::uint16_t IndexHigh() const { return wire::GetU16(Bytes.data() + 2); }

  // Point data: index = (uint16 at +2) * 256 + low byte of the code.
  std::uint32_t PointIndex() const { return std::uint32_t{IndexHigh()} * 256u + (Code() & 0xFFu); }
  unsigned SourcePort() const { return (Code() >> 8) & 0xFu; }
  unsigned ReceiverPort() const { return (Code() >> 12) & 0xFu; }

  // Waves as (real, imaginary); receiver port 0 or 1.
  float TestWaveRe(unsigned port) const { return F32(4 + 8 * (port & 1)); }
  float TestWaveIm(unsigned port) const { return F32(8 + 8 * (port & 1)); }
  float RefWaveRe(unsigned port) const { return F32(20 + 8 * (port & 1)); }
  float RefWaveIm(unsigned port) const { return F32(24 + 8 * (port & 1)); }
  std::int32_t VoltReading(unsigned i) const {
    return static_cast<std::int32_t>(wire::GetU32(Bytes.data() + 36 + 4 * (i & 1)));
  }
  // Gain flags: 0 test/port 0, 1 reference/port 0, 2 test/port 1, 3 reference/port 1.
  bool GainFlag(unsigned i) const { return Bytes[44 + (i & 3)] != 0; }

  float F32(std::size_t off) const;
  void SetF32(std::size_t off, float v);

  // Temperature of the 0xFFF4 / 0xFFED replies: signed 16-bit, most significant byte first,
  // 8 fraction bits, degrees Celsius.
  double BigEndianTemperature(std::size_t off) const;

  bool operator==(const TReply&) const = default;
};
static_assert(sizeof(TReply) == TReply::kSize);

// A command list: an ordered block of commands built by its owner. The link holds it by shared
// ownership, so a list stays alive while queued or being written even when its builder drops
// or rebuilds it.
using TCommandList = std::vector<TCmdRequest>;
using TCommandListPtr = std::shared_ptr<const TCommandList>;

// The control codes that survive a flush of pending output.
bool IsKeptControlCode(std::uint16_t code);

// Appends the kept control commands of a run of records, in order.
void AppendKeptCommands(std::span<const TCmdRequest> records, TCommandList& out);
// The same over raw command bytes (a whole number of records; a partial tail is ignored).
void AppendKeptCommands(std::span<const std::uint8_t> bytes, TCommandList& out);

// Widens a 32-byte record of hardware family 1 to the 48-byte form: +0..+27 copied, +28..+35
// a copy of the reference wave of receiver port 0, the rest zero.
TReply WidenFamily1Record(std::span<const std::uint8_t, TReply::kFamily1Size> wire32);
// Reads one 48-byte record from raw bytes.
TReply ReplyFromBytes(std::span<const std::uint8_t, TReply::kSize> bytes);

// The wire size of a data record for a hardware family.
inline std::size_t ReplyWireSize(int hardwareFamily) {
  return hardwareFamily == 1 ? TReply::kFamily1Size : TReply::kSize;
}

// The resynchronisation marker command carrying a sequence number.
TCmdRequest MakeResyncMarker(std::uint16_t sequence);

// Next sequence number, wrapping from 0xFFFF to 0.
inline std::uint16_t NextSequence(std::uint16_t s) { return static_cast<std::uint16_t>(s + 1u); }

}  // namespace orbel
