#include "calkit/power_meter_cal.h"

#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/cal_hosts.h"
#include "calkit/cal_measure.h"
#include "calkit/data/loss_compen.h"
#include "foundation/errors.h"
#include "foundation/numerics/complex.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_services.h"
#include "model/stages/correction_tables.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "platform/event_loop.h"
#include "sweep/scanner/scanner.h"

namespace orbel {
namespace {

void RestartEngine(const CalMeasureState& state) {
  if (TScanner* scanner = CalEngine(state)) scanner->Restart();
}

// Fills the record for a one-port measurement of port p and prepares the calibration sweep;
// a preparation that fails leaves the record idle and failed, the channel as it was.
void StartPowerMeterStep(CalMeasureState& state, TChannel& channel, int p, bool scalarMixer, int sweepPort,
                         bool powerCalibration) {
  if (state.State == 1) EndCalSweep(state);
  BeginCalMeasurement(state, 0);
  FillCalRecord(state, channel, p, p, kCalOneDirection, scalarMixer);
  try {
    PrepareCalSweep(state, scalarMixer, sweepPort, powerCalibration);
  } catch (...) {
    RollBackCalStart(state, false);
    throw;
  }
}

// The meter sweeps the active channel: a calibration of another channel in use makes it active
// for the sweep (its readings would otherwise land in another range and the defaults of this
// one, 1e-23 W, become corrections of +200 dB) and puts the active one back afterwards.
class ActiveForMeterSweep {
public:
  ActiveForMeterSweep(ChannelViews* channels, const TChannel& channel) : views_(channels) {
    if (!views_) return;
    ChannelViews& views = *views_;
    const auto list = views.Views();
    for (int i = 0; i < views.ViewCount() && i < static_cast<int>(list.size()); ++i)
      if (list[static_cast<std::size_t>(i)] == &channel && i != views.ActiveView()) {
        previous_ = views.ActiveView();
        views.SetActiveChannel(i);
      }
  }
  ~ActiveForMeterSweep() {
    if (previous_ >= 0) views_->SetActiveChannel(previous_);
  }
  ActiveForMeterSweep(const ActiveForMeterSweep&) = delete;
  ActiveForMeterSweep& operator=(const ActiveForMeterSweep&) = delete;

private:
  ChannelViews* views_;
  int previous_ = -1;
};

// The service's meter sweep; whatever it raises ends the calibration sweep first. A
// measurement ended meanwhile (a remote connection closed, another measurement started) has
// restored its channel: its readings are no calibration.
bool RunMeterSweep(CalMeasureState& state, TChannel& channel, int p) {
  bool ok = false;
  try {
    const ActiveForMeterSweep active(state.Channels, channel);
    ok = CalServiceOrStandIn(state.Service).SetupPowerSensorTrace(p, 0);
  } catch (...) {
    EndCalSweep(state);
    throw;
  }
  return ok && state.State == 1 && state.Channel == &channel;
}

void StoreMixerPowerSet(TCalData& data, TScanRange& range, int p, int k) {
  const auto n = static_cast<std::size_t>(range.Plan().Count());
  std::vector<double>& readings = data.GetMixerPowerReadings(p, k);
  DataVector& ratios = data.GetMixerReceiverReadings(p, k);
  std::vector<double>& offsets = data.GetMixerPowerOffsets(p, k);
  readings.resize(n);
  ratios.resize(n);
  offsets.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int index = static_cast<int>(i);
    const TRawScanPoint& raw = *range.Raw().RawPoint(index);
    readings[i] = range.ScanPoint(index)->PowerSensorReading[p];
    // Zero or NaN in R gives NaN in both parts.
    ratios[i] = ComplexDiv(raw.TestWave[p][p], raw.RefWave[p][p]);
    const Complex ref = range.GetRefWave(p, p, index);
    offsets[i] = std::sqrt(ref.re * ref.re + ref.im * ref.im);
  }
}

}  // namespace

double SourcePowerCorrection(double setPowerDbm, double watts) {
  const double x = 1000 * std::fabs(watts);
  const double l = x <= 1e-300 ? -300 : std::log10(x);
  return setPowerDbm - 10 * l;
}

bool MeasureScalarMixerPower(CalMeasureState& state, TChannel& channel, int port, int frequencySet) {
  CheckCalMeasurePort(port);
  CheckCalEngineReady(state);
  if (frequencySet < 0) {
    state.Failed = false;
    return true;
  }
  const int p = port;
  StartPowerMeterStep(state, channel, p, true, frequencySet, false);
  try {
    channel.SetTraceCount(3);
    channel.SetTraceMeasurement(0, kMeasSParameter, p, p);
    channel.SetTraceMeasurement(1, kMeasRefWave, p, p);
    channel.SetActiveTrace(2);
  } catch (...) {
    EndCalSweep(state);
    throw;
  }
  const bool ok = RunMeterSweep(state, channel, p);
  if (ok) {
    TCalData& data = GetTCalData(channel);
    TScanRange& range = *channel.ScanRange;
    for (int k = 0; k < 2; ++k)
      if (k == frequencySet || !state.FomSweep) StoreMixerPowerSet(data, range, p, k);
    state.State = 0;
    if (data.OnChange) data.OnChange();
  }
  EndCalSweep(state);
  BeepCalComplete();
  RestartEngine(state);
  return ok;
}

bool MeasureSourcePowerCal(CalMeasureState& state, TChannel& channel) {
  CheckCalEngineReady(state);
  TCalData& data = GetTCalData(channel);
  const int p = data.Setup().PowerCalPort;
  StartPowerMeterStep(state, channel, p, false, 0, true);
  TScanRange& range = *channel.ScanRange;
  try {
    channel.SetTraceCount(1);
    range.Plan().SetIFBW(100);
  } catch (...) {
    EndCalSweep(state);
    throw;
  }
  bool ok = RunMeterSweep(state, channel, p);
  std::unique_ptr<TPowerCorrRange> table;
  if (ok) {
    table = std::make_unique<TPowerCorrRange>(range.Raw(), p);
    const TLossCompen* loss = &data.LossTable(p);
    for (int i = 0; i < range.Plan().Count() && ok; ++i) {
      const double watts = range.ScanPoint(i)->PowerSensorReading[p];
      // No power read at a point is no calibration: its correction would drive the source to
      // its limit. The step fails and the previous correction stays.
      if (!(watts > 0) || !std::isfinite(watts)) {
        ok = false;
        break;
      }
      double correction = SourcePowerCorrection(range.Plan().Point(i)->SourcePower[p], watts);
      if (loss && loss->Enabled) correction -= loss->GetLossAt(range.Plan().GetPointFrequency(i));
      table->Points[static_cast<std::size_t>(i)].Correction = correction;
    }
  }
  if (ok) {
    state.State = 0;
    EndCalSweep(state);
    BeepCalComplete();
    // After the restore, which puts the port's switch back, so the table survives it.
    range.Corrections().SetPowerCorrRange(p, std::move(table));
  } else {
    EndCalSweep(state);
    BeepCalWarning();
  }
  RestartEngine(state);
  return ok;
}

namespace {

// One meter run at a time: a run posted while another measures (whose sweeps pass the loop)
// waits for its end, since both would read the one meter.
struct MeterRuns {
  bool running = false;
  std::deque<std::function<void()>> waiting;
};
MeterRuns& Runs() {
  static MeterRuns runs;
  return runs;
}

void RunNextMeterRun() {
  MeterRuns& runs = Runs();
  if (runs.running || runs.waiting.empty()) return;
  const std::function<void()> job = std::move(runs.waiting.front());
  runs.waiting.pop_front();
  runs.running = true;
  job();
  runs.running = false;
  if (!runs.waiting.empty()) platform::mainLoop().post(RunNextMeterRun);
}

}  // namespace

std::shared_ptr<PowerMeterRun> PostPowerMeterRun(std::function<bool()> measure) {
  auto run = std::make_shared<PowerMeterRun>();
  Runs().waiting.push_back([run, measure = std::move(measure)] {
    try {
      run->ok = measure();
    } catch (...) {
      run->error = std::current_exception();
    }
    run->done = true;
  });
  platform::mainLoop().post(RunNextMeterRun);
  return run;
}

void FinishPowerMeterRun(const PowerMeterRun& run) {
  if (run.error) std::rethrow_exception(run.error);
  if (!run.ok) throw PowerSensorError();
}

std::shared_ptr<PowerMeterRun> StartSourcePowerCal(const ChannelViews& views, int channel, int port) {
  TChannel& target = GetChannel(views, channel);
  CalMeasureState& state = RequireCalMeasureState();
  CheckCalEngineReady(state);
  GetTCalData(target).SetPowerCalPort(port);
  // The channel is looked up again: a command of another client may have changed the channels
  // meanwhile.
  return PostPowerMeterRun([&state, views = &views, channel] { return MeasureSourcePowerCal(state, GetChannel(*views, channel)); });
}

}  // namespace orbel
