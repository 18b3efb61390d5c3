#pragma once
// Our own declaration of the ten entry points of the NRP-Z sensor driver that the power meter
// binds, and where the library comes from: $ORBEL_RSNRPZ_LIBRARY, else the vendor's Linux
// library. A status below 0 is a failure.
#include <cstdint>
#include <string>

namespace orbel::platform::powersensor {

using RsStatus = std::int32_t;
using RsSession = std::uint32_t;
using RsBoolean = std::uint16_t;

extern "C" {
using RsnrpzInitFn = RsStatus (*)(const char* resource, RsBoolean idQuery, RsBoolean reset, RsSession* session);
using RsnrpzChanInfoFn = RsStatus (*)(RsSession session, std::int32_t channel, const char* infoType,
                                      std::int32_t bufferSize, char* info);
using RsnrpzAvgConfigureAvgAutoFn = RsStatus (*)(RsSession session, std::int32_t channel, std::int32_t resolution);
using RsnrpzCloseFn = RsStatus (*)(RsSession session);
using RsnrpzChanSetCorrectionFrequencyFn = RsStatus (*)(RsSession session, std::int32_t channel, double frequency);
using RsnrpzChansInitiateFn = RsStatus (*)(RsSession session);
using RsnrpzChanIsMeasurementCompleteFn = RsStatus (*)(RsSession session, std::int32_t channel, RsBoolean* complete);
using RsnrpzMeassFetchMeasurementFn = RsStatus (*)(RsSession session, std::int32_t channel, double* value);
using RsnrpzChansZeroFn = RsStatus (*)(RsSession session);
using RsnrpzChansIsZeroingCompleteFn = RsStatus (*)(RsSession session, RsBoolean* complete);
}

// The entry points, in binding order.
struct RsnrpzEntryPoints {
  RsnrpzInitFn rsnrpz_init = nullptr;
  RsnrpzChanInfoFn rsnrpz_chan_info = nullptr;
  RsnrpzAvgConfigureAvgAutoFn rsnrpz_avg_configureAvgAuto = nullptr;
  RsnrpzCloseFn rsnrpz_close = nullptr;
  RsnrpzChanSetCorrectionFrequencyFn rsnrpz_chan_setCorrectionFrequency = nullptr;
  RsnrpzChansInitiateFn rsnrpz_chans_initiate = nullptr;
  RsnrpzChanIsMeasurementCompleteFn rsnrpz_chan_isMeasurementComplete = nullptr;
  RsnrpzMeassFetchMeasurementFn rsnrpz_meass_fetchMeasurement = nullptr;
  RsnrpzChansZeroFn rsnrpz_chans_zero = nullptr;
  RsnrpzChansIsZeroingCompleteFn rsnrpz_chans_isZeroingComplete = nullptr;
};

inline constexpr const char* kRsnrpzLibraryEnv = "ORBEL_RSNRPZ_LIBRARY";
inline constexpr const char* kVendorRsnrpzLibrary = "librsnrpz.so";

std::string RsnrpzLibraryPath();

}  // namespace orbel::platform::powersensor
