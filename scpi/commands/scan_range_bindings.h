#pragma once
// Handlers made from a setter, getter or field of the channel's scan range, which the first
// header suffix names (1-based; the checked accessor raises 201): the shared bindings of
// scpi/commands/handler_bindings.h with the channel's range as the object's way in. A setting reads its
// parameter before it looks the channel up.
#include "model/channel/channel_accessors.h"
#include "scpi/commands/handler_bindings.h"

namespace orbel {

inline int ChannelIndexOf(const HeaderSuffixes& s) { return static_cast<int>(s[0]) - 1; }
inline TScanRange& ScanRangeOf(const HeaderSuffixes& s) { return GetScanRange(ChannelIndexOf(s)); }
// The second suffix (a port or an input) as a 0-based index.
inline int SecondIndexOf(const HeaderSuffixes& s) { return static_cast<int>(s[1]) - 1; }

// A real with MINimum/MAXimum (taken as -1e100 and +1e100 for the setter to clamp) and units.
template <auto Member>
constexpr CommandHandler SetRangeLevel = SetBy<ReadPowerLevel, ScanRangeOf, Member>;
template <auto Member>
constexpr CommandHandler SetRangeReal = SetBy<ReadReal, ScanRangeOf, Member>;
template <auto Member>
constexpr CommandHandler SetRangeInteger = SetBy<ReadInteger, ScanRangeOf, Member>;
template <auto Member>
constexpr CommandHandler SetRangeBool = SetBy<ReadBool, ScanRangeOf, Member>;
template <auto Member>
constexpr CommandHandler SetRangeText = SetBy<ReadCharData, ScanRangeOf, Member>;

template <auto Member>
constexpr CommandHandler WriteRangeReal = WriteBy<&CScpiParser::WriteReal, ScanRangeOf, Member>;
template <auto Member>
constexpr CommandHandler WriteRangeInt = WriteBy<&CScpiParser::WriteInt, ScanRangeOf, Member>;
template <auto Member>
constexpr CommandHandler WriteRangeBool = WriteBy<&CScpiParser::WriteBool, ScanRangeOf, Member>;
template <auto Member>
constexpr CommandHandler WriteRangeText = WriteBy<&CScpiParser::WriteString, ScanRangeOf, Member>;

}  // namespace orbel
