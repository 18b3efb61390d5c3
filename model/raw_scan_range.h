#pragma once
// The least of the raw scan range that the corrected scan range stands on: raw waves per
// point, the measurement requests of the traces, the frequency-offset and intermodulation
// switches, the power plan, and the arrival handlers that store raw data.
#include <cstdint>

#include "foundation/complex.h"
#include "foundation/one_port.h"
#include "model/measurement_kind.h"
#include "model/stimulus_range.h"

namespace orbel {

// Frequency-offset types ("OffsetType"): each port at its own offset frequency, or index 0 of
// the port frequencies serving as the source and index 1 as the receiver frequency.
enum OffsetTypes { kOffsetPort = 0, kOffsetSrcR = 1 };

// The trigger mode that holds the channel; a new range starts at kDefaultTriggerMode.
inline constexpr int kTriggerHold = 0;
inline constexpr int kDefaultTriggerMode = 2;

// The changes after which averaging starts again.
inline constexpr std::uint32_t kAveragingRestartMask =
    kChangeAveraging | kChangeMeasRequests | kChangePointList | kChangePointPowers | kChangeTiming | kChangePowerPlan;

// What one point record of a source port carries, as the raw scan range stores it: the
// reference and test waves of both receivers, the voltmeter words and the raw VCO
// calibration fields. The sweep engine decodes link records into this form.
struct TRawPointData {
  Complex ref[2]{};
  Complex test[2]{};
  std::uint16_t volt[2]{};
  std::uint8_t vcoByte = 0;
  std::uint16_t vcoWord = 0;
};

class TRawScanPoint : public TStimulusPoint {
public:
  TRawScanPoint(const double portFrequencies[2], double stimulus);
  Complex RefWave[2][2];  // reference waves [receiver][source]
  Complex TestWave[2][2];  // test waves [receiver][source]
  double PortFrequency[2];
  Complex SysTracking[2], SysDirectivity[2], SysMatch[2];  // factory terms per port
  double Volt[2] = {0, 0};
  double ProgrammedPower[2] = {0, 0};  // dBm the power plan programs per port

  // Bilinear system correction of a reflection; a transmission passes unchanged.
  // Inline: every arrival calls it for each wave ratio, and an out-of-line call passes the
  // complex values through memory.
  Complex ApplySystemCorrection(int r, int s, Complex value) const {
    return r == s ? BilinearCorrect(value, SysDirectivity[s], SysTracking[s], SysMatch[s]) : value;
  }
  void ResetSystemTerms();
};

// The measured ratio of path (r, s): the test wave over the source port's reference wave.
inline Complex MeasuredRatio(const TRawScanPoint& p, int r, int s) { return p.TestWave[r][s] / p.RefWave[s][s]; }

// The raw range's own state-file keys as one value. The range derives from it, so its fields
// keep their design names; a load builds a whole value and takes it over in one step.
struct RawRangeSettings {
  bool AveragingEnabled = false;
  int AveragingFactor = 10;
  int TriggerMode = kDefaultTriggerMode;
  bool FomState = false;
  int OffsetType = kOffsetPort;
  bool SystemCorrection = true;
};

class TRawScanRange : public TStimulusRange, public RawRangeSettings {
public:
  TRawScanRange();

  void SetMeasurementRequests(const int requests[2][2]);
  int MeasurementRequest(int r, int s) const { return MeasRequests[r][s]; }
  void SetAveragingEnabled(bool on);
  void SetAveragingFactor(int n);
  void SetTriggerMode(int mode);
  void SetFomState(bool on);
  void SetOffsetType(int type);
  void SetImdRejection(bool on);
  void SetSystemCorrection(bool on);

  // Arrival handlers of the raw data (averaging belongs to the full raw range).
  void StorePointWaves(int s, int i, const TRawPointData& record);
  void StorePathWaves(int r, int s, int i, const TRawPointData& record);
  void StoreVcoCalValue(int s, int i, std::uint16_t value);
  void StoreVcoCalBytes(int s, int i, const TRawPointData& record);
  void CombineImdPass(int s, int i, const TRawPointData& record);
  void StoreVoltmeterValues(int s, int i, const TRawPointData& record);
  void FinishRange();

  TRawScanPoint* RawPoint(int i) const { return static_cast<TRawScanPoint*>(Point(i)); }

  int MeasRequests[2][2] = {{0, 0}, {0, 0}};  // MeasurementKind bits [receiver][source]
  int AveragingCount = 0;
  bool ImdRejection = false;
  bool StoreBlocking = false;

  // The plan's keys, then the raw range's own: averaging, trigger mode, the frequency-offset
  // switch and type, and the factory system correction switch.
  void SaveToIni(TFastIni& store, const std::string& section) const;
  void LoadFromIni(TFastIni& store, const std::string& section);

  void Changed(std::uint32_t flags) override;

  // ---- requested sweeps (calibration, automatic port extension, adjustments): the sweep
  // engine starts the sweep through OnSweepRequest and reports its end through the Notify
  // calls. Mode 1 sweeps with CalTrigSource (0 free run, 1 the trigger system).
  void RequestSweep(int triggerMode, std::function<void()> onDone = {}, std::function<void()> onAborted = {});
  void ClearSweepCallbacks();
  void NotifySweepDone();
  void NotifySweepAborted();
  std::function<void(TRawScanRange&, int)> OnSweepRequest;
  std::function<void()> OnSweepDone, OnSweepAborted;
  bool SweepDone = false, SweepAborted = false;
  int CalTrigSource = 0;

  // The three power correction lookups of the corrected scan range.
  virtual double GetPointPowerCorrection(int port, int i) = 0;
  virtual double GetPowerCorrection(int port, double frequency) const = 0;
  virtual void ResetPowerCorrectionState() = 0;
  virtual void RequestOffsetAdjust() = 0;

protected:
  // The raw range's share of taking over a freshly loaded range (see SwapPlanSettings).
  void SwapRawSettings(TRawScanRange& other);
  // Takes a whole value over, with the notifications its setters give.
  void TakeRawSettings(const RawRangeSettings& s);
  void RebuildPoints() override;
  void RecalcPointPowers() override;
  void RecalcPowerPlan() override;
  // Empties the point storage and makes room for n points, which CreatePoint then adds in
  // order; the points stay where they are until the next call.
  virtual void ResetPointStorage(int n) = 0;
  virtual TRawScanPoint* CreatePoint(const double portFrequencies[2], double stimulus) = 0;
};

}  // namespace orbel
