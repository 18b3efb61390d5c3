#pragma once
// The targets of the CALCulate headers that address a trace, and the registration of a twin
// pair. Every "CALCulate#[:SELected]:X" header has its "CALCulate#:TRACe#:X" twin: the first
// works on the active trace of channel # (only the channel is checked, 201), the second on
// trace # of channel # (201, then 202); both run one body with the same parameter, model
// operation and reply. Suffixes are 1-based, the program's indices 0-based.
#include <functional>
#include <string>
#include <utility>

#include "scpi/commands/command_handlers.h"
#include "scpi/commands/handler_bindings.h"
#include "scpi/parser/parameters.h"
#include "scpi/parser/scpi_parser.h"
#include "trace/trace_accessors.h"

namespace orbel {

inline int CalculateChannelOf(const HeaderSuffixes& s) { return static_cast<int>(s[0]) - 1; }
inline int CalculateSecondOf(const HeaderSuffixes& s) { return static_cast<int>(s[1]) - 1; }

// The two resolvers of the twins, in the channels of the parser's session.
inline TTrace& SelectedTrace(const CScpiParser& parser, const HeaderSuffixes& s) {
  return GetActiveTrace(ChannelsOf(parser), CalculateChannelOf(s));
}
inline TTrace& IndexedTrace(const CScpiParser& parser, const HeaderSuffixes& s) {
  return GetTrace(ChannelsOf(parser), CalculateChannelOf(s), CalculateSecondOf(s));
}

using TraceResolver = TTrace& (*)(const CScpiParser&, const HeaderSuffixes&);

// When a setting reads its parameter. Most read it before they resolve the trace in both forms
// (a parameter error before 201); some of the TRACe# form resolve first (201 and 202 before
// the parameter error), while their [:SELected] twin still reads first.
enum class TwinCheckOrder { ParameterFirst, IndexedTraceFirst };

// A setting of one parameter: Read converts it (ReadBool, ReadReal, ReadCharData, ...),
// Apply (a member of TTrace or a function of the trace and the value) takes it.
template <auto Read, auto Apply, TraceResolver Resolve, bool ResolveFirst>
void TraceSettingHandler(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  if constexpr (ResolveFirst) {
    TTrace& trace = Resolve(parser, s);
    auto value = Read(p[0]);
    std::invoke(Apply, trace, std::move(value));
  } else {
    auto value = Read(p[0]);
    std::invoke(Apply, Resolve(parser, s), std::move(value));
  }
}

template <auto Read, auto Apply, TwinCheckOrder Order = TwinCheckOrder::ParameterFirst>
void SetTwinSetting(CommandHandlerTable& table, CommandId selected, CommandId indexed) {
  table.Set(selected, TraceSettingHandler<Read, Apply, SelectedTrace, false>);
  table.Set(indexed, TraceSettingHandler<Read, Apply, IndexedTrace, Order == TwinCheckOrder::IndexedTraceFirst>);
}

// A command without parameter or a query: Body(parser, trace).
template <auto Body, TraceResolver Resolve>
void TraceBodyHandler(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  Body(parser, Resolve(parser, s));
}

template <auto Body>
void SetTwinBody(CommandHandlerTable& table, CommandId selected, CommandId indexed) {
  table.Set(selected, TraceBodyHandler<Body, SelectedTrace>);
  table.Set(indexed, TraceBodyHandler<Body, IndexedTrace>);
}

// ---- bindings to a part of the trace (its markers, limit tables, channel ...): Part(trace)
// gives the part, Member is its setter, getter or field, Write the reply's writer.
inline TTrace& PartTrace(TTrace& trace) { return trace; }
inline TraceTimeDomain& PartTimeDomain(TTrace& trace) { return trace.TimeDomain(); }
inline TraceLimits& PartLimits(TTrace& trace) { return trace.Limits(); }
inline TraceMemories& PartMemories(TTrace& trace) { return trace.Memories(); }
inline TraceSearches& PartSearches(TTrace& trace) { return trace.Searches(); }
inline TraceScales& PartScales(TTrace& trace) { return trace.Scales(); }
inline TraceResponse& PartResponse(TTrace& trace) { return trace.Response(); }
inline TMarkers& PartMarkers(TTrace& trace) { return trace.Markers(); }
inline TLimitLine& PartLimitLine(TTrace& trace) { return trace.Limits().GetLimitLine(); }
inline TRippleLimit& PartRippleLimit(TTrace& trace) { return trace.Limits().GetRippleLimit(); }
inline TChannel& PartChannel(TTrace& trace) { return trace.Channel(); }
inline const TraceSettings& PartSettings(TTrace& trace) { return trace.Settings(); }

// An Apply of SetTwinSetting.
template <auto Part, auto Member>
constexpr auto OnPart = [](TTrace& trace, auto value) { std::invoke(Member, Part(trace), value); };

// A Body of SetTwinBody.
template <auto Part, auto Member, auto Write>
void WriteOfPart(CScpiParser& parser, TTrace& trace) {
  std::invoke(Write, parser, std::invoke(Member, Part(trace)));
}

inline constexpr auto kWriteBool = &CScpiParser::WriteBool;
inline constexpr auto kWriteReal = &CScpiParser::WriteReal;
inline constexpr auto kWriteInt = &CScpiParser::WriteInt;
inline constexpr auto kWriteRealBlock = &CScpiParser::WriteRealBlock;
inline void WriteTextReply(CScpiParser& parser, const std::string& text) { parser.WriteText(text); }

}  // namespace orbel
