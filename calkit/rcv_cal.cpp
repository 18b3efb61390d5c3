/*
 * Runs one calibration sweep with a receiver's raw wave as the only trace and turns the wave's
 * magnitude into a factor per point. The start functions check, prepare and request the sweep; the
 * completion then runs on the same measurement record, takes channel and ports from it, and
 * installs the table. The Collect functions chain start, wait and finish, while a parking caller
 * makes the same three steps itself.
 */
#include "calkit/rcv_cal.h"

#include "calkit/data/cal_data_parts.h"
#include "calkit/cal_measure.h"
#include "foundation/errors.h"
#include "foundation/alerts/misc_setup.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/stages/correction_tables.h"
#include "model/measurement_kind.h"

#include <cmath>
#include <memory>

namespace orbel {
namespace {

// The ports and the engine are checked before anything changes, so a refused start leaves a
// running measurement alone. Only then is a sweep still in progress (State 1) ended, so that the
// new preparation does not stack on the old one.
std::uint64_t StartReceiverCal(CalMeasureState& state, TChannel& channel, int r, int s, int kind,
                               void (*done)(CalMeasureState&), std::uint64_t owner = 0) {
  CheckCalMeasurePort(r);
  CheckCalMeasurePort(s);
  CheckCalEngineReady(state);
  if (state.State == 1) EndCalSweep(state);
  const std::uint64_t number = BeginCalMeasurement(state, owner);
  FillCalRecord(state, channel, r, s, kCalOneDirection, false);
  // Tells the rollback whether PrepareCalSweep finished, and so whether there is a preparation to
  // undo.
  bool prepared = false;
  try {
    PrepareCalSweep(state, false, 0, false);
    prepared = true;
    channel.SetTraceMeasurement(0, kind, r, s);
    channel.SetTraceCount(1);
    // Requested last, once trace 0 shows the wanted wave and is the only trace.
    RequestCalSweep(state, 0, done);
  } catch (...) {
    RollBackCalStart(state, prepared);
    throw;
  }
  return number;
}

// The expected amplitude of a source power in dBm with the store's offset: 10^(dBm/20),
// held to the range of a double.
double ExpectedAmplitude(double dbm) {
  // A power of -20 dBm gives x = -1 and an amplitude of 0.1; 0 dBm gives 1.
  const double x = dbm * 0.05;
  if (x < -308) return 0;
  if (x >= 308) return 1e308;
  return std::pow(10.0, x);
}

void ReceiverCalDone(CalMeasureState& state, bool reference) {
  try {
    TChannel& channel = *state.Channel;
    TScanRange& range = *channel.ScanRange;
    const double offset = GetTCalData(channel).Setup().RcvPowerOffset;
    auto table = std::make_unique<TRcvCorrRange>(range.Plan());
    const int r = state.RcvPort, s = state.SrcPort;
    for (int i = 0; i < range.Plan().Count() && i < table->Count(); ++i) {
      const Complex w = reference ? range.GetRefWave(r, s, i) : range.GetTestWave(r, s, i);
      const double a = ExpectedAmplitude(range.Plan().GetPointPower(s, i) + offset);
      // Measured over expected magnitude, phase ignored: a wave of magnitude 0.05 at -20 dBm
      // without offset gives 0.05 / 0.1 = 0.5.
      table->Points[static_cast<std::size_t>(i)].Factor = std::sqrt(w.re * w.re + w.im * w.im) / a;
    }
    MarkCalStored(state);
    state.State = 0;
    EndCalSweep(state);
    if (HasMiscSetup()) MiscSetup().BeepComplete();
    // After the restore, so the table stays in force.
    if (reference)
      range.Corrections().SetRefRcvCorrection(r, std::move(table));
    else
      range.Corrections().SetTestRcvCorrection(r, std::move(table));
  } catch (...) {
    FailCalCompletion(state);
  }
}

void CheckCompleted(CalMeasureState& state) {
  // The measurement is finished before Failed is read, so a failed one is closed too before the
  // error is raised.
  FinishCalMeasurement(state);
  if (state.Failed) throw ExecutionError();
}

CalMeasureState& Record() {
  CalMeasureState* state = InstalledCalMeasureState();
  if (!state) throw ExecutionError();
  return *state;
}

}  // namespace

void MeasureTestReceiverCal(CalMeasureState& state, TChannel& channel, int rcvPort, int srcPort) {
  StartReceiverCal(state, channel, rcvPort, srcPort, kMeasTestWave, TestRcvCalDone);
}

void MeasureRefReceiverCal(CalMeasureState& state, TChannel& channel, int port) {
  StartReceiverCal(state, channel, port, port, kMeasRefWave, RefRcvCalDone);
}

void TestRcvCalDone(CalMeasureState& state) { ReceiverCalDone(state, false); }
void RefRcvCalDone(CalMeasureState& state) { ReceiverCalDone(state, true); }

std::uint64_t StartTestReceiverCal(const ChannelViews& channels, int channel, int rcvPort, int srcPort,
                                   std::uint64_t owner) {
  // The source port is still 1-based here, so it is checked before the subtraction: 2 becomes port
  // 1, and 0 is refused.
  if (srcPort != 1 && srcPort != 2) throw InvalidPortIndex();
  return StartReceiverCal(Record(), GetChannel(channels, channel), rcvPort, srcPort - 1, kMeasTestWave, TestRcvCalDone, owner);
}

std::uint64_t StartRefReceiverCal(const ChannelViews& channels, int channel, int port, std::uint64_t owner) {
  return StartReceiverCal(Record(), GetChannel(channels, channel), port, port, kMeasRefWave, RefRcvCalDone, owner);
}

bool ReceiverCalRunning() {
  // Without an installed record nothing can be running, so the answer is false rather than an
  // error.
  const CalMeasureState* state = InstalledCalMeasureState();
  return state && state->State == 1;
}

void FinishReceiverCal() { CheckCompleted(Record()); }

void CollectTestReceiverCal(const ChannelViews& channels, int channel, int rcvPort, int srcPort) {
  StartTestReceiverCal(channels, channel, rcvPort, srcPort);
  WaitCalMeasurement(Record());
  FinishReceiverCal();
}

void CollectRefReceiverCal(const ChannelViews& channels, int channel, int port) {
  StartRefReceiverCal(channels, channel, port);
  WaitCalMeasurement(Record());
  FinishReceiverCal();
}

}  // namespace orbel
