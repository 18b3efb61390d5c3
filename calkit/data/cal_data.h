#pragma once
// A channel's calibration data: the chosen method with its ports, the measured raw data of
// every standard per class, port or ordered pair [receiver][source] and subclass, the
// thru-addition and scalar-mixer data, the user error coefficients, the adapter-removal,
// receiver and power calibration settings and the two loss compensation tables.
//
// The stores: cal_data_store.cpp; settings and measured-state queries: cal_data_settings.cpp;
// the setup keys of state files: cal_data_setup.cpp; clearing: cal_data_clear.cpp; thru
// addition and scalar mixer: cal_data_mixer.cpp; merged values and user coefficients:
// cal_data_access.cpp.
//
// Names other descriptions give these: IsThruAdditionMeasured is IsAdditionThruMeasured,
// IsUnknownThruAdditionMeasured IsAdditionThruCorrected, LoadMixerTwoPortTerms
// FillMixerCorrection (tables in another order), IsMixerTwoPortDataComplete
// IsPortPairDataComplete, ClearScalarMixerData ClearMixerData, ClearThruAdditionData
// ClearThreePortAdditionThru, ClearAllThruAdditionData ClearFourPortAdditionThru,
// ClearAllTrlData ClearFourPortTrlData, GetMixerLoadData GetMeasuredMixerLoadData,
// GetMixerLoadStd GetMeasuredMixerLoadStd, GetMixerRefMagnitudes GetMixerPowerOffsets,
// GetMixerSensorMatch GetMixerReceiverReadings, GetTRLReflData GetMeasuredTRLReflData,
// GetTRLThruTrans GetMeasuredTRLThruTransData, GetTRLThruOneWayTrans
// GetMeasuredTRLThruRawTransData, GetTRLLineTrans GetMeasuredTRLLineTransData, GetTRLReflStdAt
// GetMeasuredTRLReflStd, GetTRLThruStdAt GetMeasuredTRLThruStd.
#include "calkit/data/class_data.h"
#include "calkit/data/measured_standards.h"
#include "calkit/data/loss_compen.h"
#include "model/channel/channel_services.h"
#include "model/stages/correction_tables.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbel {

class TCalKit;
class TCorrRange;

template <class T>
using PortArray = std::array<T, 2>;

// The calibration set-up that state files keep, with their defaults.
struct CalSetupSettings {
  std::int32_t F1Port = 0;
  std::int32_t RTPair = 0;
  std::int32_t F2Pair = 0;
  std::int32_t F3Triplet = 0;
  bool MultilineTRL = false;
  std::int32_t VMCPort = 0;
  double VMCLOFrequency = 0;
  std::int32_t VMCIFFrequency = kIfRfPlusLo;
  bool VMCSetupOption = true;
  std::int32_t PowerCalPort = 0;
  std::int32_t RcvCalPort = 0;
  std::int32_t RcvSourcePort = 1;
  double RcvPowerOffset = 0;
  std::int32_t AdapterMedia = 0;  // MediaCode
  double AdapterDelay = 0;
  std::int32_t AdapterUnit = 0;  // OffsetUnitCode
  double AdapterCutoff = 3e9;
  double AdapterEpsilon = 1.000649;
};

// Directions of the scalar-mixer calibration ("SMCDirection").
enum MixerDirection : std::int32_t { kMixerForward = 0, kMixerReverse = 1, kMixerBoth = 2 };

class TCalData final : public ChannelCalData {
public:
  TCalData();
  ~TCalData() override;
  TCalData(const TCalData&) = delete;
  TCalData& operator=(const TCalData&) = delete;

  // ---- the channel's side
  void ClearMeasurements() override;
  // Save and Load below, under "state files".

  // ---- storing measured standards (none fires OnChange; the caller does once)
  void StoreOpen(int port, const TScanRange& range, int subclass);
  void StoreShort(int port, const TScanRange& range, int subclass);
  void StoreLoad(int port, const TScanRange& range, int sliding, int subclass);
  void StoreVmcOpen(const TScanRange& range, int subclass);
  void StoreVmcShort(const TScanRange& range, int subclass);
  void StoreVmcLoad(const TScanRange& range, int sliding, int subclass);
  void StoreThru(int r, int s, int subclass, const TScanRange& range);
  void StoreThruCorrected(int r, int s, int subclass, const TScanRange& range);
  void StoreTRLThru(int r, int s, bool raw, int subclass, const TScanRange& range);
  void StoreTRLThruRaw(int r, int s, int subclass, const TScanRange& range);
  void StoreTRLRefl(int port, const TScanRange& range, int subclass);
  void StoreTRLLine(int r, int s, bool raw, int subclass, const TScanRange& range);
  void StoreTRLMatch(int r, int s, int sliding, int subclass, const TScanRange& range);

  // ---- remote data
  void PutOpenData(int port, const TScanRange& range, const DataVector& data, int subclass);
  void PutShortData(int port, const TScanRange& range, const DataVector& data, int subclass);
  void PutLoadData(int port, const TScanRange& range, int sliding, const DataVector& data, int subclass);
  void PutThruTransData(int r, int s, const DataVector& data, int subclass, const TScanRange& range);
  void PutThruMatchData(int r, int s, const DataVector& data, int subclass, const TScanRange& range);
  const DataVector& GetOpenSubclass(int port, int subclass) const;
  const DataVector& GetShortSubclass(int port, int subclass) const;
  const DataVector& GetLoadSubclass(int port, int subclass) const;
  const DataVector& GetThruTransSubclass(int r, int s, int subclass) const;
  const DataVector& GetThruMatchSubclass(int r, int s, int subclass) const;

  // The change event, for the writers that store data from outside (remote clients, automation)
  // once their write succeeded.
  void NotifyChanged() const { FireChange(); }

  // ---- settings (clamped; OnChange when the value changes)
  void SetF1Port(int port);
  void SetRTPair(int pair);
  void SetRTPairPorts(int receiver, int source);
  int GetRTPairPort1() const { return setup_.RTPair % 2 != 0 ? 1 : 0; }  // the source port
  int GetRTPairPort2() const { return setup_.RTPair % 2 != 0 ? 0 : 1; }  // the receiver port
  void SetF2Pair(int pair);
  void SetF3Triplet(int) {}  // two ports hold no triplet
  void SetSMCPair(int pair);
  void SetSMCDirection(int direction);
  void SetVMCPort(int port);
  void SetVMCLOFrequency(double hz);
  void SetVMCIFFrequency(int rule);
  void SetVMCSetupOption(bool on);
  void SetMultilineTRL(bool on);
  void SetAdapterMedia(int media);
  void SetAdapterDelay(double seconds);
  void SetAdapterUnit(int unit);
  void SetAdapterCutoff(double hz);
  void SetAdapterEpsilon(double epsilon);
  // Outside 0..7: "Data out of range" (222). Fires nothing.
  void SetActiveSubclass(int subclass);
  void SetPowerCalPort(int port);
  void SetRcvCalPort(int port);
  void SetRcvSourcePort(int port);
  void SetRcvPowerOffset(double db);
  void SetClearLock(bool on) { clearLock_ = on; }

  // The remote specifiers of four settings (a text beginning with one, any case).
  void SetAdapterUnitToken(const std::string& text);
  std::string GetAdapterUnitToken() const;
  void SetAdapterMediaToken(const std::string& text);
  std::string GetAdapterMediaToken() const;
  void SetVMCIFToken(const std::string& text);
  std::string GetVMCIFToken() const;
  void SetSMCDirectionToken(const std::string& text);
  std::string GetSMCDirectionToken() const;

  // ---- measured-state queries
  int GetMeasuredOpenStd(int port, int point) const;
  int GetMeasuredShortStd(int port, int point) const;
  int GetMeasuredLoadStd(int port, int point) const;
  int GetMeasuredThruStd(int r, int s, int point) const;
  int GetMeasuredTRLThruStd(int r, int s, int point) const;
  int GetMeasuredTRLReflStd(int port, int point) const;

  bool IsOpenSubclassUsed(int port, int subclass) const;
  bool IsShortSubclassUsed(int port, int subclass) const;
  bool IsLoadSubclassUsed(int port, int subclass) const;
  bool IsThruSubclassUsed(int r, int s, int subclass) const;
  bool IsTRLThruSubclassUsed(int r, int s, int subclass) const;
  bool IsTRLReflSubclassUsed(int port, int subclass) const;
  bool IsTRLLineSubclassUsed(int r, int s, int subclass) const;
  bool IsLoadSlidingMeasured(int port, int subclass, int position) const;
  bool IsTRLMatchSlidingMeasured(int r, int s, int subclass, int position) const;

  double GetOpenMinFrequency(int port, int subclass) const;
  double GetOpenMaxFrequency(int port, int subclass) const;
  double GetShortMinFrequency(int port, int subclass) const;
  double GetShortMaxFrequency(int port, int subclass) const;
  double GetLoadMinFrequency(int port, int subclass) const;
  double GetLoadMaxFrequency(int port, int subclass) const;
  double GetThruMinFrequency(int r, int s, int subclass) const;
  double GetThruMaxFrequency(int r, int s, int subclass) const;
  double GetTRLThruMinFrequency(int r, int s, int subclass) const;
  double GetTRLThruMaxFrequency(int r, int s, int subclass) const;
  double GetTRLReflMinFrequency(int port, int subclass) const;
  double GetTRLReflMaxFrequency(int port, int subclass) const;
  double GetTRLLineMinFrequency(int r, int s, int subclass) const;
  double GetTRLLineMaxFrequency(int r, int s, int subclass) const;

  bool IsOpenMeasured(int port) const;
  bool IsShortMeasured(int port) const;
  bool IsLoadMeasured(int port) const;
  bool IsThruMeasured(int r, int s) const;
  bool HasIsolationData(int r, int s) const;
  bool IsTRLThruMeasured(int r, int s) const;
  bool IsTRLReflMeasured(int port) const;
  bool IsTRLLineMeasured(int r, int s) const;

  // ---- clearing (OnChange once when something changed, unless said otherwise)
  void ClearShortLoad(int port);
  void ClearResponseOpenData(int port);
  void ClearOnePortData(int port);
  void ClearResponseThruData(int r, int s);
  void ClearEnhancedResponseData(int r, int s);
  void ClearTwoPortData(int a, int b);
  void ClearThreePortData(const std::array<int, 3>& ports);  // ports beyond the store's two are ignored
  void ClearFullTwoPortData();
  void ClearThreePortAdditionThru(const std::array<int, 3>& ports);
  void ClearFourPortAdditionThru();
  void ClearTrlData(int a, int b);
  void ClearMixerData();
  // The scalar mixer terms alone (of both mixer ports).
  void ClearMixerCalTerms();
  void ClearUserCoefficients();  // fires nothing

  // ---- thru addition and scalar mixer
  void StoreAdditionThru(int a, int b, const TScanRange& range);
  void StoreAdditionThruCorrected(int a, int b, const TScanRange& range);
  void StoreMixerLoad(int p, int f, int sliding, int subclass, const TScanRange& range);
  void StoreMixerOpen(int p, int f, int subclass, const TScanRange& range);
  void StoreMixerShort(int p, int f, int subclass, const TScanRange& range);
  void StoreMixerThru(int r, int s, int subclass, const TScanRange& range, int f);
  void StoreMixerThruCorrected(int a, int b, int subclass, const TScanRange& range, int f);
  void TakeMixerTermsFromCalibration(int a, int b, TScanRange& range, int f);
  // Rp, Rq: reflection tables of p and q; Tpq: receiver p, source q; Tqp the other path.
  void FillMixerCorrection(int p, int q, TCorrRange& rq, TCorrRange& tpq, TCorrRange& tqp, TCorrRange& rp,
                           int f) const;
  bool IsPortPairDataComplete(int a, int b) const;

  // ---- merged values, kit standards at a point, presence, whole vectors
  Complex GetMeasuredLoadData(int port, int point) const;
  Complex GetMeasuredShortData(int port, int point) const;
  Complex GetMeasuredOpenData(int port, int point) const;
  Complex GetMeasuredThruTransData(int r, int s, int point) const;
  Complex GetMeasuredThruMatchData(int r, int s, int point) const;
  Complex GetMeasuredTRLThruTransData(int r, int s, int point) const;
  Complex GetMeasuredTRLThruMatchData(int r, int s, int point) const;
  Complex GetMeasuredTRLThruRawTransData(int r, int s, int point) const;
  Complex GetMeasuredTRLThruRawMatchData(int r, int s, int point) const;
  Complex GetMeasuredTRLReflData(int port, int point) const;
  Complex GetMeasuredTRLLineTransData(int r, int s, int point) const;
  Complex GetMeasuredTRLLineMatchData(int r, int s, int point) const;
  Complex GetMeasuredMixerLoadData(int port, int f, int point) const;
  Complex GetMeasuredMixerOpenData(int port, int f, int point) const;
  Complex GetMeasuredMixerShortData(int port, int f, int point) const;
  int GetMeasuredMixerLoadStd(int port, int f, int point) const;
  int GetMeasuredMixerOpenStd(int port, int f, int point) const;
  int GetMeasuredMixerShortStd(int port, int f, int point) const;
  int GetMeasuredMixerThruStd(int r, int s, int point, int f) const;
  bool IsMixerLoadMeasured(int port, int f) const;
  bool IsMixerOpenMeasured(int port, int f) const;
  bool IsMixerShortMeasured(int port, int f) const;
  bool IsMixerThruMeasured(int r, int s, int f) const;
  bool IsMixerLoadSubclassUsed(int port, int f, int subclass) const;
  bool IsMixerOpenSubclassUsed(int port, int f, int subclass) const;
  bool IsMixerShortSubclassUsed(int port, int f, int subclass) const;
  bool IsMixerThruSubclassUsed(int r, int s, int subclass, int f) const;
  bool IsMixerLoadSlidingMeasured(int port, int f, int subclass, int position) const;
  bool IsAdditionThruMeasured(int a, int b) const;
  bool IsAdditionThruCorrected(int a, int b) const;
  DataVector& GetIsolationVector(int r, int s);
  std::vector<double>& GetMixerPowerReadings(int p, int f);
  const std::vector<double>& GetMixerPowerReadings(int p, int f) const;
  DataVector& GetMixerReceiverReadings(int p, int f);
  std::vector<double>& GetMixerPowerOffsets(int p, int f);
  DataVector& GetCoefES(int port);
  DataVector& GetCoefER(int port);
  DataVector& GetCoefED(int port);
  DataVector& GetCoefET(int i, int j);
  DataVector& GetCoefEL(int i, int j);
  DataVector& GetCoefEX(int i, int j);

  // ---- state files
  void Save(TFastIni& store, const std::string& section) const override;
  // Every key through its setter, a missing key as its default. Damaged loss tables raise
  // EAbort before anything changes.
  void Load(const TFastIni& store, const std::string& section) override;
  static std::string LossCompenSection(const std::string& section, int port);

  // ---- the stores and the plain state
  // The measured standards and the vectors beside them, keyed by class, receiver, source,
  // subclass and set. Writing through them fires nothing; the writer calls NotifyChanged.
  const MeasuredStandards& Standards() const { return standards_; }
  MeasuredStandards& Standards() { return standards_; }
  const CalVectors& Vectors() const { return vectors_; }
  CalVectors& Vectors() { return vectors_; }
  // The set-up that state files keep; each field changes through its setter above.
  const CalSetupSettings& Setup() const { return setup_; }
  // The loss compensation table of a port (0..1, else "Invalid port index" 221).
  TLossCompen& LossTable(int port);
  const TLossCompen& LossTable(int port) const;

  bool IsClearLocked() const { return clearLock_; }
  // Set by the calibration-module procedures when the module measured the one-port standards:
  // the one-port solve and adapter removal then fit every measured subclass.
  bool IsModuleMeasured() const { return moduleMeasured_; }
  void SetModuleMeasured(bool on) { moduleMeasured_ = on; }
  // The method the remote collection saves. Set through SetCollectMethod (calsolve), which
  // checks its ports; fires OnChange when it changes.
  CalMethod GetCalMethod() const { return calMethod_; }
  void SetCalMethod(CalMethod method);
  int GetSMCPair() const { return smcPair_; }
  int GetSMCDirection() const { return smcDirection_; }
  int GetActiveSubclass() const { return activeSubclass_; }

private:
  // Tests reach states that no setter makes (a port beyond the clamps) through this peer.
  friend struct CalDataPeer;
  void FireChange() const;
  MeasuredStandards standards_;
  CalVectors vectors_;
  MixerPowerBlocks mixerPower_;
  CalSetupSettings setup_;
  PortArray<std::unique_ptr<TLossCompen>> lossTables_;
  bool clearLock_ = false;
  bool moduleMeasured_ = false;
  CalMethod calMethod_ = CalMethod::ResponseThru;
  std::int32_t smcPair_ = 0;
  std::int32_t smcDirection_ = kMixerForward;
  std::int32_t activeSubclass_ = 0;

  void LossCompenChanged(TLossCompen&) { FireChange(); }
  template <class T, class V>
  void SetField(T& field, V value);
  // The selected kit of the library; none: "Standard does not exist" (261).
  const TCalKit& Kit() const;
  // Clearing helpers of cal_data_clear.cpp: true when anything was set.
  bool ClearClasses(std::initializer_list<StdClass> classes, int r, int s);
  bool ClearOnePort(int p);
  bool ClearThru(int r, int s);
  bool ClearTrlPair(int a, int b);
  bool ClearAdditionPair(int i, int j);
  bool ClearMixerStandards();  // these three fire nothing
  bool ClearMixerTerms();
  bool ClearMixerPowerData();
  void StoreTwoDirections(StdClass trans, StdClass match, StdClass sw, int r, int s, bool raw, int subclass,
                          const TScanRange& range, int stdIndex);
  void PutThruData(StdClass cls, int r, int s, const DataVector& data, int subclass, const TScanRange& range);
  void StoreMixerReflection(StdClass cls, int p, int f, int sliding, int subclass, int stdIndex,
                            const TScanRange& range);
};

}  // namespace orbel
