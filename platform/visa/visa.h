#pragma once
// Our own declaration of the VISA entry points the power meters use, the constants they pass,
// and where the library comes from. The library is $ORBEL_VISA_LIBRARY when that is set (the
// emulated sensor library, platform/powersensor/emulator), else the vendor's Linux library.
// Callers bind the entry points by name (foundation/instance/library_procs.h) and show their own
// message when that fails ("Error loading module: visa32.dll").
#include <cstdarg>
#include <cstdint>
#include <string>

namespace orbel::platform::visa {

using ViStatus = std::int32_t;
using ViSession = std::uint32_t;
using ViObject = std::uint32_t;
using ViFindList = std::uint32_t;
using ViUInt16 = std::uint16_t;
using ViUInt32 = std::uint32_t;
using ViInt32 = std::int32_t;
using ViAttr = std::uint32_t;
using ViAttrState = std::uint64_t;
using ViAccessMode = std::uint32_t;

inline constexpr ViStatus VI_SUCCESS = 0;
inline constexpr ViAttr VI_ATTR_TMO_VALUE = 0x3FFF001A;
inline constexpr ViUInt16 VI_READ_BUF_DISCARD = 4;
inline constexpr ViUInt16 VI_GPIB_REN_ADDRESS_GTL = 6;
inline constexpr ViAccessMode VI_NO_LOCK = 0;
// The size of a resource description buffer (viFindRsrc, viFindNext).
inline constexpr std::size_t VI_FIND_BUFLEN = 256;

extern "C" {
using ViOpenDefaultRMFn = ViStatus (*)(ViSession* rm);
using ViOpenFn = ViStatus (*)(ViSession rm, const char* name, ViAccessMode mode, ViUInt32 timeout, ViSession* vi);
using ViWriteFn = ViStatus (*)(ViSession vi, const unsigned char* buf, ViUInt32 count, ViUInt32* written);
using ViReadFn = ViStatus (*)(ViSession vi, unsigned char* buf, ViUInt32 count, ViUInt32* read);
using ViCloseFn = ViStatus (*)(ViObject object);
using ViQueryfFn = ViStatus (*)(ViSession vi, const char* writeFormat, const char* readFormat, ...);
using ViFindRsrcFn = ViStatus (*)(ViSession rm, const char* expression, ViFindList* list, ViUInt32* count,
                                  char* description);
using ViFindNextFn = ViStatus (*)(ViFindList list, char* description);
using ViSetAttributeFn = ViStatus (*)(ViObject object, ViAttr attribute, ViAttrState value);
using ViStatusDescFn = ViStatus (*)(ViObject object, ViStatus status, char* description);
using ViGpibControlRENFn = ViStatus (*)(ViSession vi, ViUInt16 mode);
using ViFlushFn = ViStatus (*)(ViSession vi, ViUInt16 mask);
using ViClearFn = ViStatus (*)(ViSession vi);
using ViPrintfFn = ViStatus (*)(ViSession vi, const char* format, ...);
using ViScanfFn = ViStatus (*)(ViSession vi, const char* format, ...);
using ViVQueryfFn = ViStatus (*)(ViSession vi, const char* writeFormat, const char* readFormat, va_list args);
}

// The sixteen entry points, in binding order.
struct VisaEntryPoints {
  ViOpenDefaultRMFn viOpenDefaultRM = nullptr;
  ViOpenFn viOpen = nullptr;
  ViWriteFn viWrite = nullptr;
  ViReadFn viRead = nullptr;
  ViCloseFn viClose = nullptr;
  ViQueryfFn viQueryf = nullptr;
  ViFindRsrcFn viFindRsrc = nullptr;
  ViFindNextFn viFindNext = nullptr;
  ViSetAttributeFn viSetAttribute = nullptr;
  ViStatusDescFn viStatusDesc = nullptr;
  ViGpibControlRENFn viGpibControlREN = nullptr;
  ViFlushFn viFlush = nullptr;
  ViClearFn viClear = nullptr;
  ViPrintfFn viPrintf = nullptr;
  ViScanfFn viScanf = nullptr;
  ViVQueryfFn viVQueryf = nullptr;
};

inline constexpr const char* kVisaLibraryEnv = "ORBEL_VISA_LIBRARY";
inline constexpr const char* kVendorVisaLibrary = "libvisa.so";

// $ORBEL_VISA_LIBRARY, else the vendor's library name.
std::string VisaLibraryPath();

}  // namespace orbel::platform::visa
