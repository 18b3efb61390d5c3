#pragma once
// HiSLIP message framing: the 16-byte header that starts every message on both channels, the
// message types and the error codes. Shared by the server and our own client.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbel {

enum class HislipType : std::uint8_t {
  Initialize = 0, InitializeResponse = 1, FatalError = 2, Error = 3, AsyncLock = 4, AsyncLockResponse = 5,
  Data = 6, DataEnd = 7, DeviceClearComplete = 8, DeviceClearAcknowledge = 9, AsyncRemoteLocalControl = 10,
  AsyncRemoteLocalResponse = 11, Trigger = 12, Interrupted = 13, AsyncInterrupted = 14,
  AsyncMaximumMessageSize = 15, AsyncMaximumMessageSizeResponse = 16, AsyncInitialize = 17,
  AsyncInitializeResponse = 18, AsyncDeviceClear = 19, AsyncServiceRequest = 20, AsyncStatusQuery = 21,
  AsyncStatusResponse = 22, AsyncDeviceClearAcknowledge = 23, AsyncLockInfo = 24, AsyncLockInfoResponse = 25,
};
inline constexpr std::uint8_t kLastHislipType = 25;

// Codes of FatalError messages.
enum class HislipFatal : std::uint8_t {
  Unidentified = 0, BadHeader = 1, ChannelsNotEstablished = 2, InvalidInitialization = 3, MaximumClients = 4,
};
// Codes of Error messages.
enum class HislipErrorCode : std::uint8_t { Unidentified = 0, UnrecognizedType = 1, MessageTooLarge = 4 };

inline constexpr std::size_t kHislipHeaderBytes = 16;

struct HislipHeader {
  std::uint8_t type = 0;
  std::uint8_t control = 0;
  std::array<std::uint8_t, 4> parameter{};  // raw bytes as on the wire
  std::uint64_t payloadLength = 0;
};

// The header in its wire form: "HS", type, control, parameter, length big-endian.
std::array<char, kHislipHeaderBytes> EncodeHislipHeader(const HislipHeader& header);
// A whole message: header and payload.
std::string EncodeHislipMessage(HislipType type, std::uint8_t control, std::uint32_t parameter,
                                std::string_view payload = {});
// Reads a header; nothing when the prologue is not "HS".
std::optional<HislipHeader> DecodeHislipHeader(const char* bytes);

// The parameter as a 32-bit big-endian number, and back.
std::uint32_t HislipParameter(const std::array<std::uint8_t, 4>& bytes);
std::array<std::uint8_t, 4> HislipParameterBytes(std::uint32_t value);

// The 8-byte big-endian payload of the maximum message size messages, and back (the first 8
// bytes count).
std::string HislipSize64(std::uint64_t value);
std::uint64_t HislipSize64Value(std::string_view bytes);

}  // namespace orbel
