// The marker functions: a marker's value, its search, the marker-to functions, the marker math
// results and the marker table. Each addresses the channel's trace (the trace form when the
// selector names one); the marker math lists and the table land in the transfer buffer first,
// so a failed read leaves the caller's outputs as they were.
#include "ividriver/zelna.h"

#include "ividriver/frame/command_header.h"
#include "ividriver/frame/counted_list.h"
#include "ividriver/frame/instrument_frame.h"

#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelna = orbel::zelna;
using zelna::InstrumentCall;
using zelna::Requires;
using zelna::RunInstrumentCall;
using zelna::Status;

namespace {

using Pointers = std::initializer_list<std::pair<const void*, const char*>>;

Status CheckMarker(InstrumentCall& c, bool marker) {
  const zelna::SelectorPart& m = c.Selector().marker;
  if (marker && m.missing) return c.Fail(zelna::kMissingParameter);
  return marker && m.outOfRange ? c.Fail(zelna::kInvalidMarker) : zelna::kSuccess;
}

// The checks after the channel's: the marker when the function has one, the outputs in their
// order, then a named trace's range.
Status CheckMarkerCall(InstrumentCall& c, bool marker, Pointers outputs) {
  if (const Status st = CheckMarker(c, marker); st != zelna::kSuccess) return st;
  if (const Status st = c.NeedPointers(outputs); st != zelna::kSuccess) return st;
  return c.CheckNamedTrace();
}

std::optional<int> NamedTrace(const InstrumentCall& c) {
  return c.NamesTrace() ? std::optional<int>(c.Trace()) : std::nullopt;
}

// The header of the call's channel, its trace when named, and its marker when it has one.
std::string Header(const InstrumentCall& c, const char* header, bool marker) {
  if (marker) return zelna::ChannelTraceHeader(header, c.Channel(), NamedTrace(c), {c.Selector().marker.number});
  return zelna::ChannelTraceHeader(header, c.Channel(), NamedTrace(c));
}

// A marker's command without a value.
ViStatus MarkerCommand(ViSession vi, ViConstString selector, const char* header) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = CheckMarkerCall(c, true, {}); st != zelna::kSuccess) return st;
    return c.Send("%s\n", Header(c, header, true).c_str());
  });
}

// A marker math list of exactly outputs.size() reals, copied to the outputs in their order.
ViStatus MathList(ViSession vi, ViConstString selector, const char* header, bool marker,
                  std::initializer_list<std::pair<ViReal64*, const char*>> outputs) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    const auto n = static_cast<ViInt32>(outputs.size());
    if (const Status st = CheckMarker(c, marker); st != zelna::kSuccess) return st;
    for (const auto& [p, name] : outputs)
      if (const Status st = c.NeedPointer(p, name); st != zelna::kSuccess) return st;
    if (const Status st = c.Reserve(8 * outputs.size()); st != zelna::kSuccess) return st;
    if (const Status st = c.CheckNamedTrace(); st != zelna::kSuccess) return st;
    ViInt32 count = n;
    auto* values = reinterpret_cast<double*>(c.Session().transfer.data());
    if (const Status st = c.Query("%s?\n", "%,#lf", Header(c, header, marker).c_str(), &count, values); st < 0) return st;
    if (count != n) return c.Fail(zelna::kUnexpectedResponse);
    std::size_t i = 0;
    for (const auto& output : outputs) std::memcpy(output.first, values + i++, sizeof(double));
    return zelna::kSuccess;
  });
}

}  // namespace

extern "C" {

ViStatus ZelNA_GetMarkerValue(ViSession vi, ViConstString selector, ViReal64* firstValue, ViReal64* secondValue) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = CheckMarkerCall(c, true, {{firstValue, "firstValue"}, {secondValue, "secondValue"}});
        st != zelna::kSuccess)
      return st;
    double first = 0, second = 0;
    const std::string header = Header(c, "CALCulate%d:MARKer%d:Y", true);
    if (const Status st = c.Query("%s?\n", "%le,%le", header.c_str(), &first, &second); st < 0) return st;
    *firstValue = first;
    *secondValue = second;
    return zelna::kSuccess;
  });
}

ViStatus ZelNA_MarkerFunctionExecute(ViSession vi, ViConstString selector) {
  return MarkerCommand(vi, selector, "CALCulate%d:MARKer%d:FUNCtion:EXECute");
}

ViStatus ZelNA_MarkerFunctionsMarkerStart(ViSession vi, ViConstString selector) {
  return MarkerCommand(vi, selector, ":CALCulate%d:MARKer%d:SET STAR");
}

ViStatus ZelNA_MarkerFunctionsMarkerStop(ViSession vi, ViConstString selector) {
  return MarkerCommand(vi, selector, ":CALCulate%d:MARKer%d:SET STOP");
}

ViStatus ZelNA_MarkerFunctionsMarkerCenter(ViSession vi, ViConstString selector) {
  return MarkerCommand(vi, selector, ":CALCulate%d:MARKer%d:SET CENT");
}

ViStatus ZelNA_MarkerFunctionsMarkerRefValue(ViSession vi, ViConstString selector) {
  return MarkerCommand(vi, selector, ":CALCulate%d:MARKer%d:SET RLEV");
}

ViStatus ZelNA_MarkerFunctionsMarkerDelay(ViSession vi, ViConstString selector) {
  return MarkerCommand(vi, selector, ":CALCulate%d:MARKer%d:SET DEL");
}

ViStatus ZelNA_QueryMarkerMathStatistics(ViSession vi, ViConstString selector, ViReal64* mean, ViReal64* sdev,
                                         ViReal64* peakpeak) {
  return MathList(vi, selector, ":CALCulate%d:MSTatistics:DATA", false,
                  {{mean, "mean"}, {sdev, "sdev"}, {peakpeak, "peakpeak"}});
}

ViStatus ZelNA_QueryMarkerMathBandwidth(ViSession vi, ViConstString selector, ViReal64* bandwidth,
                                        ViReal64* centerFreq, ViReal64* qvalue, ViReal64* loss) {
  return MathList(vi, selector, ":CALCulate%d:MARKer%d:BWIDth:DATA", true,
                  {{bandwidth, "bandwidth"}, {centerFreq, "centerFreq"}, {qvalue, "qvalue"}, {loss, "loss"}});
}

ViStatus ZelNA_QueryMarkerMathFlatness(ViSession vi, ViConstString selector, ViReal64* span, ViReal64* gain,
                                       ViReal64* slope, ViReal64* flatness) {
  return MathList(vi, selector, ":CALCulate%d:MARKer:MATH:FLATness:DATA", false,
                  {{span, "span"}, {gain, "gain"}, {slope, "slope"}, {flatness, "flatness"}});
}

ViStatus ZelNA_QueryMarkerTableData(ViSession vi, ViConstString selector, ViInt32* markerONCount, ViInt32 arraySize,
                                    ViReal64 stimulusValues[], ViReal64 realValues[], ViReal64 imageValues[]) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = CheckMarkerCall(c, false,
                                          {{markerONCount, "markerONCount"},
                                           {stimulusValues, "stimulusValues"},
                                           {realValues, "realValues"},
                                           {imageValues, "imageValues"}});
        st != zelna::kSuccess)
      return st;
    if (const Status st = c.NeedSize(arraySize, "arraySize"); st != zelna::kSuccess) return st;
    // The count and at most 16 markers of three reals.
    zelna::ReceivedReals received;
    if (const Status st = c.QueryReals(Header(c, "CALCulate%d:MARKer:DATA?", false), 49, received); st != zelna::kSuccess)
      return st;
    std::vector<double> reals(received.count);
    for (std::size_t i = 0; i < reals.size(); ++i) reals[i] = received[i];
    const auto table = zelna::ReadCountedList(reals, 3, 16, arraySize);
    if (!table) return c.Fail(zelna::kUnexpectedResponse);
    *markerONCount = table->count;
    for (std::size_t i = 0; i < table->entries; ++i) {
      stimulusValues[i] = table->first[3 * i];
      realValues[i] = table->first[3 * i + 1];
      imageValues[i] = table->first[3 * i + 2];
    }
    return zelna::kSuccess;
  });
}

// Kept for clients of the interface: it answers for an open session and touches nothing else.
ViStatus ZelNA_QueryMarkerMathRFFilterStats(ViSession vi, ViConstString, ViReal64*, ViReal64*, ViReal64*, ViReal64*,
                                            ViReal64*, ViReal64*, ViReal64*) {
  return zelna::Guarded([&] {
    std::shared_ptr<zelna::SessionData> s;
    return zelna::FetchSession(vi, s);
  });
}

}  // extern "C"
