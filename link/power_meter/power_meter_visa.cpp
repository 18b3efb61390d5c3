// The meters reached over VISA: the NRVS on GPIB (kind 1) and the USB sensors that speak SCPI
// (kinds 2 to 5).
#include "link/power_meter/power_meter.h"

#include "foundation/waits/waits.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace orbel {

namespace {

using namespace platform::visa;

// Timeouts and budgets are in milliseconds. kIoTimeoutMs is the normal timeout of the USB sensors,
// and kZeroTimeoutMs replaces it only while they zero.
constexpr int kIoTimeoutMs = 10000;
constexpr int kZeroTimeoutMs = 20000;
constexpr int kNrvsTimeoutMs = 5000;
constexpr int kOperationCompleteBudgetMs = 10000;
constexpr int kOperationCompletePollMs = 10;
// 1e-5 W is -20 dBm. A reading of -30 dBm (1e-6 W) lets the NRVS zero; -10 dBm (1e-4 W) counts as
// a signal and stops it.
constexpr double kNrvsZeroLimitWatts = 1e-5;
constexpr ViUInt32 kReadBytes = 256;

// The set-up commands each USB kind gets once its model fits.
std::vector<const char*> UsbSetupCommands(int kind) {
  switch (kind) {
    case PowerMeterKind::Lb59xx: return {"SYST:PRES DEF\n", "INIT:CONT OFF\n", "*CLS\n", "AVER:COUN 4\n"};
    case PowerMeterKind::Nrpxt: return {"*RST\n", "INIT:CONT OFF\n", "*CLS\n"};
    default: return {"SYST:PRES DEF\n", "INIT:CONT OFF\n", "*CLS\n"};
  }
}

}  // namespace

// Acts on instrumentHandle_, so the handle must be stored before this is called.
bool TPowerMeter::SetVisaTimeout(int ms) {
  return VisaCall(libraries_.visa->api.viSetAttribute(instrumentHandle_, VI_ATTR_TMO_VALUE, static_cast<ViAttrState>(ms)));
}

// The instrument is closed before the resource manager it was opened on. Closing the manager also
// ends the sessions of sensors that ConnectUsbSensor opened and passed over. Needs the library
// loaded; zero handles are skipped.
void TPowerMeter::CloseVisa() {
  const auto& v = libraries_.visa->api;
  if (instrumentHandle_) v.viClose(instrumentHandle_);
  if (rmHandle_) v.viClose(rmHandle_);
  instrumentHandle_ = 0;
  rmHandle_ = 0;
}

// ---- kinds 2 to 5 -------------------------------------------------------------------------

bool TPowerMeter::OpenResourceManager() {
  // Clears what an earlier connection left, so that a failure on the way leaves no old model or
  // handle behind.
  sensorModel_.clear();
  rmHandle_ = 0;
  instrumentHandle_ = 0;
  return libraries_.visa && libraries_.visa->Load() && VisaCall(libraries_.visa->api.viOpenDefaultRM(&rmHandle_));
}

bool TPowerMeter::ConnectUsbSensor() {
  if (!OpenResourceManager()) return false;
  const auto& v = libraries_.visa->api;
  ViFindList list = 0;
  ViUInt32 count = 0;
  std::array<char, VI_FIND_BUFLEN> description{};
  // Delivers the first match along with the count, so the loop calls viFindNext only from its
  // second round: three matches take two such calls.
  if (!VisaCall(v.viFindRsrc(rmHandle_, "USB?*INSTR", &list, &count, description.data()))) {
    v.viClose(rmHandle_);
    rmHandle_ = 0;
    return false;
  }
  const int kind = settings_.PowerMeterType;
  for (ViUInt32 i = 0; i < count; ++i) {
    if (i > 0 && !VisaCall(v.viFindNext(list, description.data()))) break;
    description.back() = '\0';
    ViSession instrument = 0;
    if (!VisaCall(v.viOpen(rmHandle_, description.data(), VI_NO_LOCK, 0, &instrument))) continue;
    instrumentHandle_ = instrument;
    std::array<char, 101> maker{}, model{}, serial{};
    // Flushing and clearing first drops old bytes, so that the reply read belongs to this "*IDN?".
    // From "maker,U2004A,serial,version" the second field, "U2004A", is the model. Each field
    // takes at most 100 characters, which leaves room for the terminator in 101, and %*T discards
    // the rest of the reply.
    if (!VisaCall(v.viFlush(instrument, VI_READ_BUF_DISCARD)) || !VisaCall(v.viClear(instrument)) ||
        !VisaCall(v.viQueryf(instrument, "*IDN?\n", "%100[^,],%100[^,],%100[^,]%*T", maker.data(), model.data(),
                             serial.data())))
      continue;
    model.back() = '\0';
    if (!UsbModelFitsKind(kind, model.data())) continue;
    sensorModel_ = model.data();
    bool ok = SetVisaTimeout(kIoTimeoutMs);
    // The first failure skips the remaining commands, and the search goes on with the next sensor.
    for (const char* command : UsbSetupCommands(kind)) ok = ok && VisaCall(v.viPrintf(instrument, command));
    if (ok) return true;
  }
  // Closing the resource manager closes every instrument opened on it.
  v.viClose(rmHandle_);
  rmHandle_ = 0;
  instrumentHandle_ = 0;
  return false;
}

void TPowerMeter::DisconnectUsbSensor() {
  if (!libraries_.visa || !libraries_.visa->Load()) return;
  CloseVisa();
}

bool TPowerMeter::ZeroU848x() {
  if (!libraries_.visa || !libraries_.visa->Load()) return false;
  const auto& v = libraries_.visa->api;
  // Starts at -1 so that only a 0 actually read from the sensor counts as success.
  long result = -1;
  bool ok = SetVisaTimeout(kZeroTimeoutMs);
  ok = ok && VisaCall(v.viQueryf(instrumentHandle_, "CAL?\n", "%ld%*T", &result));
  // The call stands before "&& ok" on purpose: the normal timeout comes back even when the
  // calibration failed. The other way round, a failure would leave 20 s in force.
  ok = SetVisaTimeout(kIoTimeoutMs) && ok;
  return ok && result == 0;
}

bool TPowerMeter::ZeroU20xx() { return ZeroU848x(); }

bool TPowerMeter::ZeroNrpxt() {
  if (!libraries_.visa || !libraries_.visa->Load()) return false;
  const auto& v = libraries_.visa->api;
  long result = -1;
  bool ok = SetVisaTimeout(kZeroTimeoutMs);
  // Starts the zeroing; the query after it delivers the result. Both run under the longer timeout,
  // and 0 means success, as in ZeroU848x.
  ok = ok && VisaCall(v.viPrintf(instrumentHandle_, ":CALibration:ZERO:AUTO ONCE\n"));
  ok = ok && VisaCall(v.viQueryf(instrumentHandle_, ":CALibration:ZERO:AUTO?\n", "%ld%*T", &result));
  ok = SetVisaTimeout(kIoTimeoutMs) && ok;
  return ok && result == 0;
}

bool TPowerMeter::MeasureUsbSensor(double& watts, double /*frequency*/) {
  if (!libraries_.visa || !libraries_.visa->Loaded()) return false;
  const auto& v = libraries_.visa->api;
  // *OPC makes the sensor set bit 0 of its event status register once the measurement is complete;
  // the loop below polls for that bit.
  if (!VisaCall(v.viPrintf(instrumentHandle_, ":INIT;*OPC\n"))) return false;
  std::int64_t start = 0;
  TimerStart(start);
  long status = 0;
  long double remaining = kOperationCompleteBudgetMs;
  // Only bit 0 counts: a status of 32 keeps polling, 33 ends the loop. Reading *ESR? clears the
  // register, so the value just read has to be the one tested.
  while ((status & 1) == 0 && remaining > 0) {
    WaitWithMessages(kOperationCompletePollMs);
    if (!VisaCall(v.viQueryf(instrumentHandle_, "*ESR?\n", "%ld", &status))) return false;
    remaining = std::round(kOperationCompleteBudgetMs - TimerElapsedSec(start) * 1000.0L);
  }
  if ((status & 1) == 0) return false;
  double reading = 0.0;
  if (!VisaCall(v.viQueryf(instrumentHandle_, "FETC?\n", "%le", &reading))) return false;
  if (!IsSensorNumber(reading)) return false;  // no number, or SCPI's code for an invalid one
  // The NRPxT's reading is taken as watts; the other USB kinds' is taken as dBm, so 20 becomes 0.1
  // W.
  watts = settings_.PowerMeterType == PowerMeterKind::Nrpxt ? reading : DbmToWatts(reading);
  return true;
}

// ---- kind 1, NRVS -------------------------------------------------------------------------

bool TPowerMeter::NrvsWrite(std::string_view bytes) {
  // Sends exactly the given bytes, so every command has to bring its own "\n".
  return VisaCall(libraries_.visa->api.viWrite(instrumentHandle_, reinterpret_cast<const unsigned char*>(bytes.data()),
                                               static_cast<ViUInt32>(bytes.size()), nullptr));
}

bool TPowerMeter::NrvsRead(std::string& text) {
  std::array<unsigned char, kReadBytes> buffer{};
  ViUInt32 count = 0;
  if (!VisaCall(libraries_.visa->api.viRead(instrumentHandle_, buffer.data(), kReadBytes, &count))) return false;
  // The reply has no terminator of its own, so its length comes from the count, limited to the
  // buffer.
  text.assign(reinterpret_cast<const char*>(buffer.data()), std::min<ViUInt32>(count, kReadBytes));
  return true;
}

bool TPowerMeter::ConnectNrvs() {
  if (!OpenResourceManager()) return false;
  const auto& v = libraries_.visa->api;
  const std::string resource =
      "GPIB" + std::to_string(settings_.GpibBoard) + "::" + std::to_string(settings_.GpibAddress) + "::INSTR";
  ViSession instrument = 0;
  if (!VisaCall(v.viOpen(rmHandle_, resource.c_str(), VI_NO_LOCK, 0, &instrument))) {
    v.viClose(rmHandle_);
    rmHandle_ = 0;
    return false;
  }
  instrumentHandle_ = instrument;
  std::string reply;
  // NrvsWrite and NrvsRead use instrumentHandle_, which is why it is set first. Board 0 and
  // address 9 would have opened "GPIB0::9::INSTR". The reply to "SP" is read before further
  // commands go out.
  bool ok = NrvsWrite("SP\n") && NrvsRead(reply);
  if (ok) sensorModel_ = NrvsSensorModel(reply);
  for (const char* command : {"C1\n", "W4\n", "N1\n", "A0\n", "U1\n", "KF1\n"}) ok = ok && NrvsWrite(command);
  ok = ok && SetVisaTimeout(kNrvsTimeoutMs);
  if (!ok) CloseVisa();
  return ok;
}

void TPowerMeter::DisconnectNrvs() {
  if (!libraries_.visa || !libraries_.visa->Load()) return;
  // Returns the meter to local operation, which needs the session still open, so it comes before
  // CloseVisa.
  libraries_.visa->api.viGpibControlREN(instrumentHandle_, VI_GPIB_REN_ADDRESS_GTL);
  CloseVisa();
}

bool TPowerMeter::NrvsTrigger(double frequency) {
  if (!libraries_.visa || !libraries_.visa->Load()) return false;
  NrvsWrite(NrvsFrequencyCommand(frequency));  // the meter's own answer to it is not asked
  return NrvsWrite("X1\n");
}

bool TPowerMeter::NrvsFetch(double& watts) {
  std::string reply;
  if (!NrvsRead(reply)) return false;
  const auto dbm = ParseSensorReadingText(reply);
  if (!dbm) return false;  // no number, or SCPI's code for an invalid one
  watts = DbmToWatts(*dbm);
  return true;
}

bool TPowerMeter::MeasureNrvs(double& watts, double frequency) {
  if (!NrvsTrigger(frequency)) return false;
  // The trigger doesn't wait for a result; the pause gives the meter time before NrvsFetch reads
  // its reply.
  WaitWithMessages(kNrvsSettleMs);
  return NrvsFetch(watts);
}

bool TPowerMeter::ZeroNrvsStart() {
  if (!libraries_.visa || !libraries_.visa->Load()) return false;
  return NrvsWrite("AV3\n") && NrvsTrigger(1e9);
}

// Expects the reading triggered by ZeroNrvsStart, after the settling time. "A0" repeats what
// ConnectNrvs set and replaces the "AV3" of the start; "O1" goes out only when the reading is low
// enough.
bool TPowerMeter::ZeroNrvsCheck() {
  double reading = 0.0;
  if (!NrvsFetch(reading)) return false;
  if (!NrvsWrite("A0\n")) return false;
  if (reading > kNrvsZeroLimitWatts) return false;  // a signal is present
  return NrvsWrite("O1\n");
}

bool TPowerMeter::ZeroNrvs() {
  if (!ZeroNrvsStart()) return false;
  WaitWithMessages(kNrvsSettleMs);
  if (!ZeroNrvsCheck()) return false;
  // No reply to "O1" is read: the wait simply gives the meter its time, and true means that the
  // command was sent.
  WaitWithMessages(kNrvsZeroMs);
  return true;
}

}  // namespace orbel
