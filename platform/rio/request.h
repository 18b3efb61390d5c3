#pragma once
// The requests that reach the board driver logic: fake IRPs with the fields the logic reads and
// writes, the kit's request record over them, and the request kinds' numbers.
#include "platform/rio/nt_status.h"

#include <cstdint>

namespace orbel::rio {

class tDeviceObject;

// Major functions.
inline constexpr std::uint8_t IRP_MJ_CREATE = 0x00;
inline constexpr std::uint8_t IRP_MJ_CLOSE = 0x02;
inline constexpr std::uint8_t IRP_MJ_READ = 0x03;
inline constexpr std::uint8_t IRP_MJ_WRITE = 0x04;
inline constexpr std::uint8_t IRP_MJ_FLUSH_BUFFERS = 0x09;
inline constexpr std::uint8_t IRP_MJ_DEVICE_CONTROL = 0x0E;
inline constexpr std::uint8_t IRP_MJ_INTERNAL_DEVICE_CONTROL = 0x0F;
inline constexpr std::uint8_t IRP_MJ_SHUTDOWN = 0x10;
inline constexpr std::uint8_t IRP_MJ_CLEANUP = 0x12;
inline constexpr std::uint8_t IRP_MJ_POWER = 0x16;
inline constexpr std::uint8_t IRP_MJ_SYSTEM_CONTROL = 0x17;
inline constexpr std::uint8_t IRP_MJ_PNP = 0x1B;
inline constexpr std::uint8_t IRP_MJ_MAXIMUM_FUNCTION = 0x1B;

// Plug and Play minor functions.
inline constexpr std::uint8_t IRP_MN_START_DEVICE = 0x00;
inline constexpr std::uint8_t IRP_MN_REMOVE_DEVICE = 0x02;
inline constexpr std::uint8_t IRP_MN_STOP_DEVICE = 0x04;
inline constexpr std::uint8_t IRP_MN_QUERY_DEVICE_RELATIONS = 0x07;

// Device relation kinds.
inline constexpr std::uint32_t BusRelations = 0;

// Transfer methods: the two low bits of a control code.
inline constexpr std::uint32_t METHOD_BUFFERED = 0;
inline constexpr std::uint32_t METHOD_IN_DIRECT = 1;
inline constexpr std::uint32_t METHOD_OUT_DIRECT = 2;
inline constexpr std::uint32_t METHOD_NEITHER = 3;

inline constexpr char IO_NO_INCREMENT = 0;

struct tFileObject {
  void* fsContext = nullptr;  // the per-open context
};

struct tStackLocation {
  std::uint8_t majorFunction = 0;
  std::uint8_t minorFunction = 0;
  tFileObject* fileObject = nullptr;
  std::uint32_t ioControlCode = 0;  // device control
  std::uint32_t inputLength = 0;
  std::uint32_t outputLength = 0;
  std::uint32_t length = 0;        // read and write
  std::uint32_t relationType = 0;  // query device relations
};

struct tIrp {
  tStackLocation stack;            // the current stack location
  bool hasStackLocation = true;    // false: no current stack location (no file object either)
  void* systemBuffer = nullptr;    // buffered device control: input and output
  void* userBuffer = nullptr;      // read and write: the caller's own address
  NtStatus status = kNtNotSupported;  // IoStatus.Status, as the platform hands a request down
  std::uintptr_t information = 0;
  // What became of it: completions (with the boost of the last), or passed to a lower device.
  int completions = 0;
  char boost = 0;
  bool stackSkipped = false;
  tDeviceObject* passedTo = nullptr;
};

// The kit's record of one request.
struct tRequest {
  tIrp* irp = nullptr;
  tFileObject* fileObject = nullptr;
  void* context = nullptr;  // the file object's per-open context
  tStackLocation* stack = nullptr;
};

// The record of a request: its file object, that file's context and the current location.
tRequest MakeRequest(tIrp& irp);

}  // namespace orbel::rio
