#pragma once
// The corrected scan range of a channel: its sweep plan (Plan()) and raw range (Raw()) as
// parts, and over them the correction tables, their switches, port extension, the fixture
// simulator, the path bookkeeping of what is measured and when each path is final, and the
// ready lists through which the traces take new points.
// Its face is the methods of the design; inside, the settings are values with key tables
// (scan_range_settings.cpp), and a point goes through the stages in order: error correction
// (ErrorCorrectionStage, which also owns the correction tables), port extension
// (PortExtensionStage) and the fixture simulator (FixtureSimulatorStage), driven by
// scan_range_pipeline.cpp.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <span>
#include <vector>

#include "foundation/large_block.h"
#include "model/stages/correction_tables.h"
#include "model/stages/error_correction_stage.h"
#include "model/stages/fixture_network.h"
#include "model/stages/fixture_simulator_stage.h"
#include "model/stages/network_math.h"
#include "model/point_values.h"
#include "model/stages/port_extension_stage.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range_settings.h"

namespace orbel {

class TScanPoint : public TRawScanPoint {
public:
  // Point i of a range: its raw fields in the columns, its Data in values, the block the
  // fixture simulator works on in work.
  TScanPoint(const double portFrequencies[2], double stimulus, RawPointColumns& columns, std::size_t i,
             PointValues values, PointValues work)
      : TRawScanPoint(portFrequencies, stimulus, columns, i), Data(values), WorkData(work) {}
  // Moved only while the range makes room for its points; a copy would share the values.
  TScanPoint(TScanPoint&&) noexcept = default;
  PointValues Data;
  PointValues WorkData;
  Complex BalancedData[2][2]{};
  double PowerSensorReading[2] = {1e-23, 1e-23};
};

// The system reference impedance per port, kept by the kit library; installed by calkit.
using SystemZ0Getter = double (*)(int port);
double GetSystemZ0(int port);
void InstallSystemZ0(SystemZ0Getter getter);

// What the present needs ask of each path [receiver][source], recomputed on every change. A
// "after" entry is the source port whose arrival completes that step for the path.
struct PathPlan {
  bool measured[2][2] = {};        // the sweep engine measures the path
  int correctedAfter[2][2] = {};   // error correction and port extension
  bool portUsed[2] = {};           // the port takes part in a needed S-parameter or simulator stage
  int simulatedAfter = 0;          // de-embedding, impedance conversion and embedding
  int finalAfter[2][2] = {};       // the path's corrected value is final
  // The same per source port s, as bit masks of the paths (bit 2r + c): those corrected and
  // those final after s arrives (as the zeros above: every path after port 0).
  unsigned correctedBy[2] = {15, 0}, finalBy[2] = {15, 0};
};

// Ready list of point indexes; appends skip an index equal to the last one.
class ReadyList {
public:
  ReadyList() { items_.reserve(4096); }
  // The last index is kept beside the list (no index is negative): the test reads no memory
  // of the list, at every arrival.
  void Append(int i) {
    if (last_ != i) {
      items_.push_back(i);
      last_ = i;
    }
  }
  void Clear() {
    items_.clear();
    last_ = -1;
  }
  const std::vector<int>& Items() const { return items_; }

private:
  std::vector<int> items_;
  int last_ = -1;
};

class TScanRange : private RawRangeHost {
public:
  TScanRange();
  // A range read from a store before anyone sees it (the load's fresh range): its first point
  // list waits for the load's end and is built only when the load needs it.
  struct LoadedLater {};
  explicit TScanRange(LoadedLater);
  virtual ~TScanRange();

  // ---- the parts beneath: the sweep plan and the raw range that holds its points and waves
  TStimulusRange& Plan() { return plan_; }
  const TStimulusRange& Plan() const { return plan_; }
  TRawScanRange& Raw() { return raw_; }
  const TRawScanRange& Raw() const { return raw_; }
  // ---- the stored settings, read-only: every change goes through a setter below (its
  // checks and change events)
  const CorrectionSettings& Switches() const { return switches_; }
  const SimulatorSettings& Fixture() const { return fixture_; }

  // ---- raw waves
  Complex GetRefWave(int r, int s, int i);
  Complex GetTestWave(int r, int s, int i);
  TScanPoint* ScanPoint(int i) const { return static_cast<TScanPoint*>(plan_.Point(i)); }
  // ScanPoint(i)->Data[r][s] of every point, in point order: one contiguous run of Count().
  const Complex* PathValues(int r, int s) const;

  // ---- switches
  void SetCorrectionEnabled(bool on);
  void SetSimulatorEnabled(bool on);
  bool GetPowerCorrEnabled(int port) const;
  void SetPowerCorrEnabled(int port, bool on);
  bool GetRcvCorrEnabled(int port) const;
  void SetRcvCorrEnabled(int port, bool on);

  // ---- what is applied
  bool IsPortExtensionActive(int port) const;
  bool IsExtLossActive(int port) const;
  bool IsPathNeeded(int r, int s) const;
  bool IsZConvActiveOnPort(int port) const;
  bool IsDmbActiveOnPort(int port) const;
  bool IsEmbActiveOnPort(int port) const;
  const PathPlan& Paths() const { return paths_; }
  bool IsAnySimulatorFunctionActive() const { return anySimulatorStage_; }
  // Whether impedance conversion or de-embedding runs on some port, as the last change decided.
  bool IsZConvActive() const { return ZConvActive; }
  bool IsDmbActive() const { return DmbActive; }

  // The frequency offset adjustment is due: OnOffsetAdjustRequest hears of it.
  void RequestOffsetAdjust() override;

  // ---- port extension
  double GetPortExtension(int port) const;
  void SetPortExtension(int port, double delay);
  void SetPortExtensionsEnabled(bool on);
  void SetExtSelectPort(int port);
  bool GetExtLoss1Enabled() const { return SelectedExtLoss().loss1Enabled; }
  double GetExtLoss1() const { return SelectedExtLoss().loss1; }
  double GetExtFreq1() const { return SelectedExtLoss().freq1; }
  bool GetExtLoss2Enabled() const { return SelectedExtLoss().loss2Enabled; }
  double GetExtLoss2() const { return SelectedExtLoss().loss2; }
  double GetExtFreq2() const { return SelectedExtLoss().freq2; }
  double GetExtLossAtDC() const { return SelectedExtLoss().lossAtDC; }
  void SetExtLoss1Enabled(bool on);
  void SetExtLoss1(double db);
  void SetExtFreq1(double hz);
  void SetExtLoss2Enabled(bool on);
  void SetExtLoss2(double db);
  void SetExtFreq2(double hz);
  void SetExtLossAtDC(double db);
  bool GetAutoExtPort(int port) const;
  void SetAutoExtPort(int port, bool on);
  int GetAutoExtMethod() const { return AutoExtMethod; }
  void SetAutoExtMethod(int method);
  void SetAutoExtMethodText(const std::string& text);
  std::string GetAutoExtMethodText() const;
  double GetAutoExtUserStart() const { return AutoExtUserStart; }
  double GetAutoExtUserStop() const { return AutoExtUserStop; }
  bool GetAutoExtIncludeLoss() const { return AutoExtIncludeLoss; }
  bool GetAutoExtAdjustMismatch() const { return AutoExtAdjustMismatch; }
  void SetAutoExtUserStart(double hz);
  void SetAutoExtUserStop(double hz);
  void SetAutoExtIncludeLoss(bool on);
  void SetAutoExtAdjustMismatch(bool on);
  bool GetExtLossFactor(int port, int i, double& factor) const;
  void ApplyPortExtension(int r, int s, Complex (&block)[2][2], int i) const;

  // ---- error correction: the stage owns the correction tables and answers what applies
  ErrorCorrectionStage& Corrections() { return correction_; }
  const ErrorCorrectionStage& Corrections() const { return correction_; }

  // ---- ready points and events
  const std::vector<int>& GetReadyPoints(int kind, int r, int s) const;
  void ClearReadyPoints();
  void ProcessReadyPoints();
  void FinishSweep();
  void SetPowerSensorReading(int port, int i, double watts);
  double GetPowerSensorValue(int port, int i) const;
  // One point of the plan measured alone; a port or point outside it is refused.
  void SetFixedPoint(int port, int i);
  void ClearFixedPoint();
  bool IsFixedPointMode() const { return FixedPointMode; }
  // While set, the sweep engine drops the records it measures for this range, so the traces
  // show only what a procedure stores itself (PointArrived still stores).
  void SetIgnoreMeasuredData(bool on) { IgnoreMeasuredData = on; }
  bool IgnoresMeasuredData() const { return IgnoreMeasuredData; }
  // Where the sweep stands: the newest stored point (-1 before the first) and whether the last
  // points-ready pass gave any trace new points.
  int GetLastPointIndex() const { return LastPointIndex; }
  bool GetPointsProcessed() const { return PointsProcessed; }
  int GetFixedPointPort() const { return FixedPointPort; }
  int GetFixedPointIndex() const { return FixedPointIndex; }
  bool IsVoltmeterNeeded() const { return VoltmeterNeeded; }

  // ---- labels
  std::string GetCorrectionLabel(int kind, int r, int s) const;
  std::string GetMatrixParamName(int r, int s) const;

  // ---- data arrival and the pipeline
  void PointArrived(int s, int i, const TRawPointData& record);
  void OffsetPointArrived(int s, int i, const TRawPointData& record);
  void OffsetPathPointArrived(int r, int s, const TRawPointData& record, int i);
  void VcoCalPointArrived(int s, int i, std::uint16_t value);
  void VcoCalBytePointArrived(int s, int i, const TRawPointData& record);
  void ImdPointArrived(bool extenderFault, int s, const TRawPointData& record, int i);
  void ProcessPoint(int s, int i);
  void StoreVoltmeterPoint(int s, int i, const TRawPointData& record);

  // ---- fixture simulator settings
  void SetZConvEnabled(bool on);
  void SetRenormalizationTheory(int theory);
  void SetRenormalizationTheoryText(const std::string& text);
  std::string GetRenormalizationTheoryText() const;
  // The real part is clamped to 0.001..1E10; a non-finite value is ignored.
  void SetZConvValueRe(int port, double re);
  void SetZConvValueIm(int port, double im);
  // A real impedance: the real part, then the imaginary part 0; a non-finite value changes
  // nothing.
  void SetZConvResistance(int port, double re);
  void SetDmbEnabled(bool on);
  void SetDmbEnabledPort(int port, bool on);
  void SetEmbEnabled(bool on);
  void SetEmbEnabledPort(int port, bool on);
  void SetDmbS4pEnabled(bool on);
  void SetDifMatchEnabled(bool on);
  void SetDMCType(int bport, int type);
  void SetDMCTypeText(int bport, const std::string& text);
  std::string GetDMCTypeText(int bport) const;
  void SetDmcR(int bport, double v);
  void SetDmcL(int bport, double v);
  void SetDmcC(int bport, double v);
  void SetDmcG(int bport, double v);
  void SetDifZConvEnabled(bool on);
  void SetCmnZConvEnabled(bool on);
  void SetDifConvZ(int bport, double z);
  void SetCmnConvZ(int bport, double z);
  void SetDmbTopology(int t);
  void SetDmbTopologyText(const std::string& text);
  std::string GetDmbTopologyText() const;
  void SetDmbPortsA(int v);
  void SetDmbPortsB(int v);
  void SetDmbPortsC(int v);
  void SetDmbNtwkType(int network, int type);
  void SetDmbNtwkTypeText(int network, const std::string& text);
  std::string GetDmbNtwkTypeText(int network) const;
  void SetMatrixConvEnabled(bool on);
  void SetMatrixConvType(unsigned type);
  void SetBalTopologyText(const std::string& text);
  std::string GetBalTopologyText() const;
  void ClearDmcNetwork(int bport);
  void ClearDmbNtwkCache(int network);
  Complex GetPortRefImpedance(int port) const;

  // ---- fixture networks
  // An empty name removes the port's network and switches it off. A file that can't be read
  // raises its error (a name outside the data root "File name error", 257) and keeps the
  // network, its switch and its file name as they were.
  void LoadDmbFile(int port, const std::string& name);
  void LoadEmbFile(int port, const std::string& name);
  void LoadDifMatchFile(int bport, const std::string& name);
  void LoadDmbNtwkFile(int network, const std::string& name);
  // The loaded networks of a port (a balanced port for the matching circuit); 221 outside 0..1.
  const TFixtParam& GetDmbNetwork(int port) const;
  const TFixtParam& GetEmbNetwork(int port) const;
  const TFixtParam& GetDifMatchNetwork(int bport) const;
  // A port's network resampled onto the points, built on first use; null without a network.
  // Inline when built: the simulator asks at every point.
  const TFixtRange* GetDmbRange(int port) {
    return port >= 0 && port <= 1 && DmbRanges[port] && DmbNetwork[port].IsLoaded() ? DmbRanges[port].get()
                                                                                    : BuildDmbRange(port);
  }
  const TFixtRange* GetEmbRange(int port) {
    return port >= 0 && port <= 1 && EmbRanges[port] && EmbNetwork[port].IsLoaded() ? EmbRanges[port].get()
                                                                                    : BuildEmbRange(port);
  }
  void ClearDmbRange(int port);
  void ClearEmbRange(int port);
  // The network resampled onto the points, made in `room` (a dropped range whose blocks it
  // reuses) when one is given.
  std::unique_ptr<TFixtRange> ResampleFixtParam(const TFixtParam& network, std::unique_ptr<TFixtRange> room = nullptr) const;
  // The fixture simulator's stages on the work block of a point.
  FixtureSimulatorStage& FixtureSimulator() { return simulator_; }
  const FixtureSimulatorStage& FixtureSimulator() const { return simulator_; }
  // Balanced conversion acts on nothing yet: the mode is off and no port completes a
  // balanced topology.
  bool IsBalancedMode() const { return false; }
  int GetBalancedPortIndex() const { return -1; }

  // ---- data from outside
  void SetMeasuredData(int r, int s, std::span<const double> values);
  bool SetDataFromTouchstone(const std::vector<double>& frequencies, const std::vector<std::vector<Complex>>& params,
                             int port, int portCount);
  bool SetParamFromTouchstone(const std::vector<double>& frequencies, const std::vector<Complex>& values, int source,
                              int receiver);

  // ---- state files
  // Save types: 0 state, 1 calibration and state, 2 data and state, 3 calibration, data and
  // state, 4 calibration-module state. Correction keys and tables are written always and read
  // for 1, 3 and 4; point data are written and read for 2 and 3. The section must be empty.
  void Save(TFastIni& store, const std::string& section, int saveType) const;
  // A store without the section raises an error (200) and changes nothing.
  // Reads into a fresh range and takes the result over only when the whole section was read:
  // an exception part-way (a setter's, such as "Invalid port index" for a stored selected
  // port outside 0..1) leaves this range as it was. Listeners hear one change at the end.
  void Load(const TFastIni& store, const std::string& section, int saveType);
  // The same load, handing back what it replaced (the settings, tables and points that changed
  // hands), so that PutBack with the same save type can return this range to where it was.
  std::unique_ptr<TScanRange> LoadKeeping(const TFastIni& store, const std::string& section, int saveType);
  void PutBack(TScanRange& displaced, int saveType);
  void SaveCorrections(TFastIni& store, const std::string& section) const;
  void LoadCorrections(const TFastIni& store, const std::string& section);
  static bool IsCorrectionSectionValid(const TFastIni& store, const std::string& section);

  // ---- Touchstone export
  void SaveTouchstone2Port(const std::string& name, const int ports[2], int separator, int format);
  void SaveTouchstoneNPort(const std::string& name, int n, int separator, int format, const std::vector<int>& ports);

  // ---- fields
  // (the settings are Switches() and Fixture())
  std::function<void(bool&)> OnPointsReady;
  std::function<void(bool&)> OnSweepEnd;
  std::function<void(TScanRange&)> OnRepaintRequest;
  std::function<bool()> OnNeedBalancedCopy;
  std::function<void()> OnOffsetAdjustRequest;

private:
  // The error correction stage sets the switches a usable table turns on, in the change event
  // of its table (a setter would announce a second change).
  friend class ErrorCorrectionStage;

  // The raw range is made first: it keeps the plan's address, and the plan takes it as its
  // host.
  TRawScanRange raw_;
  TStimulusRange plan_;
  CorrectionSettings switches_;
  SimulatorSettings fixture_;
  const ExtLossSettings& SelectedExtLoss() const { return switches_.ExtLoss[fixture_.ExtSelectPort]; }

  // Steps of the arrival forms.
  void PublishUncorrectedRatios(int s, int i);
  void ProcessOffsetPoint(int r, int s, int i);
  // The balanced topology acts on nothing yet: its text form checks the name and stops here.
  void SetBalTopology(int) {}

  // What the raw range asks of this range.
  void ResetPointStorage(int n) override;
  TRawScanPoint* CreatePoint(const double portFrequencies[2], double stimulus) override;
  double PointPowerCorrection(int port, int i) override { return correction_.GetPointPowerCorrection(port, i); }
  void ResetPowerCorrectionState() override { correction_.ResetPowerCorrectionState(); }
  double PowerMin() const override;
  double PowerMax() const override;
  // Every change: what the stages and the ready lists decide from the settings.
  void RangeChanging(std::uint32_t flags) override;

  TFixtParam DmbNetwork[2], EmbNetwork[2], DifMatchNetwork[2];
  TS4pParam S4pNetwork[2];
  bool AutoExtPort[2] = {true, true};
  int AutoExtMethod = kAutoExtCurrentSpan;
  double AutoExtUserStart, AutoExtUserStop;
  bool AutoExtIncludeLoss = false, AutoExtAdjustMismatch = false;

  void DropAllResampled();
  void DropFixtureRanges(int port);
  void PrefetchAhead(int i) const;
  void FinishArrival(int r, int s, int i, const TRawPointData* voltmeter);
  void AnnounceFinal(int s, int i);
  // No table, port extension or simulator stage takes source port s's column.
  bool IsPlainColumn(int s) const;
  // `ratio`: the column's ratios as the arriving record forms them, or null to read the stored waves.
  bool ProcessPlainColumn(int s, int i, const RecordRatios* ratio = nullptr);
  void ArriveFrom(int s, int i, const TRawPointData& record);
  void ProcessStages(int s, int i);
  void LoadPortNetwork(TFixtParam& network, bool& enabled, std::string& file, std::unique_ptr<TFixtRange>& resampled,
                       const std::string& name);
  // State files: the steps of the load on a fresh range, and taking the loaded state over.
  void LoadFresh(const TFastIni& store, const std::string& section, int saveType);
  void LoadCorrectionSettings(const TFastIni& store, const std::string& section);
  void LoadPointData(const TFastIni& store, const std::string& section);
  void SavePointData(TFastIni& store, const std::string& section) const;
  void SwapCorrectionState(TScanRange& other);
  void SwapSimulatorState(TScanRange& other);
  bool SamePointList(const TScanRange& other) const;
  void TakeLoadedState(TScanRange& fresh, bool withCorrection, bool withData);
  void RecomputePaths();
  // Where ScanPoint(i)->Data and ScanPoint(i)->WorkData keep their values.
  PointValues ValuesOf(int i) { return PointValues(values_.data() + static_cast<size_t>(i), valueStride_); }
  // A work block is one point's four values side by side: only the stages read it, a point at a
  // time, and one stream instead of four keeps the simulator's arrival within what the
  // processor prefetches.
  PointValues WorkOf(int i) { return PointValues(work_.data() + 4 * static_cast<size_t>(i), 1); }

  // What the last change decided and where the sweep stands; the ready lists and the
  // pipeline read them, no caller sets them.
  bool ZConvActive = false, DmbActive = false, EmbActive = false;
  bool MatrixConvActive = false;
  bool anySimulatorStage_ = false;  // any of the four above: one test at every arrival
  bool VoltmeterNeeded = false;
  int LastPointIndex = -1;
  bool PointsProcessed = false;
  bool FixedPointMode = false;
  bool IgnoreMeasuredData = false;
  int FixedPointPort = 0, FixedPointIndex = 0;
  PathPlan paths_;
  // Every point of the range, contiguous; points_ of the plan points into it. The points'
  // Data live in values_: path (r, s) of point i at [(2r + s) * valueStride_ + i]; their
  // WorkData in work_ at [4i + 2r + s].
  LargeVector<TScanPoint> pointStore_;
  LargeVector<Complex> values_, work_;
  size_t valueStride_ = 0;
  const TFixtRange* BuildDmbRange(int port);
  const TFixtRange* BuildEmbRange(int port);
  std::unique_ptr<TFixtRange> DmbRanges[2], EmbRanges[2];
  // Dropped resampled networks, kept for their blocks: a change of the points drops them all.
  std::unique_ptr<TFixtRange> retiredDmbRanges_[2], retiredEmbRanges_[2];
  ReadyList SParamReady[2][2], WaveReady[2][2], SensorReady[2], VoltReady[2];
  std::vector<int> emptyList_;

  ErrorCorrectionStage correction_;
  PortExtensionStage extension_;
  FixtureSimulatorStage simulator_;
};

}  // namespace orbel
