// The meters with a driver library of their own: NRP-Z sensors (kind 0), NI 568x meters (kind 6)
// and LadyBug sensors (kind 7). All deliver watts.
#include "link/power_meter/power_meter.h"

#include "foundation/waits/waits.h"
#include "platform/event_loop.h"

#include <array>
#include <chrono>
#include <cmath>
#include <functional>

namespace orbel {

namespace {

// Budget in milliseconds for one measurement of the NRP-Z and NI 568x meters; zeroing has its own,
// kZeroBudgetMs.
constexpr int kMeasureBudgetMs = 10000;
constexpr std::int32_t kNrpzChannel = 1;
constexpr const char* kNiChannel = "0";

// The interval at which a completion wait asks again when no other message comes: the main
// window's view clock sleeps while nothing is due, so the wait keeps a beat of its own.
constexpr std::chrono::milliseconds kCompletionBeat{15};

// Runs query until it reports done (not 0) or no message arrives for the rest of the budget; the
// query is repeated whenever a message arrives, the wait's own beat at least every 15 ms. The
// done value, or none when the query failed.
std::optional<std::int32_t> CompletionWait(int budgetMs, const std::function<bool(std::int32_t& done)>& query) {
  // Lives as long as the wait, so each way out of CompletionWait, a failed query included, stops
  // the timer. The callback is empty because the tick only has to end PumpMessagesWait. Without a
  // main loop, id stays 0 and no timer is started or stopped.
  struct Beat {
    platform::TimerId id = 0;
    Beat() {
      if (platform::hasMainLoop()) id = platform::mainLoop().startPeriodic(kCompletionBeat, [] {});
    }
    ~Beat() {
      if (id && platform::hasMainLoop()) platform::mainLoop().stopTimer(id);
    }
    // A copy would stop the same timer a second time.
    Beat(const Beat&) = delete;
    Beat& operator=(const Beat&) = delete;
  } beat;
  std::int64_t start = 0;
  TimerStart(start);
  std::int32_t done = 0;
  long double remaining = budgetMs;
  while (done == 0 && remaining > 0) {
    // Asked before the first wait, so an operation that is already complete returns without
    // waiting.
    if (!query(done)) return std::nullopt;
    if (done != 0) break;
    if (PumpMessagesWait(static_cast<int>(remaining)) == 0) break;
    // Counted from the start, not from the last message, so frequent messages can't stretch the
    // budget: after 2.5 s of 10000 ms, 7500 remain. Rounding to 0 ends the loop.
    remaining = std::round(budgetMs - TimerElapsedSec(start) * 1000.0L);
  }
  // 0 here means that the time ran out. Callers compare the result with 1, which rejects a
  // timeout, a failed query (none) and any other status alike.
  return done;
}

}  // namespace

// ---- kind 0, NRP-Z ------------------------------------------------------------------------

bool TPowerMeter::ConnectNrpz() {
  sensorModel_.clear();
  if (!libraries_.rsnrpz || !libraries_.rsnrpz->Load()) return false;
  const auto& r = libraries_.rsnrpz->api;
  // Gives "USB::0x0aad::*::*"; the last two fields are wildcards, so no particular sensor is
  // named.
  const std::string resource = std::string("USB::") + "0x0aad" + "::" + "*" + "::" + "*";
  platform::powersensor::RsSession session = 0;
  // This driver reports errors as negative values; 0 and positive values count as success
  // throughout the NRP-Z methods.
  if (r.rsnrpz_init(resource.c_str(), 1, 1, &session) < 0) return false;
  instrumentHandle_ = session;
  std::array<char, 256> info{};
  bool ok = r.rsnrpz_chan_info(session, kNrpzChannel, "Type", static_cast<std::int32_t>(info.size()), info.data()) >= 0;
  // Guarantees an end to the text even if the driver filled all 256 bytes.
  info.back() = '\0';
  if (ok) sensorModel_ = info.data();
  ok = ok && r.rsnrpz_avg_configureAvgAuto(session, kNrpzChannel, 3) >= 0;
  // The session is already open here, so a failed set-up must close it and put the handle back to
  // 0.
  if (!ok) {
    r.rsnrpz_close(session);
    instrumentHandle_ = 0;
  }
  return ok;
}

void TPowerMeter::DisconnectNrpz() {
  if (!libraries_.rsnrpz || !libraries_.rsnrpz->Load()) return;
  libraries_.rsnrpz->api.rsnrpz_close(instrumentHandle_);
  instrumentHandle_ = 0;
}

bool TPowerMeter::ZeroNrpzStart() {
  if (!libraries_.rsnrpz || !libraries_.rsnrpz->Load()) return false;
  return libraries_.rsnrpz->api.rsnrpz_chans_zero(instrumentHandle_) >= 0;
}

// Relies on ZeroNrpzStart having loaded the library, as it tests no pointer itself. The driver's
// flag becomes the done value that CompletionWait looks at; false means the query failed, not that
// zeroing is still running.
bool TPowerMeter::ZeroNrpzDone(std::int32_t& done) {
  platform::powersensor::RsBoolean complete = 0;
  if (libraries_.rsnrpz->api.rsnrpz_chans_isZeroingComplete(instrumentHandle_, &complete) < 0) return false;
  done = complete;
  return true;
}

// Blocks until zeroing ends or kZeroBudgetMs has passed. The start and done steps are separate
// methods, so zeroing can also be started and polled without this wait.
bool TPowerMeter::ZeroNrpz() {
  if (!ZeroNrpzStart()) return false;
  return CompletionWait(kZeroBudgetMs, [this](std::int32_t& d) { return ZeroNrpzDone(d); }) == 1;
}

bool TPowerMeter::MeasureNrpz(double& watts, double frequency) {
  if (!libraries_.rsnrpz || !libraries_.rsnrpz->Load()) return false;
  const auto& r = libraries_.rsnrpz->api;
  const auto session = instrumentHandle_;
  // Set before the measurement is initiated, so that it applies to the reading fetched below.
  r.rsnrpz_chan_setCorrectionFrequency(session, kNrpzChannel, frequency);
  if (r.rsnrpz_chans_initiate(session) < 0) return false;
  const auto done = CompletionWait(kMeasureBudgetMs, [&](std::int32_t& d) {
    platform::powersensor::RsBoolean complete = 0;
    if (r.rsnrpz_chan_isMeasurementComplete(session, kNrpzChannel, &complete) < 0) return false;
    d = complete;
    return true;
  });
  if (done != 1) return false;
  double reading = 0.0;
  if (r.rsnrpz_meass_fetchMeasurement(session, kNrpzChannel, &reading) < 0) return false;
  // A fetch may succeed and still deliver a code for an invalid measurement. watts is written only
  // after this test, so the caller's value is untouched on failure.
  if (!IsSensorNumber(reading)) return false;
  watts = reading;
  return true;
}

// ---- kind 6, NI 568x ----------------------------------------------------------------------

bool TPowerMeter::ConnectNi568x() {
  sensorModel_.clear();
  if (!libraries_.ni568x || !libraries_.ni568x->Load()) return false;
  const auto& n = libraries_.ni568x->api;
  platform::powersensor::NiSession session = 0;
  if (!CheckSensorStatus(n.ni568x_init(settings_.NiResourceName.c_str(), 1, 1, &session))) return false;
  instrumentHandle_ = session;
  std::array<char, 256> model{};
  // The session is stored before this query; if the model can't be read, the session is closed
  // again and the connection fails.
  if (!CheckSensorStatus(n.ni568x_GetAttributeViString(session, kNiChannel,
                                                       platform::powersensor::kNi568xInstrumentModelAttribute,
                                                       static_cast<std::int32_t>(model.size()), model.data()))) {
    n.ni568x_close(session);
    instrumentHandle_ = 0;
    return false;
  }
  model.back() = '\0';
  sensorModel_ = model.data();
  n.ni568x_ConfigureAveragingAutoEnabled(session, kNiChannel, 1);
  // MeasureNi568x passes the fetched value on without conversion, so the meter has to deliver
  // watts.
  n.ni568x_ConfigureUnits(session, platform::powersensor::kNi568xUnitsWatts);
  return true;
}

void TPowerMeter::DisconnectNi568x() {
  if (!libraries_.ni568x || !libraries_.ni568x->Load()) return;
  libraries_.ni568x->api.ni568x_close(instrumentHandle_);
  instrumentHandle_ = 0;
}

bool TPowerMeter::ZeroNi568xStart() {
  if (!libraries_.ni568x || !libraries_.ni568x->Load()) return false;
  return CheckSensorStatus(libraries_.ni568x->api.ni568x_Zero(instrumentHandle_, kNiChannel));
}

// Like ZeroNrpzDone, needs its start step to have loaded the library first. The driver writes its
// status straight into done, so values other than 0 and 1 can reach CompletionWait and end it.
bool TPowerMeter::ZeroNi568xDone(std::int32_t& done) {
  return CheckSensorStatus(libraries_.ni568x->api.ni568x_IsZeroComplete(instrumentHandle_, &done));
}

bool TPowerMeter::ZeroNi568x() {
  if (!ZeroNi568xStart()) return false;
  return CompletionWait(kZeroBudgetMs, [this](std::int32_t& d) { return ZeroNi568xDone(d); }) == 1;
}

// Runs the same sequence as MeasureNrpz: correction frequency, initiate, wait for completion,
// fetch. watts changes only on success.
bool TPowerMeter::MeasureNi568x(double& watts, double frequency) {
  if (!libraries_.ni568x || !libraries_.ni568x->Load()) return false;
  const auto& n = libraries_.ni568x->api;
  const auto session = instrumentHandle_;
  n.ni568x_ConfigureCorrectionFrequency(session, kNiChannel, frequency);
  n.ni568x_Initiate(session);
  const auto done = CompletionWait(kMeasureBudgetMs, [&](std::int32_t& d) {
    return CheckSensorStatus(n.ni568x_IsMeasurementComplete(session, &d));
  });
  if (done != 1) return false;  // still 0 at the end of the budget, or any other status (-1)
  double reading = 0.0;
  if (!CheckSensorStatus(n.ni568x_Fetch(session, &reading))) return false;
  if (!IsSensorNumber(reading)) return false;
  watts = reading;
  return true;
}

// ---- kind 7, LadyBug ----------------------------------------------------------------------

bool TPowerMeter::ConnectLbxxx() {
  sensorModel_.clear();
  if (!libraries_.ladybug || !libraries_.ladybug->Load()) return false;
  const auto& l = libraries_.ladybug->api;
  // This library's calls succeed with a value above 0, unlike the NRP-Z driver, where 0 is success
  // too. Here a count of 0 means that no sensor is attached.
  if (l.LB_SensorCnt() <= 0) return false;
  // The sensor at index 1 is used, however many are attached. Its address, not instrumentHandle_,
  // identifies it in the later calls.
  lbAddress_ = l.LB_GetAddress_Idx(1);
  if (lbAddress_ <= 0) return false;
  if (l.LB_InitializeSensor_Addr(lbAddress_) <= 0) return false;
  if (l.LB_SetMeasurementPowerUnits(lbAddress_, platform::powersensor::kLadyBugUnitsWatts) <= 0) return false;
  std::int32_t code = 0;
  if (l.LB_GetModelNumber_Addr(lbAddress_, &code) <= 0) return false;
  // An unknown code doesn't stop the connection: the model name stays empty and 256 averages are
  // set.
  const TLadyBugModel model = LadyBugModelOfCode(code);
  sensorModel_ = model.name;
  return l.LB_SetAverages(lbAddress_, model.averages) > 0;
}

void TPowerMeter::DisconnectLbxxx() {}  // the library and its server stay until the program ends

// Sends nothing to the sensor; the result tells only whether the library is loaded.
bool TPowerMeter::ZeroLbxxx() { return libraries_.ladybug && libraries_.ladybug->Load(); }

bool TPowerMeter::MeasureLbxxx(double& watts, double frequency) {
  if (!libraries_.ladybug || !libraries_.ladybug->Load()) return false;
  const auto& l = libraries_.ladybug->api;
  double reading = 0.0;
  // LB_MeasureCW hands back the reading itself, so no CompletionWait is needed. If the frequency
  // is refused, the || skips the measurement.
  if (l.LB_SetFrequency(lbAddress_, frequency) <= 0 || l.LB_MeasureCW(lbAddress_, &reading) <= 0) return false;
  if (!IsSensorNumber(reading)) return false;
  watts = reading;
  return true;
}

}  // namespace orbel
