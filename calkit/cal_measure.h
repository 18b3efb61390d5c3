#pragma once
// The measurement of one calibration standard: the program's one measurement record, the
// preparation of a calibration sweep (the channel saved as "CalChan", the corrections that
// must not act on raw data switched off), the sweep's completion that files the raw data into
// the channel's TCalData, and the ending that restores the channel. Receiver calibration and
// the other procedures of the calibration unit use the same record and the same preparation
// and ending.
// Other descriptions call CalMeasureState TCalibrator, PrepareCalSweep BeginCalSweep and
// StampCorrRange SetCorrRangeInfo.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orbel {

class CalService;
class ChannelViews;
class TCalKit;
class TChannel;
class TCorrRange;
class TFastIni;
class TScanRange;
class TScanner;
class TScannerModule;
class TStimulusRange;

// Class codes of a standard measurement.
enum CalStdClass : std::int32_t {
  kCalOpen = 0,
  kCalShort = 1,
  kCalLoad = 2,
  kCalThru = 3,
  kCalIsolation = 4,
  kCalTrlThru = 5,
  kCalTrlReflect = 6,
  kCalTrlLine = 7,
  kCalAdditionThru = 8,
  kCalMultiportAdditionThru = 9,
};

// Measurement modes: one port or one direction; mode 1 swaps the two ports and runs as 0;
// both ports (one-port classes) or both directions (two-port classes).
enum CalMeasureMode : std::int32_t { kCalOneDirection = 0, kCalSwappedPorts = 1, kCalBothDirections = 2 };

struct CalMeasureState {
  std::int32_t State = 0;  // 0 idle, 1 a calibration sweep is requested and not yet handled
  std::int32_t StdClass = 0;
  std::int32_t Subclass = 0;
  std::int32_t RcvPort = 0;
  std::int32_t SrcPort = 0;
  std::int32_t Mode = 0;
  bool VmcStandard = false;
  bool ScalarMixer = false;
  std::int32_t SecondPass = 0;
  bool FomSweep = false;
  std::int32_t SlidingPosition = -1;
  TChannel* Channel = nullptr;  // not owned
  std::unique_ptr<TFastIni> SavedChannel;
  bool SecondTier = false;
  bool Failed = false;
  // The error that ended the last completion before its data were stored; the waiting caller
  // raises it. Empty otherwise.
  std::exception_ptr Error;
  // Every start is numbered (the second pass of a standard keeps its number), so a wait tells
  // its own measurement from a later one; StoredNumber is the last one that stored its data.
  std::uint64_t Number = 0;
  std::uint64_t StoredNumber = 0;
  // The remote connection or automation call that started the measurement (its NextIdentity,
  // calkit/cal_abort.h); 0 for the soft keys.
  std::uint64_t Owner = 0;
  std::uint64_t ReportedNumber = 0;  // the last end told to the end hook
  // The service object whose adapter calibration and power-meter sweeps the measurements use
  // (not owned; the program's, set with the main window); null: the stand-in's answers.
  CalService* Service = nullptr;
  // The session's engine the calibration sweeps run on and its channel windows (not owned; the
  // program's, set with the record). No engine: every start answers "Analyzer not ready"
  // (240); no windows: a meter sweep leaves the active channel as it is.
  TScannerModule* Engine = nullptr;
  ChannelViews* Channels = nullptr;

  CalMeasureState();
  ~CalMeasureState();
  CalMeasureState(const CalMeasureState&) = delete;
  CalMeasureState& operator=(const CalMeasureState&) = delete;
};

// The program's one record: the main window creates it at start-up, installs it and installs
// nullptr before destroying it. Null while none is installed.
CalMeasureState* InstalledCalMeasureState();
void InstallCalMeasureState(CalMeasureState* state);
// The installed record; "Analyzer not ready" (240) while none is installed.
CalMeasureState& RequireCalMeasureState();
void ResetCalMeasureState(CalMeasureState& state);

// The end of every measurement is told once to this hook (the remote servers relay it to their
// connections); empty for none. With the record, after the measurement (and its completion)
// has ended.
using CalMeasurementEndHook = std::function<void(const CalMeasureState&)>;
void InstallCalMeasurementEndHook(CalMeasurementEndHook hook);

// Numbers a new start for owner and clears the outcome of the last; returns the number. Every
// procedure that fills the record for a sweep calls it.
std::uint64_t BeginCalMeasurement(CalMeasureState& state, std::uint64_t owner);
// Fills the record's common fields of a starting measurement (the channel, the receiving and
// the source port, the direction mode, the scalar-mixer flag; no vector-mixer standard) and
// marks it requested (State 1). Each start sets its own further fields after it.
void FillCalRecord(CalMeasureState& state, TChannel& channel, int rcvPort, int srcPort, int mode, bool scalarMixer);
// The completion stored the data of the running measurement.
void MarkCalStored(CalMeasureState& state);
// Tells the end hook that the measurement numbered in the record has ended (once per number).
void ReportCalMeasurementEnd(CalMeasureState& state);
// The measurement number is still running.
bool CalMeasurementRunning(const CalMeasureState& state, std::uint64_t number);
// How the measurement number ended when it ended without its data: its error's number and
// text ("Execution error", 200, when it was ended or replaced); nothing when it stored them.
struct CalMeasurementFailure {
  int number = 0;
  std::string message;
};
std::optional<CalMeasurementFailure> CalMeasurementOutcome(const CalMeasureState& state, std::uint64_t number);


// Who asks for a measurement: a user, who can be asked a question in a box, or a remote
// client (no one to answer a box), which is refused where a user would be asked.
enum class CalRequester { User, Remote };

// One standard's measurement: its class and subclass at the port pair [receiver][source]
// (0-based; a one-port class measures at the source port, and passes it as both).
struct CalStandardRequest {
  std::int32_t stdClass = kCalOpen;
  std::int32_t subclass = 0;
  std::int32_t receiver = 0;
  std::int32_t source = 0;
  std::int32_t mode = kCalOneDirection;
  std::int32_t slidingPosition = -1;
  bool scalarMixer = false;
  std::int32_t secondPass = 0;  // the scalar mixer's pass at the other port
  bool vmcStandard = false;
  CalRequester requester = CalRequester::User;
  std::uint64_t owner = 0;  // the starting connection's identity (0 none)
};

// Starts the measurement of one standard and returns with State 1; the data arrive through
// CalSweepDone. A remote requester gets "Execution error" (200) where a user would be asked
// to switch system correction off, and its channel is left as it is. A start that fails after
// the record is filled leaves the record idle with Failed set and the channel as it was.
// Returns the measurement's number (0 when the user declined).
std::uint64_t MeasureCalStandard(CalMeasureState& state, TChannel& channel, const CalStandardRequest& request);

// Processes events while the measurement (the record's latest without a number) runs; then
// FinishCalMeasurement. The nested form of the keys; a remote front end parks while
// CalMeasurementRunning holds and then calls FinishCalMeasurement.
void WaitCalMeasurement(CalMeasureState& state);
void WaitCalMeasurement(CalMeasureState& state, std::uint64_t number);
// Raises (once) the error that ended the completion, if any.
void FinishCalMeasurement(CalMeasureState& state);
// For the measurement number once it no longer runs: raises the error that ended its
// completion, or "Execution error" (200) when another start, a preset or an abort ended it
// before its data were stored.
void FinishCalMeasurement(CalMeasureState& state, std::uint64_t number);

// Saves the channel as "CalChan" (unless a snapshot exists) and switches corrections off. A
// failure puts back what it changed (the snapshot it made, the update bracket, the clear lock).
void PrepareCalSweep(CalMeasureState& state, bool scalarMixer, int port, bool powerCalibration);
void SetCalFomPortRange(CalMeasureState& state, int port);
// The range swept over one port's adjusted offset range, lower end first, with frequency
// offset off (a linear sweep only, else "Execution error", 200).
void SweepFomPortRange(TScanRange& range, int port);
// Ends whatever calibration sweep runs (Failed when one was running) and restores the channel.
void EndCalSweep(CalMeasureState& state);
// The completion and the abort of a calibration sweep. The completion raises nothing: an
// error of the stores ends the measurement as failed and is kept in Error.
void CalSweepDone(CalMeasureState& state);
void CalSweepAborted(CalMeasureState& state);
void ApplyAutoSelectZ0(CalMeasureState& state);

// Fills the description texts of a correction table made from the measured standards.
void StampCorrRange(const CalMeasureState& state, TCorrRange& table, const TStimulusRange& stimulus,
                    const std::string& subType, int port);

// The selected kit's standard of a class: of a one-port class at port, of a two-port class for
// the pair [r][s]; -1 for the classes without a kit standard.
int CalKitStdIndex(const TCalKit& kit, int stdClass, int port, int r, int s, int subclass);

// For the procedures that start calibration sweeps: a start that failed after the record was
// filled goes idle with Failed set, through EndCalSweep when PrepareCalSweep had run. Then a
// completion that failed (called inside its catch): the error kept for the waiting caller,
// the sweep ended as failed, the warning tone.
void RollBackCalStart(CalMeasureState& state, bool prepared);
void FailCalCompletion(CalMeasureState& state);
// The completion and warning tones of the calibration steps (none without the miscellaneous
// set-up).
void BeepCalComplete();
void BeepCalWarning();
// "Invalid port index" (221) for a port outside 0..1.
void CheckCalMeasurePort(int port);
// The record's engine; null without one (or once destroyed).
TScanner* CalEngine(const CalMeasureState& state);
// "Analyzer not ready" (240) unless the record's engine is there and ready; every start checks it.
void CheckCalEngineReady(const CalMeasureState& state);

// Requests the record's calibration sweep of its channel with the given completion; the abort
// is CalSweepAborted.
void RequestCalSweep(CalMeasureState& state, int triggerChoice, void (*done)(CalMeasureState&));

}  // namespace orbel
