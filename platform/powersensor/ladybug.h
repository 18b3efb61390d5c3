#pragma once
// Our own declaration of the fifteen entry points of the LadyBug sensor library that the power
// meter binds, and where the library comes from: $ORBEL_LADYBUG_LIBRARY, else the vendor's
// Linux library, looked up by the dynamic loader only (never in a data folder, where remote
// clients can place files). A result of 0 or below is a failure.
#include <cstdint>
#include <string>

namespace orbel::platform::powersensor {

using LbResult = std::int32_t;

// The unit code of watts (LB_SetMeasurementPowerUnits); the socket server's port.
inline constexpr std::int32_t kLadyBugUnitsWatts = 6;
inline constexpr const char* kLadyBugServerPort = "27713";

extern "C" {
using LbSensorCntFn = LbResult (*)();
using LbGetAddressIdxFn = LbResult (*)(std::int32_t index);
using LbInitializeSensorAddrFn = LbResult (*)(std::int32_t address);
using LbMeasureCWFn = LbResult (*)(std::int32_t address, double* value);
using LbSetAveragesFn = LbResult (*)(std::int32_t address, std::int32_t averages);
using LbGetAveragesFn = LbResult (*)(std::int32_t address, std::int32_t* averages);
using LbSetFrequencyFn = LbResult (*)(std::int32_t address, double frequency);
using LbSetMeasurementPowerUnitsFn = LbResult (*)(std::int32_t address, std::int32_t units);
using LbGetMeasurementPowerUnitsFn = LbResult (*)(std::int32_t address, std::int32_t* units);
using LbGetModelNumberAddrFn = LbResult (*)(std::int32_t address, std::int32_t* model);
using LbGetOffsetFn = LbResult (*)(std::int32_t address, double* offset);
using LbGetOffsetEnabledFn = LbResult (*)(std::int32_t address, std::int32_t* enabled);
using LbGetDutyCycleEnabledFn = LbResult (*)(std::int32_t address, std::int32_t* enabled);
using LbStartSocketExplicitFn = LbResult (*)(const char* folder, const char* port);
using LbStopSocketFn = LbResult (*)();
}

// The entry points, in binding order.
struct LadyBugEntryPoints {
  LbSensorCntFn LB_SensorCnt = nullptr;
  LbGetAddressIdxFn LB_GetAddress_Idx = nullptr;
  LbInitializeSensorAddrFn LB_InitializeSensor_Addr = nullptr;
  LbMeasureCWFn LB_MeasureCW = nullptr;
  LbSetAveragesFn LB_SetAverages = nullptr;
  LbGetAveragesFn LB_GetAverages = nullptr;
  LbSetFrequencyFn LB_SetFrequency = nullptr;
  LbSetMeasurementPowerUnitsFn LB_SetMeasurementPowerUnits = nullptr;
  LbGetMeasurementPowerUnitsFn LB_GetMeasurementPowerUnits = nullptr;
  LbGetModelNumberAddrFn LB_GetModelNumber_Addr = nullptr;
  LbGetOffsetFn LB_GetOffset = nullptr;
  LbGetOffsetEnabledFn LB_GetOffsetEnabled = nullptr;
  LbGetDutyCycleEnabledFn LB_GetDutyCycleEnabled = nullptr;
  LbStartSocketExplicitFn StartSocketExplicit = nullptr;
  LbStopSocketFn StopSocket = nullptr;
};

inline constexpr const char* kLadyBugLibraryEnv = "ORBEL_LADYBUG_LIBRARY";
inline constexpr const char* kVendorLadyBugLibrary = "libLB_API2.so";

std::string LadyBugLibraryPath();

}  // namespace orbel::platform::powersensor
