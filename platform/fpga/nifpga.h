#pragma once
// The FPGA interface of the PXI analyzer module as the program calls it: a C library loaded at
// run time (the vendor's on a real system, our emulated module in tests and demonstrations).
// Statuses are signed 32-bit numbers: 0 success, negative an error, positive a warning.
#include <cstddef>
#include <cstdint>

namespace orbel::platform::fpga {

using Status = std::int32_t;
using Session = std::uint32_t;

inline constexpr Status kStatusSuccess = 0;
inline constexpr Status kStatusFifoTimeout = -50400;          // a FIFO call ran out of time
inline constexpr Status kStatusInvalidParameter = -52005;
inline constexpr Status kStatusResourceNotFound = -52006;     // no such FIFO, control or indicator
inline constexpr Status kStatusBitfileReadError = -63101;     // the bitfile is missing or not one
inline constexpr Status kStatusSignatureMismatch = -63106;
inline constexpr Status kStatusInvalidResourceName = -63192;  // no module of that name
inline constexpr Status kStatusInvalidSession = -63195;
inline constexpr Status kStatusFpgaAlreadyRunning = 61003;    // warning of an open that attaches

// Attributes.
inline constexpr std::uint32_t kOpenNoRun = 1;                  // open without starting the FPGA
inline constexpr std::uint32_t kRunWaitUntilDone = 1;
inline constexpr std::uint32_t kCloseNoResetIfLastSession = 1;  // 0 resets when the last closes
inline constexpr std::uint32_t kInfiniteTimeout = 0xFFFFFFFFu;  // FIFO time-out without limit

constexpr bool IsError(Status s) { return s < 0; }

// Status merging of a call sequence: the first error stays; a warning gives way to a later error.
constexpr Status MergeStatus(Status kept, Status next) {
  return (kept >= 0 && (kept == 0 || next < 0)) ? next : kept;
}

// The entry points, as the library exports them (C linkage, looked up by these names).
extern "C" {
using NiFpgaOpenFn = Status (*)(const char* bitfilePath, const char* signature, const char* resource,
                                std::uint32_t attribute, Session* session);
using NiFpgaCloseFn = Status (*)(Session session, std::uint32_t attribute);
using NiFpgaResetFn = Status (*)(Session session);
using NiFpgaRunFn = Status (*)(Session session, std::uint32_t attribute);
using NiFpgaWriteBoolFn = Status (*)(Session session, std::uint32_t control, std::uint8_t value);
using NiFpgaReadBoolFn = Status (*)(Session session, std::uint32_t indicator, std::uint8_t* value);
using NiFpgaWriteU32Fn = Status (*)(Session session, std::uint32_t control, std::uint32_t value);
using NiFpgaReadU32Fn = Status (*)(Session session, std::uint32_t indicator, std::uint32_t* value);
using NiFpgaConfigureFifo2Fn = Status (*)(Session session, std::uint32_t fifo, std::size_t requestedDepth,
                                          std::size_t* actualDepth);
// Writes count elements; waits up to timeoutMs for room. emptyRemaining (may be null) receives
// the free elements left in the FIFO afterwards.
using NiFpgaWriteFifoU32Fn = Status (*)(Session session, std::uint32_t fifo, const std::uint32_t* data,
                                        std::size_t count, std::uint32_t timeoutMs, std::size_t* emptyRemaining);
// Reads count elements; waits up to timeoutMs until that many are there (nothing is taken on a
// time-out). remaining (may be null) receives the elements still waiting afterwards; a read of
// 0 elements only reports that count.
using NiFpgaReadFifoU32Fn = Status (*)(Session session, std::uint32_t fifo, std::uint32_t* data, std::size_t count,
                                       std::uint32_t timeoutMs, std::size_t* remaining);
}

// Names under which the library exports them.
inline constexpr const char* kNiFpgaOpenName = "NiFpgaDll_Open";
inline constexpr const char* kNiFpgaCloseName = "NiFpgaDll_Close";
inline constexpr const char* kNiFpgaResetName = "NiFpgaDll_Reset";
inline constexpr const char* kNiFpgaRunName = "NiFpgaDll_Run";
inline constexpr const char* kNiFpgaWriteBoolName = "NiFpgaDll_WriteBool";
inline constexpr const char* kNiFpgaReadBoolName = "NiFpgaDll_ReadBool";
inline constexpr const char* kNiFpgaWriteU32Name = "NiFpgaDll_WriteU32";
inline constexpr const char* kNiFpgaReadU32Name = "NiFpgaDll_ReadU32";
inline constexpr const char* kNiFpgaConfigureFifo2Name = "NiFpgaDll_ConfigureFifo2";
inline constexpr const char* kNiFpgaWriteFifoU32Name = "NiFpgaDll_WriteFifoU32";
inline constexpr const char* kNiFpgaReadFifoU32Name = "NiFpgaDll_ReadFifoU32";

}  // namespace orbel::platform::fpga
