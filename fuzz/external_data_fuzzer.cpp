// External data for a memory trace: a Touchstone file of any bytes (one or two ports, chosen by
// the first byte with the trace's parameter and the one-port file's port) brought onto the
// sweep of a trace of the program's own. A refused file leaves the trace's state as it was; an
// accepted one fills a memory with one value per point.
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "model/channel/channel.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "model/touchstone_read.h"
#include "settings_probe.h"
#include "trace/external_data.h"
#include "trace/trace.h"
#include "trace/trace_parts.h"

ORBEL_FUZZ_TARGET(external_data, data, size) {
  using namespace orbel;
  if (size < 1) return;
  static const TraceChannelParts parts;
  InstallChannelParts(&parts);
  const int choice = data[0];
  const int ports = 1 + (choice & 1), receive = (choice >> 1) & 1, source = (choice >> 2) & 1;
  const int onePortIndex = (choice >> 3) & 1;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  const TTouchstoneData file = ReadTouchstoneText(in, ports);

  FObjectPtr<TChannel> channel = CreateFObject<TChannel>(nullptr, nullptr);
  TScanRange& range = *channel->ScanRange;
  range.Plan().BeginUpdate();
  range.Plan().SetPoints(11 + (choice >> 4));
  range.Plan().SetStartFrequency(1e9, true);
  range.Plan().SetStopFrequency(3e9, true);
  range.Plan().EndUpdate();
  channel->SetTraceMeasurement(0, kMeasSParameter, receive, source);
  TTrace& trace = static_cast<TTrace&>(channel->Trace(0));
  const auto state = [&channel] {
    return fuzz::SavedText(fuzz::DataRoot() / "external.sta",
                           [&channel](TFastIni& s) { channel->Save(s, "Channel1", kSaveDataState); });
  };
  const std::string before = state();
  const int memories = trace.Memories().MemoryCount();
  if (!trace.Memories().LoadTouchstoneIntoMemory(file, onePortIndex)) {
    fuzz::CheckSameText(before, state(), "a refused file leaves the trace as it was");
    return;
  }
  fuzz::Check(trace.Memories().MemoryCount() >= 1 && trace.Memories().MemoryCount() >= memories,
              "an accepted file fills a memory");

  std::vector<double> sweep;
  for (int i = 0; i < range.Plan().Count(); ++i) sweep.push_back(range.Plan().GetPointFrequency(i));
  const std::vector<Complex>* parameter = FindTouchstoneParameter(file, onePortIndex, receive, source);
  fuzz::Check(parameter != nullptr, "an accepted file holds the trace's parameter");
  const auto values = ResampleExternalData(sweep, file.Frequencies, *parameter);
  fuzz::Check(values && values->size() == sweep.size(), "the data has a value per point");
}
