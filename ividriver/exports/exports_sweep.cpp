// The sweep functions: points and sweep type, frequency and power ranges, the segment table
// and its files. Reals go with 17 significant digits, so the analyzer gets the very double.
#include "ividriver/zelna.h"

#include "ividriver/frame/instrument_frame.h"
#include "ividriver/frame/segment_list.h"

#include <string>
#include <vector>

namespace zelna = orbel::zelna;
using zelna::InstrumentCall;
using zelna::Requires;
using zelna::RunInstrumentCall;
using zelna::Status;

namespace {

// A channel's pair of reals in one command.
ViStatus configurePair(ViSession vi, ViConstString selector, const char* format, ViReal64 a, ViReal64 b) {
  return RunInstrumentCall(vi, selector, Requires::Channel,
                           [&](InstrumentCall& c) { return c.Send(format, c.Channel(), a, b); });
}

// A segment table file command with its quoted name.
ViStatus segmentFile(ViSession vi, ViConstString selector, const char* format, ViConstString fileName) {
  return RunInstrumentCall(vi, selector, Requires::Nothing,
                           [&](InstrumentCall& c) { return c.SendQuoted(format, fileName, "fileName"); });
}

}  // namespace

extern "C" {

ViStatus ZelNA_ConfigureSweep(ViSession vi, ViConstString selector, ViInt32 points, ViInt32 sweepType) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    switch (sweepType) {
      case 0: return c.Send(":SENSe%d:SWEep:POINts %ld;TYPE LIN\n", c.Channel(), long{points});
      case 1: return c.Send(":SENSe%d:SWEep:POINts %ld;TYPE LOG\n", c.Channel(), long{points});
      case 2: return c.Send(":SENSe%d:SWEep:TYPE SEGM\n", c.Channel());
      case 3: return c.Send(":SENSe%d:SWEep:POINts %ld;TYPE POW\n", c.Channel(), long{points});
      default: return c.Fail(zelna::kNotSupportedProperty);
    }
  });
}

ViStatus ZelNA_ConfigureFrequencyCenterSpan(ViSession vi, ViConstString selector, ViReal64 center, ViReal64 span) {
  return configurePair(vi, selector, ":SENSe%d:FREQuency:CENTer %.16le;SPAN %.16le\n", center, span);
}

ViStatus ZelNA_ConfigureFrequencyStartStop(ViSession vi, ViConstString selector, ViReal64 start, ViReal64 stop) {
  return configurePair(vi, selector, ":SENSe%d:FREQuency:STARt %.16le;STOP %.16le\n", start, stop);
}

ViStatus ZelNA_ConfigurePowerStartStop(ViSession vi, ViConstString selector, ViReal64 start, ViReal64 stop) {
  return configurePair(vi, selector, ":SOURce%d:POWer:STARt %.16le;STOP %.16le\n", start, stop);
}

ViStatus ZelNA_ConfigurePowerCenterSpan(ViSession vi, ViConstString selector, ViReal64 center, ViReal64 span) {
  return configurePair(vi, selector, ":SOURce%d:POWer:CENTer %.16le;SPAN %.16le\n", center, span);
}

ViStatus ZelNA_SetSegmentData(ViSession vi, ViConstString selector, ViInt32 segmentCount,
                              const ViReal64 startFrequencies[], const ViReal64 stopFrequencies[],
                              const ViInt32 numberPoints[], ViBoolean listIFBW, const ViReal64 ifbwValues[],
                              ViBoolean listPower, const ViReal64 powerValues[], ViBoolean listDelay,
                              const ViReal64 delayValues[], ViBoolean listTime, const ViReal64 timeValues[]) {
  (void)timeValues;  // the sweep times go as 0
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.NeedPointers({{startFrequencies, "startFrequencies"},
                                  {stopFrequencies, "stopFrequencies"}, {numberPoints, "numberPoints"},
                                  {ifbwValues, "ifbwValues"}, {powerValues, "powerValues"},
                                  {delayValues, "delayValues"}}); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedSize(segmentCount, "segmentCount"); st != zelna::kSuccess) return st;
    const zelna::SegmentFlags flags{listIFBW, listPower, listDelay, listTime};
    std::string text = "SENSe" + std::to_string(c.Channel()) + ":SEGMent:DATA ";
    if (const Status st = c.ReserveText(text, zelna::SegmentListBytes(segmentCount, flags)); st != zelna::kSuccess)
      return st;
    zelna::AppendSegmentList(text, segmentCount, flags,
                             {startFrequencies, stopFrequencies, numberPoints, ifbwValues, powerValues, delayValues});
    return c.Send("%s\n", text.c_str());
  });
}

ViStatus ZelNA_GetSegmentData(ViSession vi, ViConstString selector, ViInt32 bufferSize, ViInt32* segmentCount,
                              ViReal64 startFrequencies[], ViReal64 stopFrequencies[], ViInt32 numberPoints[],
                              ViBoolean* listIFBW, ViReal64 ifbwValues[], ViBoolean* listPower,
                              ViReal64 powerValues[], ViBoolean* listDelay, ViReal64 delayValues[],
                              ViBoolean* listTime) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.NeedPointers({{segmentCount, "segmentCount"},
                                  {startFrequencies, "startFrequencies"}, {stopFrequencies, "stopFrequencies"},
                                  {numberPoints, "numberPoints"}, {listIFBW, "listIFBW"}, {listPower, "listPower"},
                                  {listDelay, "listDelay"}, {listTime, "listTime"}, {ifbwValues, "ifbwValues"},
                                  {powerValues, "powerValues"}, {delayValues, "delayValues"}}); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedSize(bufferSize, "bufferSize"); st != zelna::kSuccess) return st;
    // Seven reals a segment and the header's seven.
    zelna::ReceivedReals received;
    if (const Status st = c.QueryReals("SENSe" + std::to_string(c.Channel()) + ":SEGMent:DATA?",
                                       7 * (static_cast<std::uint64_t>(bufferSize) + 1), received);
        st != zelna::kSuccess)
      return st;
    std::vector<double> reals(received.count);
    for (std::size_t i = 0; i < reals.size(); ++i) reals[i] = received[i];
    const auto table = zelna::ReadSegmentList(reals.data(), reals.size(), bufferSize);
    if (!table) return c.Fail(zelna::kUnexpectedResponse);
    *segmentCount = table->count;
    *listIFBW = static_cast<ViBoolean>(table->flags.ifbw);
    *listPower = static_cast<ViBoolean>(table->flags.power);
    *listDelay = static_cast<ViBoolean>(table->flags.delay);
    *listTime = static_cast<ViBoolean>(table->flags.time);
    for (std::size_t i = 0; i < table->segments.size(); ++i) {
      const zelna::Segment& s = table->segments[i];
      startFrequencies[i] = s.start;
      stopFrequencies[i] = s.stop;
      numberPoints[i] = s.points;
      if (table->flags.ifbw == 1) ifbwValues[i] = s.ifbw;
      if (table->flags.power == 1) powerValues[i] = s.power;
      if (table->flags.delay == 1) delayValues[i] = s.delay;
    }
    return zelna::kSuccess;
  });
}

ViStatus ZelNA_SaveSegmentTable(ViSession vi, ViConstString selector, ViConstString fileName) {
  return segmentFile(vi, selector, ":MMEMory:STORe:SEGMent \"%s\"\n", fileName);
}

ViStatus ZelNA_RecallSegmentTable(ViSession vi, ViConstString selector, ViConstString fileName) {
  return segmentFile(vi, selector, ":MMEMory:LOAD:SEGMent \"%s\"\n", fileName);
}

}  // extern "C"
