#pragma once
// The program's one external power meter or power sensor: eight kinds, each reached through its
// own vendor library (VISA over USB or GPIB, or a sensor driver), with the choice of kind and the
// GPIB and resource settings in section "Power Meter Setup" of "Setup.dat". Connect, zero and
// measure run the configured kind's operations and keep a status text for the main window;
// readings convert to dBm and can be divided by an adapter's power transmission read from a
// Touchstone file.
//
// GUI thread only. Zeroing and measuring wait with message-pumping waits on the main loop's
// clock, so messages, timers and remote commands run meanwhile; the stepped zeroing waits in
// its caller's loop instead. An operation started from such a
// message while another runs answers false; a disconnect asked meanwhile runs once the running
// operation ends, so no handle in use is closed.
#include "link/power_meter/instrument_libraries.h"
#include "link/power_meter/power_meter_replies.h"

#include <complex>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

class TFastIni;

inline constexpr const char* kPowerMeterSection = "Power Meter Setup";
// The GPIB board and address the setters hold a value to.
inline constexpr int kMaxGpibBoard = 7;
inline constexpr int kMaxGpibAddress = 31;

// The stored settings, with their defaults.
struct PowerMeterSettings {
  std::int32_t PowerMeterType = PowerMeterKind::Nrpz;  // 0..7
  std::int32_t GpibBoard = 0;                          // 0..7
  std::int32_t GpibAddress = 7;                        // 0..31
  std::string NiResourceName = "COM3";
};

// The libraries the kinds use; a missing one makes its kinds' operations fail.
struct TPowerMeterLibraries {
  TVisa* visa = nullptr;
  Trsnrpz32dll* rsnrpz = nullptr;
  Tni568xDll* ni568x = nullptr;
  Tlb_api2dll* ladybug = nullptr;
};

// Reads a two-port Touchstone file: its frequencies in Hz and S21 at each. link/ lies below the
// Touchstone reader (model/), so the program installs it; without it no adapter file loads.
using TAdapterFileReader =
    std::function<bool(const std::string& path, std::vector<double>& frequencies, std::vector<std::complex<double>>& s21)>;

class TPowerMeter {
public:
  explicit TPowerMeter(TPowerMeterLibraries libraries = {});
  TPowerMeter(const TPowerMeter&) = delete;
  TPowerMeter& operator=(const TPowerMeter&) = delete;

  void SetLibraries(const TPowerMeterLibraries& libraries) { libraries_ = libraries; }
  void SetAdapterFileReader(TAdapterFileReader reader) { adapterReader_ = std::move(reader); }

  // Settings: nothing while connected; clamped; OnChange when the value changes.
  void SetPowerMeterType(int kind);
  void SetGpibAddress(int address);
  void SetGpibBoard(int board);
  void SetNiResourceName(const std::string& name);
  // The first specifier the text begins with (without case) picks the kind; none raises EAbort
  // "Invalid Power Sensor type" (220).
  void SetTypeText(std::string_view text);
  std::string GetTypeText() const { return PowerMeterTypeText(settings_.PowerMeterType); }
  std::string GetTypeName() const { return PowerMeterTypeName(settings_.PowerMeterType); }

  int PowerMeterType() const { return settings_.PowerMeterType; }
  int GpibBoard() const { return settings_.GpibBoard; }
  int GpibAddress() const { return settings_.GpibAddress; }
  const std::string& NiResourceName() const { return settings_.NiResourceName; }
  const PowerMeterSettings& Settings() const { return settings_; }

  // Start-up: loads the section when "Setup.dat" exists (the folder is not created).
  void DataModuleCreate();
  void Load(const TFastIni& store, std::string_view section);
  void Save(TFastIni& store, std::string_view section) const;
  // Shut-down: replaces the section in "Setup.dat", keeping the other owners' sections. Never
  // raises; a failure is logged.
  void SaveSettings() const;

  // Operations.
  bool Connect();
  void Disconnect();
  // Connects, zeroes and disconnects (also after the caller's own Connect).
  bool Zero();
  // The same zeroing for a caller that must not wait inside it (a remote command parks
  // instead). StartZero runs the steps up to the kind's first wait; false when another
  // operation runs (nothing started). ZeroWaiting tells whether the zeroing still waits, taking
  // its next step when the sensor or the main loop's clock allows; once it answers false,
  // FinishZero ends the zeroing as Zero does (disconnected) and gives its result.
  bool StartZero();
  bool ZeroWaiting();
  bool FinishZero();
  // The reading in watts at a frequency in Hz, adapter correction applied; false when not
  // connected or the measurement fails ("Measuring Error").
  bool Measure(double& watts, double frequency);
  bool MeasureDbm(double& dbm, double frequency);

  // State.
  bool Connected() const { return connected_; }
  bool LastOk() const { return lastOk_; }
  bool Busy() const { return busy_; }
  const std::string& StatusText() const { return statusText_; }
  const std::string& SensorModel() const { return sensorModel_; }

  // Adapter.
  // Reads S21 of a two-port file; a missing file, no reader, no rows, or frequencies that do not
  // rise leave an empty table named "None". Fires OnChange in every case.
  void LoadAdapterFile(const std::string& path);
  void SetAdapterEnabled(bool on);
  bool AdapterEnabled() const { return adapterEnabled_; }
  const std::string& AdapterFileName() const { return adapterFileName_; }
  const std::vector<double>& AdapterFrequencies() const { return adapterFrequencies_; }
  const std::vector<double>& AdapterGains() const { return adapterGains_; }
  // Divides watts by the adapter's gain at the frequency when the adapter is on.
  void ApplyAdapterCorrection(double& watts, double frequency) const;

  // The main window's power meter page refresh.
  std::function<void(TPowerMeter&)> OnChange;

private:
  class BusyScope;

  // The zeroing's times: the completion budget of the sensors that report it (kinds 0 and 6),
  // the NRVS's settling before its reading and its fixed zeroing time.
  static constexpr int kZeroBudgetMs = 20000;
  static constexpr int kNrvsSettleMs = 100;
  static constexpr int kNrvsZeroMs = 10000;

  void Changed();
  void SetStatus(const char* text);
  bool ConnectNow();
  void DisconnectNow();
  void RunPendingDisconnect();

  // Kinds 1 to 5, over VISA.
  bool ConnectUsbSensor();
  void DisconnectUsbSensor();
  bool ZeroU848x();
  bool ZeroU20xx();
  bool ZeroNrpxt();
  bool MeasureUsbSensor(double& watts, double frequency);
  bool ConnectNrvs();
  void DisconnectNrvs();
  bool ZeroNrvs();
  bool MeasureNrvs(double& watts, double frequency);
  // The NRVS's reading in two halves around its settling time, and its zeroing's steps: the
  // reading at 1 GHz asked, then its check and the zero command (the meter then zeroes for a
  // fixed time).
  bool NrvsTrigger(double frequency);
  bool NrvsFetch(double& watts);
  bool ZeroNrvsStart();
  bool ZeroNrvsCheck();
  bool NrvsWrite(std::string_view bytes);
  bool NrvsRead(std::string& text);
  bool VisaCall(int status) const { return status == platform::visa::VI_SUCCESS; }
  bool SetVisaTimeout(int ms);
  // Loads VISA and opens the default resource manager; the sensor model and handles cleared.
  bool OpenResourceManager();
  void CloseVisa();
  // Kinds 0, 6 and 7, over sensor libraries.
  bool ConnectNrpz();
  void DisconnectNrpz();
  bool ZeroNrpz();
  // The zero command and its completion query (done: 0 while zeroing, 1 when complete).
  bool ZeroNrpzStart();
  bool ZeroNrpzDone(std::int32_t& done);
  bool MeasureNrpz(double& watts, double frequency);
  bool ConnectNi568x();
  void DisconnectNi568x();
  bool ZeroNi568x();
  bool ZeroNi568xStart();
  bool ZeroNi568xDone(std::int32_t& done);
  bool MeasureNi568x(double& watts, double frequency);
  static bool CheckSensorStatus(std::int32_t status) { return status >= 0; }
  bool ConnectLbxxx();
  void DisconnectLbxxx();
  bool ZeroLbxxx();
  bool MeasureLbxxx(double& watts, double frequency);

  bool ConnectKind();
  void DisconnectKind();
  bool ZeroKind();
  bool MeasureKind(double& watts, double frequency);

  TPowerMeterLibraries libraries_;
  TAdapterFileReader adapterReader_;
  PowerMeterSettings settings_;
  bool connected_ = false;
  std::uint32_t rmHandle_ = 0;
  std::uint32_t instrumentHandle_ = 0;
  std::int32_t lbAddress_ = 0;
  std::string statusText_;
  std::string sensorModel_;
  bool lastOk_ = true;
  bool adapterEnabled_ = false;
  std::string adapterFileName_ = "None";
  std::vector<double> adapterFrequencies_;
  std::vector<double> adapterGains_;
  bool busy_ = false;
  bool disconnectPending_ = false;
  // The stepped zeroing's place: its phase and when that phase began.
  enum class ZeroPhase { Idle, Polling, NrvsSettling, NrvsZeroing, Ended };
  ZeroPhase zeroPhase_ = ZeroPhase::Idle;
  std::int64_t zeroPhaseStart_ = 0;
  // Zero's first steps (connected, "Zeroing"; false when the connection fails) and its result.
  bool BeginZeroing();
  void EndZeroing(bool ok);
  void EndZeroStep(bool ok);
  void NextZeroPhase(ZeroPhase phase);
};

// The program's one meter (installed by the program; none in tools and most tests).
void InstallPowerMeter(TPowerMeter* meter);
TPowerMeter* InstalledPowerMeter();

}  // namespace orbel
