#pragma once
// The sweep engine: the one object between the scan ranges and the instrument link. It owns
// the link, keeps the instrument-wide settings (trigger system, reference, RF output, gain
// switching), reads the factory tables at start-up, builds the sweep list with each entry's
// command programme and receives the returned records. Main thread only.
//
// Parts of the class live in their own files: scanner.cpp (connection and start-up),
// scanner_controls.cpp (one-record controls and their setters), scanner_trigger.cpp (trigger
// system, reference, RF output, text forms), scanner_sweep.cpp (sweep list and its start),
// scanner_programme.cpp (programmes), scanner_data.cpp (data receipt and the sweep cycle),
// scanner_settings.cpp (persistent settings). What they share lives in the parts of
// sweep/scanner/ (status, run state, cycle clock, alignment, request, receiver controls),
// held privately here and read through const readers.
#include "link/device.h"
#include "link/link_records.h"
#include "link/transports/point_info.h"
#include "link/threads/scanner_threads.h"
#include "sweep/adjust/adc_linearity.h"
#include "sweep/factory/instrument_memory.h"
#include "sweep/factory/power_module.h"
#include "sweep/factory/power_module2.h"
#include "sweep/scanner/alignment_state.h"
#include "sweep/scanner/cycle_clock.h"
#include "sweep/scanner/engine_status.h"
#include "sweep/scanner/receiver_controls.h"
#include "sweep/scanner/request_state.h"
#include "sweep/scanner/run_state.h"
#include "sweep/points/family_point_commands.h"
#include "sweep/points/service_overrides.h"
#include "sweep/scanner/scanner_settings.h"
#include "sweep/sweep_range.h"
#include "sweep/synth/synt_u7312.h"
#include "sweep/synth/synth_model.h"
#include "sweep/synth/synth_word.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbel {

class TEngineSweepServices;
class TFastIni;
class TPulseMeas;

// One entry of the sweep list.
struct TScanItem {
  TSweepRange* Range = nullptr;  // not owned
  TCommandListPtr Commands;      // the entry's programme, shared with the link while queued
  bool RestartAveraging = false;
};

enum class TSweepState { Hold = 0, Wait = 1, Meas = 2 };

// Clock and waits of the engine; tests install a manual clock.
struct TScannerTiming {
  std::function<std::int64_t()> NowMs;        // a monotonic millisecond clock
  std::function<void(int ms)> Sleep;          // a plain sleep (no messages processed)
  std::function<void(int ms)> WaitWithMessages;  // raises "Finalized" at shut-down
  std::function<double()> NowSeconds;         // the performance counter, s
};

// Seams that upper folders fill in; each stand-in gives what a neutral instrument would.
struct TScannerSeams {
  // The start-up frequency alignment of the main window: its result.
  std::function<bool()> RunFrequencyAlignment = [] { return true; };
  // The service object's manual overrides, read once per programme build: none by default.
  std::function<TServiceOverrides()> ServiceOverrides = [] { return TServiceOverrides{}; };
};

// The hooks the global status registers install (each called only when set): a change of the
// sweep state while the engine runs; a completed cycle with its number of entries, before the
// next cycle starts; an interruption: the cycle restarts (also right after each completed
// one) or the analyzer is lost.
struct TScannerStatusHooks {
  std::function<void(TSweepState)> SweepStateChanged;
  std::function<void(std::size_t entries)> SweepCycleComplete;
  std::function<void()> SweepInterrupted;
};

// The stored settings are the private base values TScannerSettings and TScannerPowerTrip: the
// engine's files read them by name, everyone else through Settings() and PowerTrip(), and they
// change only through their setters.
class TScanner : private TScannerSettings, private TScannerPowerTrip {
public:
  TScanner(TDevice& device, TLinkContext context, TScannerTiming timing = {}, TScannerSeams seams = {});
  ~TScanner();
  TScanner(const TScanner&) = delete;
  TScanner& operator=(const TScanner&) = delete;

  // ---- ranges (the channels add theirs) ----
  void Add(TSweepRange& range);
  void Remove(TSweepRange& range);
  const std::vector<TSweepRange*>& Ranges() const { return ranges_; }

  // ---- connection and start-up ----
  bool Connect();
  void Disconnect();
  void OnConnected();
  void StartUp();
  void OnClosed();
  std::string GetSerialNumber() const;
  bool HasSerialNumber() const;
  void SetResetOnClose(bool reset);
  // The first port whose extender block is fitted.
  std::pair<bool, int> FindExtenderBlock() const;
  bool LinkUp() const { return threads_ && threads_->Connected(); }
  // Started and its link up: what every operation that measures or triggers asks first.
  bool Ready() const { return run_.Started() && LinkUp(); }

  // ---- instrument memory ----
  TInstrumentMemory& Memory() { return memory_; }

  // ---- one-record controls ----
  void SendRFOut(bool on);
  void SendReference(bool external, int route);
  void SendOutTrigger(bool enable, int polarity, int function);
  void SendPowerTripAtOverload();
  void SendVcoCalMode();
  void SendGainThresholds();
  void SendSensitivity(const std::array<std::uint8_t, 4>& receivers);
  void SendExtenderLoPorts(std::uint8_t port1, std::uint8_t port2);
  void SendFreqAdjust(std::int8_t adjustment);
  void RequestMeasuredValues();
  void RequestExtenderTemperatures();
  void SendReset();
  void SendADCAlignStep();
  void SendServiceWord(std::uint32_t value);
  // The family 23 form's EEPROM writes from a table file (kind 4, 3 or 1; the ALC table's
  // own). They write nothing on this engine and answer false.
  bool WritePowerTableFromFile(const std::string& file, int kind);
  bool WriteRfAlcFromFile(const std::string& file);
  // The service writes of RF or LO control data given as text and of the LO power table from
  // a file; nothing is written on this engine (the file is never opened) and they answer false.
  bool WriteRfCtlData(const std::string& text);
  bool WriteLoPowerFromFile(const std::string& file);
  std::uint16_t ReadBlockWord();
  std::uint16_t ReadBlockVersion(std::uint16_t blockBit);
  void SetModuleStatus(std::uint16_t state);
  void SendControlAndRebuild(std::uint8_t request, std::uint16_t value, std::span<const std::uint8_t> data,
                             std::uint16_t index);
  void AdcZeroing();

  void SetOverloadDetect(bool on);
  void SetVcoCalMode(int mode);
  void SetDynamicAutoEx(bool on);
  void SetGainThreshold1(double dB);
  void SetGainThreshold2(double dB);
  void SetCycleTimeMethod(int method);
  void SetCycleTimeMethodStr(std::string_view text);
  std::string GetCycleTimeMethodStr() const;
  void RestartCycleTime() { cycles_.Reset(); }

  // ---- persistent settings (sweep/scanner/scanner_settings.cpp) ----
  const TScannerSettings& Settings() const { return *this; }
  const TScannerPowerTrip& PowerTrip() const { return *this; }
  // The trigger, reference and output settings of a state, keys equal to their default left out.
  void Save(TFastIni& store, std::string_view section) const;
  // Applies a state's settings through their setters; an invalid trigger route is refused
  // (the engine keeps its route) and the other settings still apply.
  void Load(const TFastIni& store, std::string_view section);
  void SavePowerTrip(TFastIni& store, std::string_view section) const;
  void LoadPowerTrip(const TFastIni& store, std::string_view section);

  // ---- factory data checks and ADC linearity (sweep/scanner/scanner_factory_data.cpp) ----
  void CheckSlopeCal();
  void CheckLOPowerCal();
  void CheckALCCal();
  void CheckLMXPowerCal();
  // Reads the linearity tables; the correction is on when all four were read.
  void LoadADCLinearity();
  // Corrects the waves of a point record measured at `frequency`.
  void ApplyADCLinearity(TReply& record, double frequency) const { receiver_.Linearity().Apply(record, frequency); }
  void SetLinLow(int k, double value);
  void SetLinHigh(int k, double value);
  // Measuring new tables and reading them remotely are not available: "Execution error".
  [[noreturn]] void StartAdcLinearization();
  [[noreturn]] void GetReceiverLinearity();
  void StoreLinearityFrequencies() {}

  // ---- ADC alignment (sweep/scanner/scanner_alignment.cpp) ----
  // One pass: the programme pushed with the source on, its replies routed to OnADCAlignData.
  // Nothing without a link.
  void RunADCAlignment();
  void OnADCAlignData();
  // A batch of a pass's replies: levels, range ends, and at the end of the pass the next pass
  // or the deferred start.
  void HandleAlignReplies(std::span<const TReply> replies);

  // ---- pulse measurement ----
  // The program's pulse module (not owned; null detaches): its set-up blocks go out as
  // control requests that stop and rebuild the sweep, and every start-up sends them again.
  void AttachPulseMeas(TPulseMeas* pulse);

  // ---- trigger system, reference, RF output ----
  void SetTriggerSource(int source);
  void SetAvgTrigger(bool on);
  void SetTriggerScope(int scope);
  void SetActiveChannel(int channel);
  void SetTriggerEvent(int event);
  void SetTriggerPolarity(int polarity);
  void SetTriggerPosition(int position);
  void SetTriggerDelay(double seconds);
  void SetPortSwitchDelayEnable(bool on);
  void SetOutTrigEnable(bool on);
  void SetOutTrigPolarity(int polarity);
  void SetOutTrigFunction(int function);
  void SetOutTrigRoute(int route);
  void SetInTrigRoute(int route);
  // On the models that align their receivers the change waits for the alignment on the new
  // reference, pumping messages, and ReferenceChangeDone resumes the sweep.
  void SetReferenceSource(bool external);
  void ReferenceChangeDone();
  void SetExtRefRoute(int route);
  void SetRfOut(bool on);
  void FireTrigger();
  void ReinitTrigger();

  std::string GetTriggerSourceStr() const;
  std::string GetTriggerScopeStr() const;
  std::string GetTriggerPolarityStr() const;
  std::string GetTriggerPositionStr() const;
  std::string GetOutTrigPolarityStr() const;
  std::string GetOutTrigFunctionStr() const;
  std::string GetOutTrigRouteStr() const;
  std::string GetInTrigRouteStr() const;
  std::string GetReferenceSourceStr() const;
  std::string GetExtRefRouteStr() const;
  std::string GetSweepStateStr() const;
  // The status bar's text: "Hold", "Meas", or the trigger source waited for; translated.
  std::string GetSweepStateText() const;
  void SetTriggerSourceStr(std::string_view text);
  void SetTriggerScopeStr(std::string_view text);
  void SetTriggerPolarityStr(std::string_view text);
  void SetOutTrigPolarityStr(std::string_view text);
  void SetTriggerPositionStr(std::string_view text);
  void SetOutTrigFunctionStr(std::string_view text);
  void SetOutTrigRouteStr(std::string_view text);
  void SetInTrigRouteStr(std::string_view text);
  void SetReferenceSourceStr(std::string_view text);
  void SetExtRefRouteStr(std::string_view text);

  // ---- sweep list and start ----
  void BeginUpdate();
  void EndUpdate();
  void Restart();
  void AbortSweep();
  void ResumeSweep();
  void BuildSweepList();
  void BuildRequestList(TSweepRange& range);
  void ArmTrigger();
  void StartItem(std::size_t index);
  void ArmExternalTrigger(std::size_t index);
  const std::vector<TScanItem>& SweepList() const { return sweepList_; }

  // ---- programmes ----
  void BuildItemProgramme(TScanItem& item);
  void AppendSegmentCommands(TCommandList& list, const TSweepRange& range, int sourcePort, std::size_t index,
                             int loPort, int rfPort);
  // The point's two power values (attenuator step, DAC code): the calibrated ones, or the
  // service's while its power control is on.
  std::pair<std::uint16_t, std::uint16_t> PointPowerValues(const TSweepRange& range, int sourcePort,
                                                           std::size_t index) const;

  // ---- data receipt and the sweep cycle ----
  void OnDataReceived();
  // The handler's work on one batch taken from the link, in arrival order.
  void HandleReplies(std::span<const TReply> replies);
  // Measures one range on its own (calibration standards): mode 0 starts at once, any other
  // mode arms the trigger first. The range hears NotifySweepDone or NotifySweepAborted.
  void RequestSweep(TSweepRange& range, int mode);
  // A range's settings changed: the engine restarts when it is up (or aligning).
  void OnRangeChanged();
  // The range of the entry being measured, or null.
  TSweepRange* GetMeasuringRange() const;
  void SetSweepState(TSweepState state);
  TSweepState SweepState() const { return sweepState_; }

  // ---- the engine's parts (sweep/scanner/): read by everyone, changed by the engine ----
  // The program's device description (not owned); its facts decide what the engine sends.
  TDevice& Device() { return device_; }
  const TDevice& Device() const { return device_; }
  // The link's threads while connected, else null.
  TScannerThreads* Threads() const { return threads_.get(); }
  // The factory tables of the module.
  TPowerModule& Power() { return power_; }
  const TPowerModule& Power() const { return power_; }
  // The extension heads' tables, read while the VXT3267 extender is in use.
  TPowerModule2& Power2() { return power2_; }
  const TPowerModule2& Power2() const { return power2_; }
  bool HeadTablesInUse() const { return device_.FreqExtCapable && device_.FreqExtType == kHeadTablesExtender; }
  // The synthesizer model of the connected family, made by the family table. A family whose
  // model or point records are not built runs the PXI module's model and records.
  TSynthModel* Model() { return model_.get(); }
  const TSynthModel* Model() const { return model_.get(); }
  // Counts the models made: a dialog opened for one model knows when it was replaced.
  std::uint64_t ModelGeneration() const { return modelGeneration_; }
  // The model as the PXI module's; a logic error when the family runs another.
  TSyntU7312& Synth();
  // Whether the programmes take the family's own point records (else the PXI module's).
  bool UsesFamilyRecords() const;
  // The points the simulation transport reads; the program hands it to the simulated analyzer.
  const std::shared_ptr<TPointInfoBoard>& PointBoard() const { return pointBoard_; }
  // The pulse module attached (AttachPulseMeas), or null.
  TPulseMeas* PulseMeas() const { return pulseMeas_; }
  // The channel a trigger scope of "active channel" sweeps.
  int ActiveChannel() const { return activeChannel_; }

  // Temperatures, current, power trip, reference lock, blocks and the start-up checks.
  const TEngineStatus& Status() const { return status_; }
  // Started, aligning, the entry measured, the update bracket.
  const TRunState& Run() const { return run_; }
  bool Started() const { return run_.Started(); }
  // The cycles completed and their time.
  const TCycleClock& Cycles() const { return cycles_; }
  int CycleCount() const { return cycles_.CycleCount(); }
  // The ADC alignment in progress.
  const TAlignmentState& Alignment() const { return alignment_; }
  // The measurement of one range on its own (RequestSweep).
  const TRequestState& Request() const { return request_; }
  // Gain switching, VCO calibration mode, ADC linearity.
  const TReceiverControls& Receiver() const { return receiver_; }
  // The extender temperatures asked for afresh: the last report no longer counts until the
  // next one arrives.
  void RenewExtenderTemperatures();

  // The programme builder's memory of the previous point (reset, in part, for every entry);
  // only the programme builder writes it.
  const TFamilyProgrammeState& ProgrammeState() const { return programme_; }

  // Events (each called only when set).
  std::function<void()> OnSettingsChanged, OnStarted, OnStopped, OnMeasuredValues, OnExtTemperatures,
      OnCycleDone, OnSweepReset, OnSweepStateChanged, OnPowerTrip, OnRFOn;
  // The reference lock changed; the main window's handler has its place, no report fires it yet.
  std::function<void()> OnRefLockChanged;
  std::function<void(TScanner&, TDevice&)> OnDeviceFound;
  std::function<void(TSweepState)> OnSweepStateChange;
  // The global status registers' hooks (TScannerStatusHooks), replaced as a whole.
  void SetStatusHooks(TScannerStatusHooks hooks) { statusHooks_ = std::move(hooks); }
  const TScannerStatusHooks& StatusHooks() const { return statusHooks_; }

private:
  friend struct TScannerTestAccess;
  // The range services follow the model slot: a new family at connection replaces the model.
  friend std::unique_ptr<TEngineSweepServices> InstallScannerSweepServices(TScanner& scanner);
  class TLinkChannel;
  class TLinkFactoryMemory;

  void Push(const TCmdRequest& record);
  void FireSettingsChanged() {
    if (OnSettingsChanged) OnSettingsChanged();
  }
  // The trigger setters' re-arm: abort (or, on family 1 with the external source, the
  // trigger's re-initialisation), then the step, then resume.
  void Rearm(const std::function<void()>& step = {}, bool family1Rule = true);
  // The first half of a re-arm. Setters store their new value only after it, so the flush
  // decision sees the settings the running cycle was started with.
  void Interrupt(bool family1Rule);
  // A trigger setting's change: when `rearm`, the sweep is interrupted before `store` and
  // resumed after it (the list rebuilt first when `rebuild`); then the change is announced.
  void StoreAndRearm(bool rearm, bool family1Rule, const std::function<void()>& store, bool rebuild = false);
  void ClearSweepList();
  void PublishEntry(const TScanItem& item);
  void EndRequest(bool aborted);
  void NextCycle();
  void HandleRecord(const TReply& record);
  class TFactoryMemory& FactoryMemory();
  // Makes the family's model when the device's family changed since it was made.
  void MakeModelForFamily();
  void WireModel(TSynthModel& model);
  void AppendFamilySegment(TCommandList& list, const TSweepRange& range, int sourcePort, std::size_t index,
                           int loPort, int rfPort);

  TDevice& device_;
  std::unique_ptr<TScannerThreads> threads_;
  TPowerModule power_;
  TPowerModule2 power2_;
  std::unique_ptr<TSynthModel> model_;
  std::uint64_t modelGeneration_ = 0;
  std::shared_ptr<TPointInfoBoard> pointBoard_ = std::make_shared<TPointInfoBoard>();
  TPulseMeas* pulseMeas_ = nullptr;
  int activeChannel_ = 0;
  TEngineStatus status_;
  TRunState run_;
  TCycleClock cycles_;
  TAlignmentState alignment_;
  TRequestState request_;
  TReceiverControls receiver_;
  TScannerStatusHooks statusHooks_;
  TLinkContext context_;
  std::unique_ptr<TLinkFactoryMemory> factory_;
  TScannerTiming timing_;
  TScannerSeams seams_;
  std::unique_ptr<TLinkChannel> channel_;
  TInstrumentMemory memory_;
  std::vector<TSweepRange*> ranges_;
  std::vector<TScanItem> sweepList_;
  std::vector<std::shared_ptr<const TSweepEntrySnapshot>> snapshots_;  // one per entry
  TSweepState sweepState_ = TSweepState::Hold;
  int modelFamily_ = -2;  // the family the model was made for
  std::vector<TReply> replies_;  // taken from the link, processed unlocked
  TFamilyProgrammeState programme_;
  // The service overrides of the programme being built.
  TServiceOverrides overrides_;
};

}  // namespace orbel
