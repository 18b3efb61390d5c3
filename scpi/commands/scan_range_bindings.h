#pragma once
// Handlers made from a setter, getter or field of the channel's scan range, which the first
// header suffix names (1-based; the checked accessor raises 201) among the channels of the
// parser's session: the shared bindings of scpi/commands/handler_bindings.h with the channel's
// range as the object's way in. A setting reads its parameter before it looks the channel up.
#include <type_traits>

#include "model/channel/channel_accessors.h"
#include "scpi/commands/handler_bindings.h"

namespace orbel {

inline int ChannelIndexOf(const HeaderSuffixes& s) { return static_cast<int>(s[0]) - 1; }
inline TChannel& ChannelOf(const CScpiParser& parser, const HeaderSuffixes& s) {
  return GetChannel(ChannelsOf(parser), ChannelIndexOf(s));
}
inline TScanRange& ScanRangeOf(const CScpiParser& parser, const HeaderSuffixes& s) {
  return GetScanRange(ChannelsOf(parser), ChannelIndexOf(s));
}
// The second suffix (a port or an input) as a 0-based index.
inline int SecondIndexOf(const HeaderSuffixes& s) { return static_cast<int>(s[1]) - 1; }

// The part of the channel's range that declares Member: the sweep plan, the raw range, the
// corrected range's settings (read-only: their changes go through the range's setters) or the
// corrected range itself.
template <class T>
struct MemberOwner;
template <class T, class C>
struct MemberOwner<T C::*> {
  using type = C;
};
template <auto Member>
decltype(auto) RangePartOf(const CScpiParser& parser, const HeaderSuffixes& s) {
  using Owner = typename MemberOwner<decltype(Member)>::type;
  if constexpr (std::is_base_of_v<Owner, TStimulusRange>)
    return (ScanRangeOf(parser, s).Plan());
  else if constexpr (std::is_base_of_v<Owner, TRawScanRange>)
    return (ScanRangeOf(parser, s).Raw());
  else if constexpr (std::is_same_v<Owner, CorrectionSettings>)
    return (ScanRangeOf(parser, s).Switches());
  else if constexpr (std::is_same_v<Owner, SimulatorSettings>)
    return (ScanRangeOf(parser, s).Fixture());
  else
    return (ScanRangeOf(parser, s));
}

// A real with MINimum/MAXimum (taken as -1e100 and +1e100 for the setter to clamp) and units.
template <auto Member>
constexpr CommandHandler SetRangeLevel = SetBy<ReadPowerLevel, RangePartOf<Member>, Member>;
template <auto Member>
constexpr CommandHandler SetRangeReal = SetBy<ReadReal, RangePartOf<Member>, Member>;
template <auto Member>
constexpr CommandHandler SetRangeInteger = SetBy<ReadInteger, RangePartOf<Member>, Member>;
template <auto Member>
constexpr CommandHandler SetRangeBool = SetBy<ReadBool, RangePartOf<Member>, Member>;
template <auto Member>
constexpr CommandHandler SetRangeText = SetBy<ReadCharData, RangePartOf<Member>, Member>;

template <auto Member>
constexpr CommandHandler WriteRangeReal = WriteBy<&CScpiParser::WriteReal, RangePartOf<Member>, Member>;
template <auto Member>
constexpr CommandHandler WriteRangeInt = WriteBy<&CScpiParser::WriteInt, RangePartOf<Member>, Member>;
template <auto Member>
constexpr CommandHandler WriteRangeBool = WriteBy<&CScpiParser::WriteBool, RangePartOf<Member>, Member>;
template <auto Member>
constexpr CommandHandler WriteRangeText = WriteBy<&CScpiParser::WriteString, RangePartOf<Member>, Member>;

}  // namespace orbel
