#pragma once
// Handlers made from a setter, getter or field of the channel's scan range, which the first
// header suffix names (1-based; the checked accessor raises 201). A setting reads its parameter
// before it looks the channel up. They convert only; the checks are the member's own.
#include <cstdint>
#include <functional>

#include "model/channel_accessors.h"
#include "scpi/command_handlers.h"
#include "scpi/parameters.h"
#include "scpi/scpi_parser.h"

namespace orbel {

inline int ChannelIndexOf(const HeaderSuffixes& s) { return static_cast<int>(s[0]) - 1; }
inline TScanRange& ScanRangeOf(const HeaderSuffixes& s) { return GetScanRange(ChannelIndexOf(s)); }
// The second suffix (a port or an input) as a 0-based index.
inline int SecondIndexOf(const HeaderSuffixes& s) { return static_cast<int>(s[1]) - 1; }

// The first parameter through a reader of scpi/parameters.h, to the member.
template <auto Read, auto Member>
void SetRangeBy(CScpiParser&, const ParsedParameters& p, const HeaderSuffixes& s) {
  const auto v = Read(p[0]);
  std::invoke(Member, ScanRangeOf(s), v);
}

// The member's value through a writer of the parser.
template <auto Write, auto Member>
void WriteRangeBy(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  (parser.*Write)(std::invoke(Member, ScanRangeOf(s)));
}

// A real with MINimum/MAXimum (taken as -1e100 and +1e100 for the setter to clamp) and units.
template <auto Member>
constexpr CommandHandler SetRangeLevel = SetRangeBy<ReadPowerLevel, Member>;
template <auto Member>
constexpr CommandHandler SetRangeReal = SetRangeBy<ReadReal, Member>;
template <auto Member>
constexpr CommandHandler SetRangeInteger = SetRangeBy<ReadInteger, Member>;
template <auto Member>
constexpr CommandHandler SetRangeBool = SetRangeBy<ReadBool, Member>;
template <auto Member>
constexpr CommandHandler SetRangeText = SetRangeBy<ReadCharData, Member>;

template <auto Member>
constexpr CommandHandler WriteRangeReal = WriteRangeBy<&CScpiParser::WriteReal, Member>;
template <auto Member>
constexpr CommandHandler WriteRangeInt = WriteRangeBy<&CScpiParser::WriteInt, Member>;
template <auto Member>
constexpr CommandHandler WriteRangeBool = WriteRangeBy<&CScpiParser::WriteBool, Member>;
template <auto Member>
constexpr CommandHandler WriteRangeText = WriteRangeBy<&CScpiParser::WriteString, Member>;

}  // namespace orbel
