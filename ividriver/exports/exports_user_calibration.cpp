// The user calibration functions: the method and its ports, each standard's measurement (and
// the power and receiver steps), apply, cancel, reset, the information text of a port pair and
// the unknown-thru completion. A measurement's command answers when the analyzer has taken it,
// so clients raise the session's time-out around long steps.
#include "ividriver/zelna.h"

#include "ividriver/frame/command_header.h"
#include "ividriver/frame/instrument_frame.h"
#include "ividriver/frame/reply_text.h"

#include <iterator>
#include <optional>
#include <span>
#include <string>

namespace zelna = orbel::zelna;
using zelna::InstrumentCall;
using zelna::Requires;
using zelna::RunInstrumentCall;
using zelna::Status;

namespace {

// A calibration type's method word and how many ports it takes; one-port types read the last
// port, two-port types the first then the second.
struct Method {
  // Sent as it stands behind METHod: in the command, while ports is the number of port numbers
  // that follow it.
  const char* word;
  int ports;
};
// The row's index is the calibration type a client passes, so the order is part of the interface:
// type 3 is SOLT1 with one port, type 8 is TRL2 with two. A row put in the middle would shift the
// types behind it.
constexpr Method kMethods[] = {{"OPEN", 1},  {"SHORt", 1}, {"THRU", 2}, {"SOLT1", 1}, {"ERES", 2}, {"SOLT2", 2},
                               {"SOLT3", 3}, {"SOLT4", 4}, {"TRL2", 2}, {"TRL3", 3},  {"TRL4", 4}};

// A type outside 0 to 10 gives nullptr, which both callers turn into kNotSupportedValue. The sign
// is tested before the array is indexed.
const Method* MethodOf(ViInt32 type) {
  return type >= 0 && type < static_cast<ViInt32>(std::size(kMethods)) ? &kMethods[type] : nullptr;
}

// The common end of both init functions. It puts the channel number in the header, so callers have
// the channel checked before they come here.
Status SendMethod(InstrumentCall& c, const Method& m, const std::string& ports) {
  return c.Send("SENSe%d:CORRection:COLLect:METHod:%s %s\n", c.Channel(), m.word, ports.c_str());
}

// The analyzer ports accepted by the measurement steps and the information query are 1 to 4.
bool IsPort(ViInt32 port) { return port >= 1 && port <= 4; }

// Sends a command whose only variable part is the channel. The format must hold exactly one %d, as
// no other argument is passed with it.
ViStatus ChannelCommand(ViSession vi, ViConstString selector, const char* format) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) { return c.Send(format, c.Channel()); });
}

}  // namespace

extern "C" {

ViStatus ZelNA_InitUserCal(ViSession vi, ViConstString selector, ViInt32 calibrationType, ViInt32 firstPort,
                           ViInt32 secondPort) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    const Method* m = MethodOf(calibrationType);
    // With only two port parameters, the three-port and four-port types are refused here: type 6
    // (SOLT3) has to go through ZelNA_InitNPortUserCal.
    if (!m || m->ports > 2) return c.Fail(zelna::kNotSupportedValue);
    // One-port types take the last port.
    const ViInt32 ports[] = {m->ports == 1 ? secondPort : firstPort, secondPort};
    // The span covers only as many entries as the method has ports. With ports 1 and 2, type 3
    // (SOLT1) passes just 2, and type 5 (SOLT2) passes 1 then 2.
    return SendMethod(c, *m, zelna::JoinPorts(std::span<const ViInt32>(ports, static_cast<std::size_t>(m->ports))));
  });
}

ViStatus ZelNA_InitNPortUserCal(ViSession vi, ViConstString selector, ViInt32 calibrationType, const ViInt32 portList[]) {
  // Nothing is required up front, so that a null list is reported before a missing channel; the
  // channel is then checked by hand.
  return RunInstrumentCall(vi, selector, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.NeedPointer(portList, "portList"); st != zelna::kSuccess) return st;
    if (const Status st = c.Check(Requires::Channel); st != zelna::kSuccess) return st;
    const Method* m = MethodOf(calibrationType);
    if (!m) return c.Fail(zelna::kNotSupportedValue);
    // No length comes with portList, so the method decides it: the caller's array must hold at
    // least m->ports entries, four of them for type 7 (SOLT4).
    return SendMethod(c, *m, zelna::ReversedPortList(portList, m->ports));
  });
}

ViStatus ZelNA_PerformCalibrationAction(ViSession vi, ViConstString selector, ViInt32 firstPort, ViInt32 secondPort,
                                        ViInt32 calibrationAction) {
  return RunInstrumentCall(vi, selector, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    // Each action uses the second port, so it is checked first, and a bad one is reported ahead of
    // a channel error.
    if (!IsPort(secondPort)) return c.Fail(zelna::kInvalidPort);
    if (const Status st = c.Check(Requires::Channel); st != zelna::kSuccess) return st;
    const int ch = c.Channel();
    // Only these actions send the first port. For the others it is ignored and not checked: action
    // 0 with ports 0 and 2 sends OPEN 2.
    const bool twoPorts = calibrationAction == 3 || calibrationAction == 4 || calibrationAction == 6;
    if (twoPorts && !IsPort(firstPort)) return c.Fail(zelna::kInvalidPort);
    switch (calibrationAction) {
      // The braces hand %d a plain int whatever integer type ViInt32 is, and the compiler refuses
      // them if that would narrow the value.
      case 0: return c.Send(":SENSe%d:CORRection:COLLect:OPEN %d\n", ch, int{secondPort});
      case 1: return c.Send(":SENSe%d:CORRection:COLLect:SHORt %d\n", ch, int{secondPort});
      case 2: return c.Send(":SENSe%d:CORRection:COLLect:LOAD %d\n", ch, int{secondPort});
      case 3: return c.Send(":SENSe%d:CORRection:COLLect:THRU %d,%d\n", ch, int{firstPort}, int{secondPort});
      case 4: return c.Send(":SENSe%d:CORRection:COLLect:ISOLation %d,%d\n", ch, int{firstPort}, int{secondPort});
      case 5: return c.Send(":SOURce%d:POWer:PORT%d:CORRection:COLLect\n", ch, int{secondPort});
      case 6:
        // The first port becomes the receiver number in the header and the second the argument:
        // ports 1 and 2 give RECeiver1 and ACQuire 2.
        return c.Send(":SENSe%d:CORRection:RECeiver%d:COLLect:TCHannel:ACQuire %d\n", ch, int{firstPort}, int{secondPort});
      case 7: return c.Send(":SENSe%d:CORRection:RECeiver%d:COLLect:RCHannel:ACQuire\n", ch, int{secondPort});
      // An unknown action is found only after the second port and the channel have passed, so
      // their errors come first.
      default: return c.Fail(zelna::kNotSupportedValue);
    }
  });
}

ViStatus ZelNA_ApplyCalibration(ViSession vi, ViConstString selector) {
  return ChannelCommand(vi, selector, ":SENSe%d:CORRection:COLLect:SAVE\n");
}

ViStatus ZelNA_ApplySimplifiedCalibration(ViSession vi, ViConstString selector) {
  return ChannelCommand(vi, selector, ":SENSe%d:CORRection:COLLect:SIMPlified:SAVE\n");
}

// Stays below the COLLect node, whereas ZelNA_ResetCalibration sends its CLEar one level higher,
// to the correction itself.
ViStatus ZelNA_CancelCalibration(ViSession vi, ViConstString selector) {
  return ChannelCommand(vi, selector, ":SENSe%d:CORRection:COLLect:CLEar\n");
}

ViStatus ZelNA_ResetCalibration(ViSession vi, ViConstString selector) {
  return ChannelCommand(vi, selector, ":SENSe%d:CORRection:CLEar\n");
}

// The information text; the analyzer's errors are not asked for here.
ViStatus ZelNA_GetCalibrationInfo(ViSession vi, ViConstString selector, ViInt32 firstPort, ViInt32 secondPort,
                                  ViInt32 bufferSize, ViChar infoText[]) {
  return RunInstrumentCall(vi, selector, Requires::Channel, std::nullopt, zelna::StatusCheck::Never,
                           [&](InstrumentCall& c) -> Status {
                             if (!IsPort(firstPort) || !IsPort(secondPort)) return c.Fail(zelna::kInvalidPort);
                             if (const Status st = c.NeedPointer(infoText, "infoText"); st != zelna::kSuccess) return st;
                             if (const Status st = c.NeedSize(bufferSize, "bufferSize"); st != zelna::kSuccess) return st;
                             // One byte more than the 255 characters the query's format may store,
                             // which leaves room for the terminating zero.
                             char text[256] = {};
                             if (const Status st = c.Query("SENSe%d:CORRection:INFormation? %d,%d", "%255[^\n]",
                                                           c.Channel(), int{firstPort}, int{secondPort}, text);
                                 st < 0)
                               return st;
                             // Copied only after the query has succeeded, so a failed one leaves
                             // infoText as it was. The size must be positive here, since the cast
                             // would turn a negative one into a huge length.
                             if (bufferSize > 0) zelna::CopyText(text, infoText, static_cast<std::size_t>(bufferSize));
                             return zelna::kSuccess;
                           });
}

ViStatus ZelNA_PerformUnkThru2PortCal(ViSession vi, ViConstString selector, ViInt32 firstPort, ViInt32 secondPort) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) {
    return c.Send("SENSe%d:CORRection:COLLect:THRU:ADDition:FULL2:COMPlete %d,%d\n", c.Channel(), int{firstPort},
                  int{secondPort});
  });
}

}  // extern "C"
