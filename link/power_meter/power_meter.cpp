/*
 * Runs connect, zero and measure on the chosen kind of meter and reports progress through a status
 * text, a last-result flag and OnChange. Connect, Zero, StartZero and Measure refuse to start
 * while busy_ is set, then reach the kind's own routines through switches on the stored kind. Zero
 * does its work in one call, while StartZero, repeated ZeroWaiting and a final FinishZero spread
 * it over a caller's loop and hold busy_ throughout. Settings change only while disconnected,
 * because the stored kind also selects the routine that closes the connection. An adapter table,
 * when enabled, corrects successful readings.
 */
#include "link/power_meter/power_meter.h"

#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"
#include "foundation/waits/waits.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace orbel {

namespace {

// Each key is paired with its stored field and its setter, so a loaded value meets the same limits
// as any other: a GpibAddress of 99 becomes 31.
const SettingsTable<PowerMeterSettings, TPowerMeter>& PowerMeterTable() {
  using S = PowerMeterSettings;
  using O = TPowerMeter;
  static const SettingsTable<S, O> table = SettingsTable<S, O>()
                                               .AddVia("PowerMeterType", &S::PowerMeterType, &O::SetPowerMeterType)
                                               .AddVia("GpibAddress", &S::GpibAddress, &O::SetGpibAddress)
                                               .AddVia("GpibBoard", &S::GpibBoard, &O::SetGpibBoard)
                                               .AddVia("NiResourceName", &S::NiResourceName, &O::SetNiResourceName);
  return table;
}

TPowerMeter* gPowerMeter = nullptr;

}  // namespace

// Marks an operation as running; the outermost one runs a disconnect asked meanwhile.
class TPowerMeter::BusyScope {
public:
  // Callers test busy_ first: a scope opened inside another would clear the flag while the outer
  // operation still runs.
  explicit BusyScope(TPowerMeter& meter) : meter_(meter) { meter_.busy_ = true; }
  ~BusyScope() {
    // Cleared before the postponed disconnect, whose OnChange can therefore start a new operation.
    // The caller's result is already fixed by then, so Connect can answer true although the meter
    // has just been disconnected.
    meter_.busy_ = false;
    meter_.RunPendingDisconnect();
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

private:
  TPowerMeter& meter_;
};

TPowerMeter::TPowerMeter(TPowerMeterLibraries libraries) : libraries_(libraries) {}

void TPowerMeter::Changed() {
  if (OnChange) OnChange(*this);
}

void TPowerMeter::SetStatus(const char* text) { statusText_ = *text ? TranslateText(text) : std::string(); }

// ---- settings ---------------------------------------------------------------------------

void TPowerMeter::SetPowerMeterType(int kind) {
  if (connected_) return;
  kind = std::clamp(kind, 0, PowerMeterKind::Count - 1);
  // Compared after clamping, so asking for 12 while kind 7 is set fires no OnChange.
  if (kind == settings_.PowerMeterType) return;
  settings_.PowerMeterType = kind;
  Changed();
}

void TPowerMeter::SetGpibAddress(int address) {
  if (connected_) return;
  address = std::clamp(address, 0, kMaxGpibAddress);
  if (address == settings_.GpibAddress) return;
  settings_.GpibAddress = address;
  Changed();
}

void TPowerMeter::SetGpibBoard(int board) {
  if (connected_) return;
  board = std::clamp(board, 0, kMaxGpibBoard);
  if (board == settings_.GpibBoard) return;
  settings_.GpibBoard = board;
  Changed();
}

void TPowerMeter::SetNiResourceName(const std::string& name) {
  if (connected_ || name == settings_.NiResourceName) return;
  settings_.NiResourceName = name;
  Changed();
}

void TPowerMeter::SetTypeText(std::string_view text) {
  const auto kind = PowerMeterKindOfText(text);
  if (!kind) throw InvalidPowerSensorType();
  SetPowerMeterType(*kind);
}

void TPowerMeter::DataModuleCreate() {
  try {
    const std::filesystem::path path = GetSetupFilePath(false);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    TFastIni store(path);
    Load(store, kPowerMeterSection);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orbel: power meter settings not read: %s\n", e.what());
  }
}

void TPowerMeter::Load(const TFastIni& store, std::string_view section) {
  PowerMeterTable().LoadInto(store, section, *this);
}

void TPowerMeter::Save(TFastIni& store, std::string_view section) const {
  PowerMeterTable().Save(store, section, settings_);
}

void TPowerMeter::SaveSettings() const {
  // Declared outside the try so that the handler can name it; it is still empty when
  // GetSetupFilePath itself throws.
  std::string path;
  try {
    path = GetSetupFilePath(true);
    TFastIni store(path);
    // Erased before Save writes, since the reverse order would delete the new keys too.
    store.EraseEverySection(kPowerMeterSection);
    Save(store, kPowerMeterSection);
    store.Save();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orbel: power meter settings not saved to \"%s\": %s\n", path.c_str(), e.what());
  }
}

// ---- operations -------------------------------------------------------------------------

bool TPowerMeter::Connect() {
  if (busy_) return false;
  BusyScope scope(*this);
  return ConnectNow();
}

bool TPowerMeter::ConnectNow() {
  if (connected_) return true;
  lastOk_ = true;
  SetStatus("Connecting");
  Changed();
  // True only while listeners are told "Connecting"; false again here so that a ConnectKind left
  // by an exception does not read as success.
  lastOk_ = false;
  lastOk_ = ConnectKind();
  connected_ = lastOk_;
  SetStatus(lastOk_ ? "Ready" : "Connection Error");
  Changed();
  return lastOk_;
}

void TPowerMeter::Disconnect() {
  if (busy_) {
    // Only an existing connection can be closed later: a request made before Connect has succeeded
    // leaves nothing pending.
    disconnectPending_ = connected_;
    return;
  }
  DisconnectNow();
}

void TPowerMeter::DisconnectNow() {
  disconnectPending_ = false;
  if (!connected_) return;
  DisconnectKind();
  connected_ = false;
  // After a failure the text stays, so "Zeroing Error" can still be read once Zero has
  // disconnected.
  if (lastOk_) SetStatus("");
  Changed();
}

void TPowerMeter::RunPendingDisconnect() {
  if (disconnectPending_) DisconnectNow();
}

// Uses ConnectNow and DisconnectNow because the public pair would see busy_ set and refuse or
// postpone. EndZeroing comes before the disconnect, which reads lastOk_ to decide whether to clear
// the status.
bool TPowerMeter::Zero() {
  if (busy_) return false;
  BusyScope scope(*this);
  if (!BeginZeroing()) return false;
  EndZeroing(ZeroKind());  // "Finalized" passes through, leaving "Zeroing"
  DisconnectNow();
  return lastOk_;
}

bool TPowerMeter::BeginZeroing() {
  if (!ConnectNow()) return false;  // its "Connection Error" stays
  lastOk_ = true;
  SetStatus("Zeroing");
  Changed();
  return true;
}

// Success fires no OnChange here; the disconnect that follows does so after clearing "Zeroing".
void TPowerMeter::EndZeroing(bool ok) {
  lastOk_ = ok;
  if (!ok) {
    SetStatus("Zeroing Error");
    Changed();
  }
}

// Restarting the clock makes each limit count from its own phase: the NRVS settles for 100 ms,
// then zeroes for a further 10000 ms.
void TPowerMeter::NextZeroPhase(ZeroPhase phase) {
  zeroPhase_ = phase;
  TimerStart(zeroPhaseStart_);
}

void TPowerMeter::EndZeroStep(bool ok) {
  EndZeroing(ok);
  zeroPhase_ = ZeroPhase::Ended;
}

// True means started, not succeeded: after a failed connection the phase is Ended, ZeroWaiting
// answers false and FinishZero reports the failure. Once this has returned true, FinishZero has to
// be called, since it clears busy_ on this path.
bool TPowerMeter::StartZero() {
  if (busy_) return false;
  busy_ = true;
  zeroPhase_ = ZeroPhase::Ended;
  if (!BeginZeroing()) return true;
  // A new kind whose zeroing waits needs its own case, or the wait would happen inside this call.
  switch (settings_.PowerMeterType) {
    case PowerMeterKind::Nrpz:
      if (ZeroNrpzStart()) NextZeroPhase(ZeroPhase::Polling);
      else EndZeroStep(false);
      break;
    case PowerMeterKind::Ni568x:
      if (ZeroNi568xStart()) NextZeroPhase(ZeroPhase::Polling);
      else EndZeroStep(false);
      break;
    case PowerMeterKind::Nrvs:
      if (ZeroNrvsStart()) NextZeroPhase(ZeroPhase::NrvsSettling);
      else EndZeroStep(false);
      break;
    default: EndZeroStep(ZeroKind()); break;  // the kinds whose zeroing waits for nothing
  }
  return true;
}

bool TPowerMeter::ZeroWaiting() {
  const long double elapsedMs = TimerElapsedSec(zeroPhaseStart_) * 1000.0L;
  switch (zeroPhase_) {
    case ZeroPhase::Polling: {
      std::int32_t done = 0;
      const bool asked =
          settings_.PowerMeterType == PowerMeterKind::Nrpz ? ZeroNrpzDone(done) : ZeroNi568xDone(done);
      // The sensor's answer is looked at before the time, so a 1 arriving at 20500 ms still
      // succeeds, while a 0 at 20000 ms fails. Values other than 0 and 1 count as failure.
      if (!asked) EndZeroStep(false);
      else if (done != 0) EndZeroStep(done == 1);
      else if (elapsedMs >= kZeroBudgetMs) EndZeroStep(false);
      break;
    }
    case ZeroPhase::NrvsSettling:
      if (elapsedMs < kNrvsSettleMs) break;
      if (ZeroNrvsCheck()) NextZeroPhase(ZeroPhase::NrvsZeroing);
      else EndZeroStep(false);
      break;
    case ZeroPhase::NrvsZeroing:
      // The meter is not queried here; elapsed time alone ends this phase, as a success.
      if (elapsedMs >= kNrvsZeroMs) EndZeroStep(true);
      break;
    case ZeroPhase::Idle:
    case ZeroPhase::Ended: break;
  }
  return zeroPhase_ != ZeroPhase::Idle && zeroPhase_ != ZeroPhase::Ended;
}

bool TPowerMeter::FinishZero() {
  // Idle means nothing was started or it has already been finished, so a second call changes
  // nothing.
  if (zeroPhase_ == ZeroPhase::Idle) return false;
  if (zeroPhase_ != ZeroPhase::Ended) EndZeroing(false);  // given up before its end
  zeroPhase_ = ZeroPhase::Idle;
  DisconnectNow();
  // Cleared after the disconnect, so that its OnChange cannot start an operation in between. The
  // meter is disconnected by now, so the next call can only drop a leftover request.
  busy_ = false;
  RunPendingDisconnect();
  return lastOk_;
}

bool TPowerMeter::Measure(double& watts, double frequency) {
  // Unlike Zero, this does not connect by itself. A refusal here leaves the status and lastOk_
  // alone.
  if (busy_ || !connected_) return false;
  BusyScope scope(*this);
  lastOk_ = true;
  SetStatus("Measuring");
  Changed();
  // A local takes the reading, so the caller's watts keeps its value when the measurement fails.
  double reading = 0.0;
  lastOk_ = MeasureKind(reading, frequency);  // "Finalized" passes through, leaving "Measuring"
  if (lastOk_) {
    ApplyAdapterCorrection(reading, frequency);
    watts = reading;
  } else {
    SetStatus("Measuring Error");
    Changed();
  }
  return lastOk_;
}

bool TPowerMeter::MeasureDbm(double& dbm, double frequency) {
  double watts = 0.0;
  if (!Measure(watts, frequency)) return false;
  dbm = WattsToDbm(watts);
  return true;
}

// The four kind switches have to agree: a kind missing from one falls to its default, which fails
// or, in DisconnectKind, closes nothing.
bool TPowerMeter::ConnectKind() {
  switch (settings_.PowerMeterType) {
    case PowerMeterKind::Nrpz: return ConnectNrpz();
    case PowerMeterKind::Nrvs: return ConnectNrvs();
    case PowerMeterKind::U848x:
    case PowerMeterKind::Nrpxt:
    case PowerMeterKind::U20xx:
    case PowerMeterKind::Lb59xx: return ConnectUsbSensor();
    case PowerMeterKind::Ni568x: return ConnectNi568x();
    case PowerMeterKind::Lbxxx: return ConnectLbxxx();
    default: return false;
  }
}

void TPowerMeter::DisconnectKind() {
  switch (settings_.PowerMeterType) {
    case PowerMeterKind::Nrpz: DisconnectNrpz(); break;
    case PowerMeterKind::Nrvs: DisconnectNrvs(); break;
    case PowerMeterKind::U848x:
    case PowerMeterKind::Nrpxt:
    case PowerMeterKind::U20xx:
    case PowerMeterKind::Lb59xx: DisconnectUsbSensor(); break;
    case PowerMeterKind::Ni568x: DisconnectNi568x(); break;
    case PowerMeterKind::Lbxxx: DisconnectLbxxx(); break;
    default: break;
  }
}

bool TPowerMeter::ZeroKind() {
  switch (settings_.PowerMeterType) {
    case PowerMeterKind::Nrpz: return ZeroNrpz();
    case PowerMeterKind::Nrvs: return ZeroNrvs();
    case PowerMeterKind::U848x: return ZeroU848x();
    case PowerMeterKind::Nrpxt: return ZeroNrpxt();
    case PowerMeterKind::U20xx:
    case PowerMeterKind::Lb59xx: return ZeroU20xx();
    case PowerMeterKind::Ni568x: return ZeroNi568x();
    case PowerMeterKind::Lbxxx: return ZeroLbxxx();
    default: return false;
  }
}

bool TPowerMeter::MeasureKind(double& watts, double frequency) {
  switch (settings_.PowerMeterType) {
    case PowerMeterKind::Nrpz: return MeasureNrpz(watts, frequency);
    case PowerMeterKind::Nrvs: return MeasureNrvs(watts, frequency);
    case PowerMeterKind::U848x:
    case PowerMeterKind::Nrpxt:
    case PowerMeterKind::U20xx:
    case PowerMeterKind::Lb59xx: return MeasureUsbSensor(watts, frequency);
    case PowerMeterKind::Ni568x: return MeasureNi568x(watts, frequency);
    case PowerMeterKind::Lbxxx: return MeasureLbxxx(watts, frequency);
    default: return false;
  }
}

// ---- adapter ----------------------------------------------------------------------------

void TPowerMeter::LoadAdapterFile(const std::string& path) {
  // The old table goes first, so a failed load leaves no table rather than the previous adapter's.
  adapterFrequencies_.clear();
  adapterGains_.clear();
  adapterFileName_ = "None";
  std::error_code ec;
  std::vector<double> frequencies;
  std::vector<std::complex<double>> s21;
  if (adapterReader_ && !path.empty() && std::filesystem::exists(path, ec) && adapterReader_(path, frequencies, s21) &&
      !frequencies.empty() && s21.size() == frequencies.size()) {
    std::vector<double> gains;
    gains.reserve(s21.size());
    // std::norm is the squared magnitude, which turns the S21 amplitude ratio into a power ratio:
    // 0.5 gives 0.25.
    for (const auto& s : s21) gains.push_back(std::norm(s));
    // Frequencies that do not rise would make the interpolation divide by a zero or negative step.
    if (AdapterTableUsable(frequencies, gains)) {
      adapterFrequencies_ = std::move(frequencies);
      adapterGains_ = std::move(gains);
      adapterFileName_ = std::filesystem::path(path).filename().string();
    }
  }
  Changed();
}

void TPowerMeter::SetAdapterEnabled(bool on) {
  if (on == adapterEnabled_) return;
  adapterEnabled_ = on;
  Changed();
}

void TPowerMeter::ApplyAdapterCorrection(double& watts, double frequency) const {
  if (!adapterEnabled_) return;
  // A gain of 0.25 turns a reading of 0.001 W into 0.004 W, the power ahead of the adapter. When
  // no gain comes back, the reading stands.
  if (const auto gain = AdapterGainAt(adapterFrequencies_, adapterGains_, frequency)) watts /= *gain;
}

// Stores the pointer without taking ownership; null uninstalls the meter, which has to happen
// before the installed object is destroyed.
void InstallPowerMeter(TPowerMeter* meter) { gPowerMeter = meter; }
TPowerMeter* InstalledPowerMeter() { return gPowerMeter; }

}  // namespace orbel
