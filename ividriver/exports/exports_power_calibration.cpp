// The power calibration functions: the sweep and the sensor's zeroing (both answer when the
// analyzer's procedure has ended), a port's power and loss tables read and written, the loss
// table files, and the automatic port extension measurement.
#include "ividriver/zelna.h"

#include "ividriver/frame/counted_list.h"
#include "ividriver/frame/instrument_frame.h"
#include "ividriver/frame/real_text.h"

#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace zelna = orbel::zelna;
using zelna::InstrumentCall;
using zelna::Requires;
using zelna::RunInstrumentCall;
using zelna::Status;

namespace {

// Channel and port both required, in that order.
Status CheckChannelPort(InstrumentCall& c) {
  const zelna::SelectorPart& p = c.Selector().port;
  if (p.missing) return c.Fail(zelna::kMissingParameter);
  return p.outOfRange ? c.Fail(zelna::kInvalidPort) : zelna::kSuccess;
}

template <typename Body>
ViStatus ChannelPortCall(ViSession vi, ViConstString selector, Body&& body) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = CheckChannelPort(c); st != zelna::kSuccess) return st;
    return body(c, c.Channel(), c.Selector().port.number);
  });
}

// The file command of the port's loss table.
ViStatus LossFile(ViSession vi, ViConstString selector, const char* format, ViConstString fileName) {
  return RunInstrumentCall(vi, selector, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (const Status st = CheckChannelPort(c); st != zelna::kSuccess) return st;
    std::string name;
    if (const Status st = c.Quoted(fileName, "fileName", name); st != zelna::kSuccess) return st;
    return c.Send(format, c.Selector().port.number, name.c_str());
  });
}

// The selector's port alone selected for the measurement, then the measurement; the analyzer's
// port count is checked before anything is selected.
ViStatus PortExtension(ViSession vi, ViConstString selector, const char* standard) {
  return ChannelPortCall(vi, selector, [&](InstrumentCall& c, int channel, int port) -> Status {
    int ports = 0;
    if (const Status st = c.Query(":SERVice:PORT:COUNt?\n", "%d", &ports); st < 0) return st;
    if (ports < 1 || ports > 4) return c.Fail(zelna::kUnexpectedResponse);
    for (int p = 1; p <= ports; ++p)
      if (const Status st = c.Send(":SENSe%d:CORRection:EXTension:AUTO:PORT%d %d\n", channel, p, p == port ? 1 : 0);
          st < 0)
        return st;
    return c.Send(":SENSe%d:CORRection:EXTension:AUTO:MEASure %s\n", channel, standard);
  });
}

}  // namespace

extern "C" {

ViStatus ZelNA_TakePowerCalSweep(ViSession vi, ViConstString selector) {
  return ChannelPortCall(vi, selector, [](InstrumentCall& c, int channel, int port) {
    return c.Send(":SOURce%d:POWer:PORT%d:CORRection:COLLect\n", channel, port);
  });
}

ViStatus ZelNA_PowerSensorZeroing(ViSession vi, ViConstString) {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing,
                           [](InstrumentCall& c) { return c.Send(":SYSTem:COMMunicate:PSENsor:ZEROing\n"); });
}

ViStatus ZelNA_GetPowerCalibrationTable(ViSession vi, ViConstString selector, ViInt32 bufferSize, ViReal64 powerValues[],
                                        ViInt32* returnSize) {
  return ChannelPortCall(vi, selector, [&](InstrumentCall& c, int channel, int port) -> Status {
    if (const Status st = c.NeedPointer(powerValues, "powerValues"); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedPointer(returnSize, "returnSize"); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedSize(bufferSize, "bufferSize"); st != zelna::kSuccess) return st;
    // Into the transfer buffer first: a failed read leaves the caller's array as it was.
    if (const Status st = c.Reserve(8 * static_cast<std::uint64_t>(bufferSize)); st != zelna::kSuccess) return st;
    auto* values = reinterpret_cast<double*>(c.Session().transfer.data());
    ViInt32 n = bufferSize;
    if (const Status st = c.Query(":SOURce%d:POWer:PORT%d:CORRection:DATA?\n", "%,#lf", channel, port, &n, values); st < 0)
      return st;
    if (n < 0 || n > bufferSize) return c.Fail(zelna::kUnexpectedResponse);
    std::memcpy(powerValues, values, 8 * static_cast<std::size_t>(n));
    *returnSize = n;
    return zelna::kSuccess;
  });
}

ViStatus ZelNA_SetPowerCalibrationTable(ViSession vi, ViConstString selector, ViInt32 buffersSize,
                                        const ViReal64 powerValues[]) {
  return ChannelPortCall(vi, selector, [&](InstrumentCall& c, int channel, int port) -> Status {
    if (const Status st = c.NeedSize(buffersSize, "buffersSize", true); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedPointer(powerValues, "powerValues"); st != zelna::kSuccess) return st;
    std::string text = ":SOURce" + std::to_string(channel) + ":POWer:PORT" + std::to_string(port) + ":CORRection:DATA ";
    if (const Status st = c.ReserveText(text, 19 * static_cast<std::uint64_t>(buffersSize) + 40); st != zelna::kSuccess)
      return st;
    for (ViInt32 i = 0; i < buffersSize; ++i) {
      if (i) text += ',';
      zelna::AppendListReal(text, powerValues[i]);
    }
    return c.Send("%s\n", text.c_str());
  });
}

ViStatus ZelNA_GetPowerLossCompensationTable(ViSession vi, ViConstString selector, ViInt32 bufferSize,
                                             ViReal64 frequencyValues[], ViReal64 lossValues[], ViInt32* returnSize) {
  return ChannelPortCall(vi, selector, [&](InstrumentCall& c, int channel, int port) -> Status {
    if (const Status st = c.NeedPointer(frequencyValues, "frequencyValues"); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedPointer(lossValues, "lossValues"); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedPointer(returnSize, "returnSize"); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedSize(bufferSize, "bufferSize"); st != zelna::kSuccess) return st;
    zelna::ReceivedReals received;
    const std::string query = "SOURce" + std::to_string(channel) + ":POWer:PORT" + std::to_string(port) +
                              ":CORRection:COLLect:TABLe:LOSS:DATA?";
    if (const Status st = c.QueryReals(query, 2 * static_cast<std::uint64_t>(bufferSize) + 1, received);
        st != zelna::kSuccess)
      return st;
    std::vector<double> reals(received.count);
    for (std::size_t i = 0; i < reals.size(); ++i) reals[i] = received[i];
    const auto table = zelna::ReadCountedList(reals, 2, std::numeric_limits<std::int32_t>::max(), bufferSize);
    if (!table) return c.Fail(zelna::kUnexpectedResponse);
    for (std::size_t i = 0; i < table->entries; ++i) {
      frequencyValues[i] = table->first[2 * i];
      lossValues[i] = table->first[2 * i + 1];
    }
    *returnSize = static_cast<ViInt32>(table->entries);
    return zelna::kSuccess;
  });
}

ViStatus ZelNA_SetPowerLossCompensationTable(ViSession vi, ViConstString selector, ViInt32 anyBuffersSize,
                                             const ViReal64 frequencyValues[], const ViReal64 lossValues[]) {
  return ChannelPortCall(vi, selector, [&](InstrumentCall& c, int channel, int port) -> Status {
    if (const Status st = c.NeedSize(anyBuffersSize, "anyBuffersSize", true); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedPointer(frequencyValues, "frequencyValues"); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedPointer(lossValues, "lossValues"); st != zelna::kSuccess) return st;
    std::string text = ":SOURce" + std::to_string(channel) + ":POWer:PORT" + std::to_string(port) +
                       ":CORRection:COLLect:TABLe:LOSS:DATA ";
    if (const Status st = c.ReserveText(text, 36 * static_cast<std::uint64_t>(anyBuffersSize) + 77);
        st != zelna::kSuccess)
      return st;
    zelna::AppendListReal(text, anyBuffersSize);
    for (ViInt32 i = 0; i < anyBuffersSize; ++i) {
      text += ',';
      zelna::AppendListReal(text, frequencyValues[i]);
      text += ',';
      zelna::AppendListReal(text, lossValues[i]);
    }
    return c.Send("%s\n", text.c_str());
  });
}

ViStatus ZelNA_ExportLossTable(ViSession vi, ViConstString selector, ViConstString fileName) {
  return LossFile(vi, selector, ":MMEMory:STORe:PLOSs%d \"%s\"\n", fileName);
}

ViStatus ZelNA_ImportLossTable(ViSession vi, ViConstString selector, ViConstString fileName) {
  return LossFile(vi, selector, ":MMEMory:LOAD:PLOSs%d \"%s\"\n", fileName);
}

ViStatus ZelNA_MeasurePortExtensionShort(ViSession vi, ViConstString selector) {
  return PortExtension(vi, selector, "SHOR");
}

ViStatus ZelNA_MeasurePortExtensionOpen(ViSession vi, ViConstString selector) {
  return PortExtension(vi, selector, "OPEN");
}

}  // extern "C"
