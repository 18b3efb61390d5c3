#pragma once
// The status codes the driver library returns itself; their texts are the status table's
// (status_table.h). VISA codes come from platform/visa/visa_status.h.
#include <cstdint>

namespace orbel::zelna {

using Status = std::int32_t;
constexpr Status Code(std::uint32_t code) { return static_cast<Status>(code); }

inline constexpr Status kSuccess = 0;
inline constexpr Status kFailureCannotRecover = Code(0xBFFA0000);
inline constexpr Status kInvalidValue = Code(0xBFFA0010);
inline constexpr Status kInvalidParameter = Code(0xBFFA000F);
inline constexpr Status kNotSupportedProperty = Code(0xBFFA0012);
inline constexpr Status kNotSupportedValue = Code(0xBFFA0013);
inline constexpr Status kNotConnected = Code(0xBFFA001D);
// Stored with a description of its own ("Invalid CalKit index", "Invalid marker index").
inline constexpr Status kInvalidIndexValue = Code(0xBFFA004C);
inline constexpr Status kOutOfMemory = Code(0xBFFA0056);
inline constexpr Status kNullPointer = Code(0xBFFA0058);
inline constexpr Status kUnexpectedResponse = Code(0xBFFA0059);
inline constexpr Status kSimulationStateFixed = Code(0xBFFA0062);
inline constexpr Status kInvalidSession = Code(0xBFFA1190);
inline constexpr Status kGeneral = Code(0xBFFA4000);
inline constexpr Status kInvalidSessionData = Code(0xBFFA4003);
inline constexpr Status kAttributeNotRecognized = Code(0xBFFA4004);
inline constexpr Status kAttributeReadOnly = Code(0xBFFA4006);
inline constexpr Status kAttributeWriteOnly = Code(0xBFFA4007);
inline constexpr Status kUnknownResource = Code(0xBFFA4008);
// The analyzer's error numbers: 0xBFFA5000 and the decimal digits read as hexadecimal digits.
inline constexpr Status kMissingParameter = Code(0xBFFA5109);
inline constexpr Status kInvalidChannel = Code(0xBFFA5201);
inline constexpr Status kInvalidTrace = Code(0xBFFA5202);
inline constexpr Status kInvalidMarker = Code(0xBFFA5203);
inline constexpr Status kInvalidPort = Code(0xBFFA5221);
inline constexpr Status kIllegalParameter = Code(0xBFFA5224);
inline constexpr Status kInvalidStandard = Code(0xBFFA5237);
inline constexpr Status kModuleNotReady = Code(0xBFFA5241);

// Whether a failure is VISA's own (its codes 0xBFFF0000 and up), not the analyzer's or the driver's.
constexpr bool IsVisaFailure(Status s) { return (static_cast<std::uint32_t>(s) & 0xFFFF0000u) == 0xBFFF0000u; }

// The status of an error the analyzer reported (n ≠ 0): for 100 ≤ |n| ≤ 999 the table's code
// (error −221 gives 0xBFFA5221), else 0xBFFA5000 − |n|.
Status AnalyzerErrorStatus(long number);

}  // namespace orbel::zelna
