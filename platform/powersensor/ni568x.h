/*
 * Types the driver's C functions as pointers and gathers them in one table, so that a library
 * chosen at run time can be bound by symbol name. An init call hands out a session through its
 * last argument, and every other entry point takes that session first. Since a symbol looked up by
 * name carries no type, the compiler can't notice a signature here that differs from the
 * library's.
 */
#pragma once
// Our own declaration of the eighteen entry points of the NI 568x power meter driver that the
// power meter binds, and where the library comes from: $ORBEL_NI568X_LIBRARY, else the vendor's
// Linux library. A status below 0 is a failure.
#include <cstdint>
#include <string>

namespace orbel::platform::powersensor {

using NiStatus = std::int32_t;
using NiSession = std::uint32_t;
using NiBoolean = std::uint16_t;
using NiAttr = std::uint32_t;

// The IVI attribute of the instrument's model text; the unit code of watts.
inline constexpr NiAttr kNi568xInstrumentModelAttribute = 1050512;
// Unit codes belong to one driver: watts is 4 here but 6 for LadyBug, so the constants can't be
// swapped.
inline constexpr std::int32_t kNi568xUnitsWatts = 4;

extern "C" {
using Ni568xInitFn = NiStatus (*)(const char* resource, NiBoolean idQuery, NiBoolean reset, NiSession* session);
using Ni568xInitWithOptionsFn = NiStatus (*)(const char* resource, NiBoolean idQuery, NiBoolean reset,
                                             const char* options, NiSession* session);
using Ni568xCloseFn = NiStatus (*)(NiSession session);
using Ni568xConfigureUnitsFn = NiStatus (*)(NiSession session, std::int32_t units);
using Ni568xConfigureAcquisitionModeFn = NiStatus (*)(NiSession session, std::int32_t mode);
using Ni568xConfigureAveragingAutoEnabledFn = NiStatus (*)(NiSession session, const char* channel, NiBoolean on);
using Ni568xConfigureCorrectionFrequencyFn = NiStatus (*)(NiSession session, const char* channel, double frequency);
using Ni568xConfigureAveragingCountFn = NiStatus (*)(NiSession session, const char* channel, std::int32_t count);
using Ni568xIsZeroCompleteFn = NiStatus (*)(NiSession session, std::int32_t* status);
using Ni568xZeroFn = NiStatus (*)(NiSession session, const char* channel);
using Ni568xGetAttributeViStringFn = NiStatus (*)(NiSession session, const char* channel, NiAttr attribute,
                                                  std::int32_t bufferSize, char* value);
using Ni568xSetAttributeViInt32Fn = NiStatus (*)(NiSession session, const char* channel, NiAttr attribute,
                                                 std::int32_t value);
using Ni568xFetchFn = NiStatus (*)(NiSession session, double* value);
using Ni568xAbortFn = NiStatus (*)(NiSession session);
using Ni568xInitiateFn = NiStatus (*)(NiSession session);
using Ni568xIsMeasurementCompleteFn = NiStatus (*)(NiSession session, std::int32_t* status);
using Ni568xErrorMessageFn = NiStatus (*)(NiSession session, NiStatus status, char* message);
using Ni568xReadFn = NiStatus (*)(NiSession session, std::int32_t maxTimeMs, double* value);
}

// The entry points, in binding order.
struct Ni568xEntryPoints {
  // Null marks an entry point not bound yet; calling through it is undefined.
  Ni568xInitFn ni568x_init = nullptr;
  Ni568xInitWithOptionsFn ni568x_InitWithOptions = nullptr;
  Ni568xCloseFn ni568x_close = nullptr;
  Ni568xConfigureUnitsFn ni568x_ConfigureUnits = nullptr;
  Ni568xConfigureAcquisitionModeFn ni568x_ConfigureAcquisitionMode = nullptr;
  Ni568xConfigureAveragingAutoEnabledFn ni568x_ConfigureAveragingAutoEnabled = nullptr;
  Ni568xConfigureCorrectionFrequencyFn ni568x_ConfigureCorrectionFrequency = nullptr;
  Ni568xConfigureAveragingCountFn ni568x_ConfigureAveragingCount = nullptr;
  // The return value tells whether the query worked; the progress of zeroing comes through the
  // pointer, so both need checking.
  Ni568xIsZeroCompleteFn ni568x_IsZeroComplete = nullptr;
  Ni568xZeroFn ni568x_Zero = nullptr;
  Ni568xGetAttributeViStringFn ni568x_GetAttributeViString = nullptr;
  Ni568xSetAttributeViInt32Fn ni568x_SetAttributeViInt32 = nullptr;
  // Collects the result of a measurement started by ni568x_Initiate, once
  // ni568x_IsMeasurementComplete reports it done.
  Ni568xFetchFn ni568x_Fetch = nullptr;
  Ni568xAbortFn ni568x_Abort = nullptr;
  Ni568xInitiateFn ni568x_Initiate = nullptr;
  Ni568xIsMeasurementCompleteFn ni568x_IsMeasurementComplete = nullptr;
  // Takes no buffer size, unlike ni568x_GetAttributeViString, so the caller's buffer must hold
  // whatever the driver writes.
  Ni568xErrorMessageFn ni568x_error_message = nullptr;
  // The partial emulated library lacks this symbol, so binding can fail here after the seventeen
  // before it succeeded.
  Ni568xReadFn ni568x_Read = nullptr;
};

inline constexpr const char* kNi568xLibraryEnv = "ORBEL_NI568X_LIBRARY";
// With no slash in the name, dlopen searches the loader's library paths instead of opening a given
// file.
inline constexpr const char* kVendorNi568xLibrary = "libni568x.so";

std::string Ni568xLibraryPath();

}  // namespace orbel::platform::powersensor
