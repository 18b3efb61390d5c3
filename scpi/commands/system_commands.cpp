// The SYSTem commands: preset, remote and local state, window and program, the beepers and
// settings of the setup, the engine's switches, cycle time, temperatures and current, the
// model's capabilities and serial number, the frequency extender, the power sensor, the
// calibration module's states and data, the performance-verification dates, the computer's
// clock and the self-test text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "app/main_window_services.h"
#include "calkit/ecal_front_end.h"
#include "foundation/time/computer_clock.h"
#include "foundation/errors.h"
#include "foundation/alerts/misc_setup.h"
#include "foundation/text/ascii_case.h"
#include "instrument/analyzer_context.h"
#include "instrument/session_operations.h"
#include "link/device.h"
#include "link/power_meter/power_meter.h"
#include "model/channel/channel_accessors.h"
#include "platform/stopwatch.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/handler_bindings.h"
#include "scpi/commands/session_engine.h"
#include "scpi/parser/scpi_parser.h"
#include "scpi/commands/session_analyzer.h"
#include "scpi/commands/session_ecal.h"
#include "scpi/commands/session_window.h"
#include "sweep/options/extender_ports.h"
#include "sweep/scanner/scanner.h"
#include "sweep/factory/verification_dates.h"

namespace orbel {

// Named, not anonymous: the folder builds in batches, and the helpers' short names would meet
// other families'.
namespace system_commands {

using Args = const ParsedParameters&;
using Suffixes = const HeaderSuffixes&;

// How long the extender temperature query waits for its record.
inline constexpr std::int64_t kExtenderTemperatureWait = 10 * platform::kStopwatchTicksPerSecond;

// The program always installs its setup; a tool without one answers 200, never a logic error.
TMiscSetup& Setup() { return RequiredMiscSetup(); }
// A plain function, so that the SetBy, WriteRealOf and WriteTextOf bindings below can take the
// device as a template argument, as others take Setup or SessionEngine.
TDevice& Device() { return TDevice::Instance(); }

// The connection's power meter: its session's (a parser composed without a context, in tools
// and tests, takes the installed one).
TPowerMeter* SessionPowerMeter(const CScpiParser& parser) { return SessionPowerMeter(parser.Context()); }

// Handlers that must act on a meter come through here and end with a power sensor error when the
// session has none. The ready query uses SessionPowerMeter instead, because for it a missing meter
// is an answer and not an error.
TPowerMeter& RequirePowerMeter(const CScpiParser& parser) {
  TPowerMeter* meter = SessionPowerMeter(parser);
  if (!meter) throw PowerSensorError();
  return *meter;
}

// A suffix beyond any port stays beyond it as an int.
int ExtenderPortOf(Suffixes s) { return s[0] > 3 ? 3 : static_cast<int>(s[0]); }

// MINimum and MAXimum as far as the setter's clamp goes, or the number.
double ClampedNumber(const ParsedParameter& p) {
  // The word's index alone decides: item 0 goes to the far low end, any other item to the far high
  // end. The number is no real limit, so a setter bound to this reader has to clamp it.
  if (p.kind == ParamKind::CharData) return p.itemIndex == 0 ? -1e100 : 1e100;
  return ReadReal(p);
}

// The reply has three comma-separated fields with or without a date, so a client can split both
// alike. A date is padded, so 7 March 2024 gives "2024,03,07", while an empty optional gives the
// unpadded "0,0,0".
std::string DateText(const std::optional<TCivilDate>& d) {
  if (!d) return "0,0,0";
  char text[32];
  // The size argument bounds the write to the buffer and leaves it terminated.
  std::snprintf(text, sizeof text, "%04d,%02d,%02d", d->Year, d->Month, d->Day);
  return text;
}

// Exactly three numbers, else "Parameter error".
std::vector<double> ThreeNumbers(const ParsedParameter& p) {
  std::vector<double> v = ReadRealList(p);
  // Two or four numbers stop here, before the clock handlers index v[0] to v[2].
  if (v.size() != 3) throw BareParameterError();
  return v;
}

// Spells the fixed array out as the list WriteIntList takes, in the array's own order; both clock
// queries answer through it.
void WriteTriple(CScpiParser& parser, const std::array<int, 3>& v) {
  parser.WriteIntList({v[0], v[1], v[2]});
}

// A ready engine gives its own serial number. With no engine, or one that is not ready, the
// device's number is the answer, so the query still replies before an analyzer is connected.
void WriteSerialNumber(CScpiParser& parser, Args, Suffixes) {
  TScanner* scanner = FindSessionEngine(parser);
  // The null test comes first, since FindSessionEngine can return nothing.
  if (scanner && scanner->Ready())
    parser.WriteText(scanner->GetSerialNumber());
  else
    parser.WriteText(std::to_string(static_cast<unsigned>(Device().AnalyzerSerial)));
}

// WriteRealOf takes one function for its value, and the cycle time lies two calls deep in the
// engine, so this and the next function fold the path into one.
double CycleTimeOf(const TScanner& scanner) { return scanner.Cycles().CycleTime(); }
double SupplyCurrentOf(const TScanner& scanner) { return scanner.Status().SupplyCurrent(); }

void WriteTemperature(CScpiParser& parser, Args, Suffixes s) {
  const TScanner& scanner = SessionEngine(parser);
  // The header suffix goes on as the sensor number without a range check here, unlike the
  // extender's port, which ExtenderPortOf limits first.
  parser.WriteReal(AnalyzerTemperature(scanner.Status(), static_cast<long long>(s[0])));
}

// The request goes out and the message parks until the record arrives, the analyzer is lost or
// the bound passes; a connection aborted meanwhile gets no answer.
void WriteExtenderTemperature(CScpiParser& parser, Args, Suffixes s) {
  // Worked out before the wait because the suffixes are only a reference to the message's data.
  // The lambdas below take port and deadline by value, so they do not depend on this function's
  // locals while the message is parked.
  const int port = ExtenderPortOf(s);
  TScanner& scanner = SessionEngine(parser);
  // The request has to go out before the wait starts, because the wait only watches for
  // ExtTemperaturesValid and asks for nothing itself.
  scanner.RenewExtenderTemperatures();
  // Fixed once as a moment in stopwatch ticks, so that repeated polls count towards the same end
  // and cannot stretch the bound.
  const std::int64_t deadline = platform::stopwatchTicks() + kExtenderTemperatureWait;
  parser.WaitWhile(
      [&parser, deadline] {
        // Looked up again at each poll and not captured from above: the session may lose its
        // engine during the wait, and a null result then ends the wait.
        const TScanner* engine = FindSessionEngine(parser);
        return engine && engine->Ready() && !engine->Status().ExtTemperaturesValid() &&
               platform::stopwatchTicks() < deadline;
      },
      [&parser, port] {
        // Tested before anything else, so that an aborted connection gets neither a value nor an
        // error.
        if (parser.Aborted()) return;
        const TScanner* engine = FindSessionEngine(parser);
        double celsius = 0;
        // Record, loss and timeout all end in this step, which does not ask which of them
        // happened. If there is no engine, or ExtenderTemperature has no value for the port, the
        // answer is an execution error, and the initial 0 is never sent as a temperature.
        if (!engine || !ExtenderTemperature(*engine, port, celsius)) throw ExecutionError();
        parser.WriteReal(celsius);
      });
}

// ---- the calibration module's stored data

// One module port's mask, a port pair's, or 0.
int OnePortMask(std::string_view path) {
  // The table's order is the bit order: A gives 1, B 2, C 4 and D 8.
  static constexpr std::string_view kPorts[] = {"A", "B", "C", "D"};
  for (int k = 0; k < 4; ++k)
    if (SameTextAscii(path, kPorts[k])) return 1 << k;
  // No module port has mask 0, so WriteModuleData can use it as "not a single port" and go on to
  // try the pairs.
  return 0;
}
int PortPairMask(std::string_view path) {
  // The pairs start at bit 4, above the four single ports, so the two kinds of mask never overlap:
  // AB gives 16, AC 32, AD 64, BC 128, BD 256 and CD 512. Reordering the names would change the
  // masks.
  static constexpr std::string_view kPairs[] = {"AB", "AC", "AD", "BC", "BD", "CD"};
  // Only these spellings match. The letters in reverse order, such as "BA", give 0.
  for (int k = 0; k < 6; ++k)
    if (SameTextAscii(path, kPairs[k])) return 16 << k;
  return 0;
}

// Numbers the standards as GetReflectionStandardData is given them: short 0, open 1, load 2,
// second load 3, second open 4. An unknown name throws, since 0 already means the short.
int ReflectionStandardOf(std::string_view name) {
  // The short is matched by its beginning, so "SHOR" and "SHORT" both work. The others are
  // compared whole, because "LOAD" is also the beginning of "LOAD2".
  if (StartsWithTextAscii(name, "SHOR")) return 0;
  static constexpr std::string_view kByName[] = {"OPEN", "LOAD", "LOAD2", "OPEN2"};
  for (int k = 0; k < 4; ++k)
    if (SameTextAscii(name, kByName[k])) return k + 1;
  throw BareParameterError();
}

// "Sij" with i and j from 1 to `highest`: row i - 1, column j - 1.
std::pair<int, int> ElementOf(std::string_view name, char highest) {
  // The length is tested first, which makes the reads of name[0] to name[2] valid. With `highest`
  // '2' the name "S31" is refused; with '4' it passes.
  if (name.size() != 3 || (name[0] != 'S' && name[0] != 's') || name[1] < '1' || name[1] > highest ||
      name[2] < '1' || name[2] > highest)
    throw BareParameterError();
  // Subtracting the character '1' turns a digit into a zero-based index, so "S21" gives row 1 and
  // column 0.
  return {name[1] - '1', name[2] - '1'};
}

// The path selects the kind of standard, and that decides how the second parameter is read: a
// standard's name for one port, an S-parameter of two ports for a pair, one of four ports for the
// check standard. For example "AB" with "S21" asks for mask 16 with the flags false and true.
void WriteModuleData(CScpiParser& parser, Args p, Suffixes) {
  const std::string path = ReadString(p[0]);
  const std::string parameter = ReadString(p[1]);
  const int characterization = ReadCharacterizationSelector(p[2]);
  TECal& ecal = SessionECal(parser);
  std::vector<Complex> data;
  bool ok = false;
  // A nonzero mask means the path named a single port. The standard's name is resolved while the
  // arguments are formed, so an unknown one throws before the module is asked for data.
  if (const int mask = OnePortMask(path)) {
    ok = ecal.GetReflectionStandardData(characterization, mask, data, ReflectionStandardOf(parameter));
  } else if (const int pair = PortPairMask(path)) {
    // A pair has only two ports, so the indices run to 2 whichever pair it is: for "CD" the
    // element "S21" is still written with 1 and 2.
    const auto [row, column] = ElementOf(parameter, '2');
    // S12 and S22 set the first flag, S21 and S22 the second.
    ok = ecal.GetThruStandardData(characterization, pair, data, column == 1, row == 1);
  } else if (StartsWithTextAscii(path, "CHEC")) {
    // The check standard is measured over four ports, so elements up to S44 are accepted.
    const auto [row, column] = ElementOf(parameter, '4');
    // The column goes before the row, as in the thru call above: "S31" passes 0 and then 2.
    ok = ecal.GetCheckStandardData(characterization, data, column, row);
  } else {
    // A path that fits no kind is a parameter error, whereas a known path whose data cannot be had
    // is an execution error below.
    throw BareParameterError();
  }
  // Nothing has been written yet at this point, so a failed read leaves no half reply.
  if (!ok) throw ExecutionError();
  parser.WriteComplexBlock(data);
}

// The frequencies come as their own list because the data query sends only the complex values. A
// failed read throws before any reply is written.
void WriteModuleFrequencies(CScpiParser& parser, Args p, Suffixes) {
  const int characterization = ReadCharacterizationSelector(p[0]);
  std::vector<double> frequencies;
  if (!SessionECal(parser).GetCharacterizationFrequencies(characterization, frequencies))
    throw ExecutionError();
  parser.WriteRealList(frequencies);
}

// An empty optional means the module gave no temperature; it becomes an execution error and not a
// number that could pass for a reading.
void WriteModuleTemperature(CScpiParser& parser, Args, Suffixes) {
  const std::optional<double> celsius = SessionECal(parser).ReadTemperature();
  if (!celsius) throw ExecutionError();
  parser.WriteReal(*celsius);
}

// ---- performance verification

void SetInterval(CScpiParser& parser, Args p, Suffixes) {
  // Read as a real number, so a fraction of a day is accepted and rounded below.
  const double days = ReadReal(p[0]);
  // Rounded and clamped before it meets an int.
  const double clamped = days < 0 ? 0 : days > kMaxVerificationInterval ? kMaxVerificationInterval : days;
  // Adding 0.5 and cutting off rounds correctly only because the value is no longer negative: 30.5
  // becomes 31, and -4 has already become 0. The upper clamp keeps the conversion within int,
  // since converting a double beyond its range is undefined.
  SetVerificationInterval(SessionEngine(parser), static_cast<int>(clamped + 0.5));
}

// Turns a date field into an int for any input. The lower test is negated so that NaN, for which
// every comparison is false, also leaves there and never reaches the conversion.
int RoundedField(const ParsedParameter& p) {
  const double v = ReadReal(p);
  // Far outside every field's range either way; the operation clamps.
  if (!(v > -1e6)) return -1000000;
  // A value such as 1e30 would not fit an int, so it is cut down before the conversion.
  if (v > 1e6) return 1000000;
  // The conversion cuts towards zero, so the half is added away from zero: 2.6 becomes 3 and -2.6
  // becomes -3.
  return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

// Here the date arrives as three separate parameters, while the clock commands take one parameter
// that holds a list of three.
void SetLastDate(CScpiParser& parser, Args p, Suffixes) {
  const int year = RoundedField(p[0]), month = RoundedField(p[1]), day = RoundedField(p[2]);
  SetLastVerificationDate(SessionEngine(parser), year, month, day);
}

// ---- the computer's clock

void SetDate(CScpiParser&, Args p, Suffixes) {
  // The count is checked before the clock is touched. The numbers then go on as doubles, in the
  // order sent, without rounding here.
  const std::vector<double> v = ThreeNumbers(p[0]);
  SetComputerDate(v[0], v[1], v[2]);
}
// Works as SetDate does; like it, this needs no session, so the parser goes unused.
void SetTime(CScpiParser&, Args p, Suffixes) {
  const std::vector<double> v = ThreeNumbers(p[0]);
  SetComputerTime(v[0], v[1], v[2]);
}

// Readiness is tested first, so the window is asked about hardware warnings only for a ready
// session, and its failure text is fetched only when there are warnings.
void WriteTestText(CScpiParser& parser, Args, Suffixes) {
  if (!SessionReady(parser.Context()))
    parser.WriteText("Not ready");
  else if (!SessionWindow(parser).HasHardwareWarnings())
    parser.WriteText("No failures");
  else
    parser.WriteText(SessionWindow(parser).GetFailureText());
}

}  // namespace system_commands

// Binds each command of the family to its handler. The handlers capture nothing and look up their
// engine, window, meter or module at every call, so they follow whatever the session holds at that
// moment.
void RegisterSystemCommands(CommandHandlerTable& table) {
  using namespace system_commands;
  using Id = CommandId;
  using Misc = TMiscSetup;
  // Comes before the first Set, as in the other registration function of this folder.
  table.BeginFamily(CommandFamily::System);

  // Remote state, preset, program.
  table.Set(Id::SystemPreset, [](CScpiParser& parser, Args, Suffixes) { PresetSession(parser.Context()); });
  table.Set(Id::SystemLocal, [](CScpiParser& parser, Args, Suffixes) { SessionWindow(parser).GoToLocal(); });
  table.Set(Id::SystemRemote, [](CScpiParser& parser, Args, Suffixes) { SessionWindow(parser).GoToRemote(); });
  table.Set(Id::SystemRwlock, [](CScpiParser& parser, Args, Suffixes) { SessionWindow(parser).GoToRemoteLockout(); });
  table.Set(Id::SystemHide, [](CScpiParser& parser, Args, Suffixes) { SessionWindow(parser).SetMainWindowVisible(false); });
  table.Set(Id::SystemShow, [](CScpiParser& parser, Args, Suffixes) { SessionWindow(parser).SetMainWindowVisible(true); });
  table.Set(Id::SystemTerminate, [](CScpiParser& parser, Args, Suffixes) { SessionWindow(parser).Terminate(); });
  // The same test as in WriteTestText, so false here goes with "Not ready" there.
  table.Set(Id::SystemReadyStateQuery, [](CScpiParser& parser, Args, Suffixes) { parser.WriteBool(SessionReady(parser.Context())); });
  table.Set(Id::SystemSimulatorStateQuery,
            [](CScpiParser& parser, Args, Suffixes) { parser.WriteBool(Device().DemoMode); });

  // The setup's beepers and direct receiver access (both headers one setting).
  table.Set(Id::SystemBeeperWarningState, SetBool<Setup, &Misc::SetBeepWarningEnable>);
  table.Set(Id::SystemBeeperWarningStateQuery, WriteBoolOf<Setup, &Misc::BeepWarningEnable>);
  table.Set(Id::SystemBeeperWarningImmediate, [](CScpiParser&, Args, Suffixes) { Setup().PlayWarningBeep(); });
  table.Set(Id::SystemBeeperCompleteState, SetBool<Setup, &Misc::SetBeepCompleteEnable>);
  table.Set(Id::SystemBeeperCompleteStateQuery, WriteBoolOf<Setup, &Misc::BeepCompleteEnable>);
  table.Set(Id::SystemBeeperCompleteImmediate, [](CScpiParser&, Args, Suffixes) { Setup().PlayCompleteBeep(); });
  // One handler serves both headers, so they cannot drift apart. It is not a plain SetBool on the
  // setup because the operation also takes the channels.
  const auto setDirectAccess = [](CScpiParser& parser, Args p, Suffixes) { SetReceiverDirectAccess(ChannelsOf(parser), Setup(), ReadBool(p[0])); };
  table.Set(Id::SystemReceiverDirectAccessState, setDirectAccess);
  table.Set(Id::SystemReceiverDirectAccessStateQuery, WriteBoolOf<Setup, &Misc::RcvDirectAccess>);
  table.Set(Id::SystemRcvDirectAccess, setDirectAccess);
  table.Set(Id::SystemRcvDirectAccessQuery, WriteBoolOf<Setup, &Misc::RcvDirectAccess>);

  // The engine and the model.
  table.Set(Id::SystemCorrectionState, [](CScpiParser& parser, Args p, Suffixes) { SetSystemCorrectionOfAllChannels(ChannelsOf(parser), ReadBool(p[0])); });
  // Setting goes to all channels, while this query answers from the active channel alone.
  table.Set(Id::SystemCorrectionStateQuery,
            [](CScpiParser& parser, Args, Suffixes) { parser.WriteBool(GetActiveScanRange(ChannelsOf(parser)).Raw().SystemCorrection); });
  table.Set(Id::SystemPortSwitchoverDelayState, SetBool<SessionEngine, &TScanner::SetPortSwitchDelayEnable>);
  // The switch is set through the engine but read from its settings; the overload switch below is
  // likewise set on the engine and read from its power trip part.
  table.Set(Id::SystemPortSwitchoverDelayStateQuery, WriteBoolOf<SessionEngineSettings, &TScannerSettings::PortSwitchDelayEnable>);
  table.Set(Id::SystemReceiverOverloadPowerState, SetBool<SessionEngine, &TScanner::SetOverloadDetect>);
  table.Set(Id::SystemReceiverOverloadPowerStateQuery, WriteBoolOf<SessionEnginePowerTrip, &TScannerPowerTrip::PowerTripAtOverload>);
  table.Set(Id::SystemCycleTimeMeasurementQuery, WriteRealOf<SessionEngine, &CycleTimeOf>);
  table.Set(Id::SystemCycleTimeMethod, [](CScpiParser& parser, Args p, Suffixes) {
    // The parameter is read before the engine is looked up, so a text that cannot be read leaves
    // the engine untouched.
    const std::string text = ReadString(p[0]);
    SessionEngine(parser).SetCycleTimeMethodStr(text);
  });
  table.Set(Id::SystemCycleTimeMethodQuery, WriteTextOf<SessionEngine, &TScanner::GetCycleTimeMethodStr>);
  table.Set(Id::SystemCycleTimeRestart, [](CScpiParser& parser, Args, Suffixes) { SessionEngine(parser).RestartCycleTime(); });
  table.Set(Id::SystemTemperatureSensorQuery, WriteTemperature);
  table.Set(Id::SystemCurrentConsumptionQuery, WriteRealOf<SessionEngine, &SupplyCurrentOf>);
  table.Set(Id::SystemCapabilityCurrentConsumptionQuery, WriteBoolOf<Device, &TDevice::HasCurrentMonitor>);
  // Both bandwidth limits come from the device, so they are answered without looking up an engine.
  table.Set(Id::SystemCapabilityIfbwMaximumQuery, WriteRealOf<Device, &TDevice::MaxIfBandwidth>);
  table.Set(Id::SystemCapabilityIfbwMinimumQuery, WriteRealOf<Device, &TDevice::MinIfBandwidth>);
  table.Set(Id::SystemConnectSerialNumber, [](CScpiParser&, Args p, Suffixes) {
    const std::string text = ReadString(p[0]);
    // atoi takes the leading digits and gives 0 for a text without any: "123A" sets 123.
    // WriteSerialNumber answers with the device's number until an engine is ready.
    Device().SetAnalyzerSerial(std::atoi(text.c_str()));
  });
  table.Set(Id::SystemConnectSerialNumberQuery, WriteSerialNumber);

  // The frequency extender.
  table.Set(Id::SystemFrequencyExtenderRfportPower, SetBy<ClampedNumber, Device, &TDevice::SetFreqExtRFPower>);
  table.Set(Id::SystemFrequencyExtenderRfportPowerQuery, WriteRealOf<Device, &TDevice::FreqExtRFPower>);
  // The power and slope setters of both extender ports read through ClampedNumber, so MAXimum
  // arrives here as 1e100 and relies on the setter's clamp.
  table.Set(Id::SystemFrequencyExtenderRfportPslope, SetBy<ClampedNumber, Device, &TDevice::SetFreqExtRFSlope>);
  table.Set(Id::SystemFrequencyExtenderRfportPslopeQuery, WriteRealOf<Device, &TDevice::FreqExtRFSlope>);
  table.Set(Id::SystemFrequencyExtenderLoportPower, SetBy<ClampedNumber, Device, &TDevice::SetFreqExtLOPower>);
  table.Set(Id::SystemFrequencyExtenderLoportPowerQuery, WriteRealOf<Device, &TDevice::FreqExtLOPower>);
  table.Set(Id::SystemFrequencyExtenderLoportPslope, SetBy<ClampedNumber, Device, &TDevice::SetFreqExtLOSlope>);
  table.Set(Id::SystemFrequencyExtenderLoportPslopeQuery, WriteRealOf<Device, &TDevice::FreqExtLOSlope>);
  table.Set(Id::SystemFrequencyExtenderType, SetByText<Device, &TDevice::SetFreqExtTypeByName>);
  table.Set(Id::SystemFrequencyExtenderTypeQuery, WriteTextOf<Device, &TDevice::GetFreqExtTypeName>);
  table.Set(Id::SystemFrequencyExtenderPortConnectQuery, [](CScpiParser& parser, Args, Suffixes s) {
    // A suffix of 7 arrives as port 3, and ExtenderConnected decides what that means; the serial
    // number and temperature queries limit their port in the same way.
    parser.WriteBool(ExtenderConnected(SessionEngine(parser), ExtenderPortOf(s)));
  });
  table.Set(Id::SystemFrequencyExtenderPortSerialQuery, [](CScpiParser& parser, Args, Suffixes s) {
    parser.WriteText(ExtenderSerialNumber(SessionEngine(parser), ExtenderPortOf(s)));
  });
  table.Set(Id::SystemFrequencyExtenderPortTemperatureSensorQuery, WriteExtenderTemperature);

  // The power sensor.
  table.Set(Id::SystemCommunicatePsensorType, [](CScpiParser& parser, Args p, Suffixes) {
    const std::string text = ReadString(p[0]);
    // The text is read first, so an unreadable parameter is reported ahead of a missing sensor.
    RequirePowerMeter(parser).SetTypeText(text);
  });
  table.Set(Id::SystemCommunicatePsensorTypeQuery, WriteTextOf<RequirePowerMeter, &TPowerMeter::GetTypeText>);
  // The zeroing parks the connection while the sensor zeroes, and answers when it has ended
  // (refused once the session no longer has that meter).
  table.Set(Id::SystemCommunicatePsensorZeroing, [](CScpiParser& parser, Args, Suffixes) {
    // Kept as a pointer so that the later steps can compare it with the session's current meter.
    TPowerMeter* meter = &RequirePowerMeter(parser);
    // A zeroing that does not start is refused at once, without parking the connection.
    if (!meter->StartZero()) throw PowerSensorError();
    // The comparison stands before the call on purpose: the meter may have been replaced during
    // the wait, and then the old pointer must not be followed.
    parser.WaitWhile([meter, &parser] { return SessionPowerMeter(parser) == meter && meter->ZeroWaiting(); },
                     [meter, &parser] {
                       // Runs before the abort test, so a zeroing is finished even when its
                       // connection has gone; only the error is held back then.
                       const bool ok = SessionPowerMeter(parser) == meter && meter->FinishZero();
                       if (!ok && !parser.Aborted()) throw PowerSensorError();
                     });
  });
  table.Set(Id::SystemCommunicatePsensorReadyQuery, [](CScpiParser& parser, Args, Suffixes) {
    const TPowerMeter* meter = SessionPowerMeter(parser);
    // All three must hold, and a missing meter gives false, so a client can poll this before a
    // sensor is set up.
    parser.WriteBool(meter && meter->Connected() && meter->LastOk());
  });
  table.Set(Id::SystemCommunicatePsensorNi568xResourceName, [](CScpiParser& parser, Args p, Suffixes) {
    const std::string name = ReadString(p[0]);
    RequirePowerMeter(parser).SetNiResourceName(name);
  });
  table.Set(Id::SystemCommunicatePsensorNi568xResourceNameQuery,
            [](CScpiParser& parser, Args, Suffixes) { parser.WriteText(RequirePowerMeter(parser).NiResourceName()); });

  // The calibration module (module ports 1-based on the wire).
  table.Set(Id::SystemCommunicateEcalImpedance, [](CScpiParser& parser, Args p, Suffixes) {
    const std::int32_t port = ReadInteger(p[0]);
    const std::string state = ReadCharData(p[1]);
    // Port 1 on the wire goes on as 0 and port 4 as 3; the query below shifts it in the same way.
    SessionECal(parser).SetStateByName(port - 1, state);
  });
  table.Set(Id::SystemCommunicateEcalImpedanceQuery, [](CScpiParser& parser, Args p, Suffixes) {
    const std::int32_t port = ReadInteger(p[0]);
    parser.WriteText(SessionECal(parser).GetStateName(port - 1));
  });
  table.Set(Id::SystemCommunicateEcalThru, [](CScpiParser& parser, Args p, Suffixes) {
    const std::int32_t a = ReadInteger(p[0]), b = ReadInteger(p[1]);
    // Both ports are shifted and keep their order, so "1,2" becomes the pair 0 and 1.
    SessionECal(parser).SetThruState(a - 1, b - 1);
  });
  table.Set(Id::SystemCommunicateEcalCheck, [](CScpiParser& parser, Args, Suffixes) { SessionECal(parser).SetCheckState(); });
  table.Set(Id::SystemCommunicateEcalReadyQuery, [](CScpiParser& parser, Args, Suffixes) {
    // Uses the lookup that may find nothing, so without a module the answer is false and not an
    // error.
    const TECal* ecal = FindSessionECal(parser);
    parser.WriteBool(ecal && ecal->IsModulePresent());
  });
  table.Set(Id::SystemCommunicateEcalTemperatureSensorQuery, WriteModuleTemperature);
  table.Set(Id::SystemCommunicateEcalPointsQuery, [](CScpiParser& parser, Args p, Suffixes) {
    const int characterization = ReadCharacterizationSelector(p[0]);
    TECal* ecal = FindSessionECal(parser);
    // Without a module there are 0 points, whereas the frequency and data queries end in an error
    // when their read fails.
    parser.WriteInt(ecal ? ecal->GetCharacterizationPoints(characterization) : 0);
  });
  table.Set(Id::SystemCommunicateEcalFrequencyDataQuery, WriteModuleFrequencies);
  table.Set(Id::SystemCommunicateEcalDataQuery, WriteModuleData);

  // The performance-verification dates.
  table.Set(Id::SystemServicePverifyInterval, SetInterval);
  table.Set(Id::SystemServicePverifyIntervalQuery, [](CScpiParser& parser, Args, Suffixes) {
    // SetInterval never passes on less than 0, so the unsigned conversion leaves an interval set
    // there unchanged.
    parser.WriteText(std::to_string(static_cast<unsigned>(GetVerificationInterval(SessionEngine(parser)))));
  });
  table.Set(Id::SystemServicePverifyLast, SetLastDate);
  table.Set(Id::SystemServicePverifyLastQuery, [](CScpiParser& parser, Args, Suffixes) {
    // A missing last date is answered as "0,0,0"; the next date below uses the same form.
    parser.WriteText(DateText(GetLastVerificationDate(SessionEngine(parser))));
  });
  table.Set(Id::SystemServicePverifyNextQuery, [](CScpiParser& parser, Args, Suffixes) {
    // Only a query is bound for the next date; the interval and the last date are the ones that
    // have set commands.
    parser.WriteText(DateText(GetNextVerificationDate(SessionEngine(parser))));
  });

  // The computer's clock and the self-test.
  table.Set(Id::SystemDate, SetDate);
  table.Set(Id::SystemDateQuery, [](CScpiParser& parser, Args, Suffixes) { WriteTriple(parser, GetComputerDate()); });
  table.Set(Id::SystemTime, SetTime);
  table.Set(Id::SystemTimeQuery, [](CScpiParser& parser, Args, Suffixes) { WriteTriple(parser, GetComputerTime()); });
  table.Set(Id::SystemTestQuery, WriteTestText);
}

}  // namespace orbel
