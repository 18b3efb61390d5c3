#pragma once
// The platform's request results (NTSTATUS values) that the board driver logic returns, and the
// kit's conversion between them and its status codes.
#include <cstdint>

namespace orbel::rio {

using NtStatus = std::uint32_t;

inline constexpr NtStatus kNtSuccess = 0x00000000;
inline constexpr NtStatus kNtPending = 0x00000103;
inline constexpr NtStatus kNtUnknownWarning = 0x00000101;  // a positive code not in the table
inline constexpr NtStatus kNtDeviceBusy = 0x80000011;
inline constexpr NtStatus kNtUnsuccessful = 0xC0000001;
inline constexpr NtStatus kNtInvalidParameter = 0xC000000D;
inline constexpr NtStatus kNtNoSuchDevice = 0xC000000E;
inline constexpr NtStatus kNtInvalidDeviceRequest = 0xC0000010;
inline constexpr NtStatus kNtEndOfFile = 0xC0000011;
inline constexpr NtStatus kNtNoMemory = 0xC0000017;
inline constexpr NtStatus kNtBufferTooSmall = 0xC0000023;
inline constexpr NtStatus kNtObjectNameCollision = 0xC0000035;
inline constexpr NtStatus kNtDeletePending = 0xC0000056;
inline constexpr NtStatus kNtInsufficientResources = 0xC000009A;
inline constexpr NtStatus kNtDeviceDataError = 0xC000009C;
inline constexpr NtStatus kNtDeviceNotConnected = 0xC000009D;
inline constexpr NtStatus kNtDeviceNotReady = 0xC00000A3;
inline constexpr NtStatus kNtIoTimeout = 0xC00000B5;
inline constexpr NtStatus kNtNotSupported = 0xC00000BB;
inline constexpr NtStatus kNtInternalError = 0xC00000E5;
inline constexpr NtStatus kNtInvalidParameter2 = 0xC00000F0;
inline constexpr NtStatus kNtCancelled = 0xC0000120;
inline constexpr NtStatus kNtDriverInternalError = 0xC0000183;
inline constexpr NtStatus kNtIoDeviceError = 0xC0000185;
inline constexpr NtStatus kNtDeviceRemoved = 0xC00002B6;
inline constexpr NtStatus kNtInsufficientPower = 0xC00002DE;
inline constexpr NtStatus kNtKitBusy = 0xC0000708;

constexpr bool NtSuccess(NtStatus s) { return static_cast<std::int32_t>(s) >= 0; }

// Code 0 gives success; otherwise the first row of the table with that code; a negative code
// not in it gives kNtUnsuccessful, a positive one kNtUnknownWarning.
NtStatus ConvertStatusToNt(std::int32_t code);
// The reverse direction: the first row with that NTSTATUS; success gives 0, others
// kStatusSoftwareFault.
std::int32_t ConvertNtToStatus(NtStatus status);

}  // namespace orbel::rio
