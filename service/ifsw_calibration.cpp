// The IF switching calibration: with the ports open, then a thru between them, the mean waves of
// every receiver on each of the four IF paths in both sensitivities, turned into the ratio table
// (ifsw_table.h) and written into the block 6144 bytes below the memory's end; the link is then
// rebooted so that the engine loads it.
#include <string>

#include "foundation/alerts/message_boxes.h"
#include "foundation/errors.h"
#include "instrument/session_operations.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "service/ifsw_table.h"
#include "service/procedure_channel.h"
#include "service/service.h"
#include "service/sweep_pause.h"
#include "sweep/factory/factory_table_layout.h"
#include "sweep/factory/instrument_memory.h"
#include "sweep/factory/power_module.h"
#include "sweep/scanner/scanner.h"
#include "sweep/synth/synt_u7312.h"
#include "trace/parameter_names.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_memories.h"

namespace orbel {
namespace {

// Null without an engine or with a different synthesizer; the calibration then ends without doing
// anything.
TSyntU7312* PxiSynth(TScanner* engine) { return engine ? dynamic_cast<TSyntU7312*>(engine->Model()) : nullptr; }

const char* SensitivityName(int k) { return k == 0 ? "norm" : "high"; }
std::string N(int n) { return std::to_string(n); }

}  // namespace

// Runs prompt, sweep, prompt, sweep, then computes and writes. The two flags keep the outcomes
// apart: measured false gives the calibration error, written false after a good measurement gives
// the write error, and only written leads to the reboot.
void TService::RunIfswCalibration() {
  TScanner* engine = Engine();
  TSyntU7312* synth = PxiSynth(engine);
  if (!synth) return;
  bool measured = false;
  {
    EngineUpdate update(engine);
    PresetSession(session_);
    ResetReceiverGain();
    TScanRange& range = GetActiveScanRange(Channels());
    range.Plan().SetStartFrequency(5.5e6);
    range.Plan().SetStopFrequency(9.5e6);
    range.Plan().SetPoints(100);
    range.Plan().SetIFBW(100);
    update.End();
    dialog_.SetProgressBarTimerEnabled(true);
    // Both steps add to this one set of waves, so it is cleared before the first.
    ifswWaves_ = {};
    // The chain stops at the first refusal: cancelling a prompt or a sweep skips everything after
    // it, and waves that are only partly filled never reach the table.
    measured = ShowMessageBoxT("Open all ports", "Ifsw calibration", MB_OKCANCEL) == IDOK &&
               RunInDialog("IF Switching Cal", [this] { IfswOpenPortsStep(); }) &&
               ShowMessageBoxT("Place thru between ports 1-2", "Ifsw calibration", MB_OKCANCEL) == IDOK &&
               RunInDialog("IF Switching Cal", [this] { IfswThruStep(); });
  }
  bool written = false;
  if (measured) {
    // A zero or non-finite mean would store ratios that corrupt every reading on the paths.
    const std::optional<IfswCalTable> table = IfswRatioTable(ifswWaves_);
    if (table) {
      dialog_.SetMessage("Writing EEPROM...");
      const std::vector<std::uint8_t> header = IfswHeaderBytes(StampNow(engine->Status().Temperature()));
      const std::vector<std::uint8_t> bytes = IfswTableBytes(*table);
      // Holds the sweep until the end of this block, so it covers both memory writes.
      const SweepPause pause(*engine);
      std::uint32_t at = factory_table_layout::IfSwitchAddress(static_cast<std::uint32_t>(engine->Device().MemorySize));
      // The size test stands first, so a memory smaller than the block's distance from its end is
      // never written. The table is written only when the header went through.
      written = engine->Device().MemorySize >= static_cast<int>(factory_table_layout::kIfSwitchFromEnd) &&
                engine->Memory().WriteDeviceMemory(at, header) && engine->Memory().WriteDeviceMemory(at, bytes);
      if (!written) ShowErrorBox(IfswWriteError.text);
    } else {
      measured = false;
    }
  }
  if (!measured) ShowErrorBox(IfswCalError.text);
  // However it ended: the automatic IF path and dynamic extension, the preset.
  dialog_.SetProgressBarTimerEnabled(false);
  {
    // Runs after a cancel as well, since the sweeps leave Code_IF on a fixed path. It comes before
    // the reboot, which needs no further setup.
    EngineUpdate update(engine);
    engine->SetDynamicAutoEx(true);
    synth->Settings.Code_IF = 0;
    PresetSession(session_);
  }
  if (written) RebootLink();
}

// Paths count from 0 here and from 1 in Code_IF, where 0 means automatic: path 3 sets code 4. The
// code is a plain field, so the plan has to be told of the change before the sweep starts. False
// means that the sweep must not be read.
bool TService::IfswSweepAt(int path) {
  TSyntU7312* synth = PxiSynth(Engine());
  if (!synth) return false;
  synth->Settings.Code_IF = static_cast<std::uint8_t>(path + 1);
  GetActiveScanRange(Channels()).Plan().PlanChanged(true);
  return RunSweepAndWait();
}

// Gain and attenuation change together: the high range runs at 35 instead of 15. A caller that
// wants a mixture of gains must set them itself, as the end of IfswThruStep does.
void TService::IfswSensitivity(int k) {
  SetRfPowerAtten(k == 0 ? 15 : 35);
  if (k == 0) ResetReceiverGains();
  else SetAllReceiverGainHigh();
}

// Averages complex values, so phase counts too. An empty plan gives NaN, which survives the later
// divisions and makes IfswRatioTable return none.
Complex TService::IfswMean(bool test, int r, int s) {
  TScanRange& range = GetActiveScanRange(Channels());
  const int n = range.Plan().Count();
  Complex sum{};
  for (int i = 0; i < n; ++i) sum = sum + (test ? range.GetTestWave(r, s, i) : range.GetRefWave(r, s, i));
  return n > 0 ? sum * (1.0 / n) : Complex{std::nan(""), std::nan("")};
}

// Gives the factor to divide out of a measured mean, 1 where none was applied. Receiver 0 is the
// test and 1 the reference receiver, so port 1 (the second) uses entries 2 and 3. The high set is
// used only on units with variable receiver gain.
Complex TService::IfswApplied(int k, int path, int port, int receiver) const {
  // The engine corrects paths 2..4 by the terms it loaded: taken out again, a calibrated unit
  // calibrates to the same ratios.
  TScanner* engine = Engine();
  if (!engine || path == 0 || !engine->Device().HasIfSwitchingCal) return {1, 0};
  const bool flag = k == 1 && engine->Device().HasVariableRcvGain;
  return engine->Power().IfSwitchTerms[flag ? 1 : 0][static_cast<std::size_t>(path - 1)]
                                      [static_cast<std::size_t>(2 * port + receiver)];
}

// With open ports each port receives its own signal back, so this step fills the diagonal test
// waves [p][p]. Two sensitivities, two ports and four paths make 16 sweeps.
void TService::IfswOpenPortsStep() {
  dialog_.SetStartTimerEnabled(false);
  const auto cancel = [this] { dialog_.Close(ModalResult::Cancel); };
  TChannel& channel = GetActiveChannel(Channels());
  channel.SetTraceCount(1);
  TTrace& trace = GetActiveChannelTrace(Channels(), 0);
  trace.Memories().SetDataMath(kMathOff);
  for (int k = 0; k < kIfswSensitivities; ++k) {
    IfswSensitivity(k);
    for (int p = 0; p < 2; ++p) {
      SetProcedureTrace(trace, {.kind = kMeasTestWave, .receivePort = p, .sourcePort = p, .scaleDiv = 10});
      for (int n = 0; n < kIfswPaths; ++n) {
        dialog_.SetMessage("Sens = " + std::string(SensitivityName(k)) + ", T" + N(p + 1) + "(" + N(p + 1) +
                           "), IF = " + N(n + 1));
        // Closing with Cancel makes the caller discard the whole measurement, including the paths
        // already stored.
        if (!IfswSweepAt(n)) return cancel();
        ifswWaves_.test[k][n][p][p] = IfswDivided(IfswMean(true, p, p), IfswApplied(k, n, p, 0));
      }
    }
  }
  dialog_.Close(ModalResult::Ok);
}

// The thru carries the signal across, which gives the off-diagonal test waves and both references.
// Two traces let one sweep yield a test and a reference mean. A final round then measures what
// ties the high range to the normal one.
void TService::IfswThruStep() {
  dialog_.SetStartTimerEnabled(false);
  const auto cancel = [this] { dialog_.Close(ModalResult::Cancel); };
  const int second = 1;
  TChannel& channel = GetActiveChannel(Channels());
  channel.SetTraceCount(2);
  TTrace& t1 = GetActiveChannelTrace(Channels(), 0);
  TTrace& t2 = GetActiveChannelTrace(Channels(), 1);
  for (TTrace* t : {&t1, &t2}) t->Memories().SetDataMath(kMathOff);
  for (int k = 0; k < kIfswSensitivities; ++k) {
    IfswSensitivity(k);
    for (int d = 0; d < 2; ++d) {
      // h receives and g drives: the first direction takes T2(1) with R1(1), the second T1(2) with
      // R2(2).
      const int h = d == 0 ? second : 0, g = d == 0 ? 0 : second;
      SetProcedureTrace(t1, {.kind = kMeasTestWave, .receivePort = h, .sourcePort = g, .scaleDiv = 10});
      SetProcedureTrace(t2, {.kind = kMeasRefWave, .receivePort = g, .sourcePort = g, .scaleDiv = 10});
      for (int n = 0; n < kIfswPaths; ++n) {
        dialog_.SetMessage("Sens = " + std::string(SensitivityName(k)) + ", T" + N(h + 1) + "(" + N(g + 1) + "), R" +
                           N(g + 1) + "(" + N(g + 1) + "), IF = " + N(n + 1));
        if (!IfswSweepAt(n)) return cancel();
        // The correction follows the receiver's port, not the source: the reference sits at g, the
        // test receiver at h.
        ifswWaves_.reference[k][n][g][g] = IfswDivided(IfswMean(false, g, g), IfswApplied(k, n, g, 1));
        ifswWaves_.test[k][n][h][g] = IfswDivided(IfswMean(true, h, g), IfswApplied(k, n, h, 0));
      }
    }
  }
  // The high range aligned to the normal one: the test receivers high, the references normal.
  SetRfPowerAtten(35);
  SetProcedureTrace(t1, {.kind = kMeasTestWave, .receivePort = second, .sourcePort = 0, .scaleDiv = 10});
  SetProcedureTrace(t2, {.kind = kMeasTestWave, .receivePort = 0, .sourcePort = second, .scaleDiv = 10});
  // The reset must come first, because it would undo the two high settings. Indices 0 and 2 are
  // the test receivers of ports 1 and 2, numbered as 2 * port + receiver in IfswApplied.
  ResetReceiverGains();
  SetReceiverGain(2, true);
  SetReceiverGain(0, true);
  for (int n = 0; n < kIfswPaths; ++n) {
    dialog_.SetMessage("T" + N(second + 1) + "(1), T1(" + N(second + 1) + ") high, R1(1), R" + N(second + 1) + "(" +
                       N(second + 1) + ") norm, IF = " + N(n + 1));
    if (!IfswSweepAt(n)) return cancel();
    // Sensitivity 1 is passed because the test receivers are high, although the references are
    // not.
    const Complex a = IfswDivided(IfswMean(true, second, 0), IfswApplied(1, n, second, 0));
    const Complex b = IfswDivided(IfswMean(true, 0, second), IfswApplied(1, n, 0, 0));
    // Path 1 is the base that the other paths are compared with, so it is kept apart. Paths 2 to 4
    // go to indices 0 to 2, matching the table's steps.
    if (n == 0) {
      ifswWaves_.a1 = a;
      ifswWaves_.b1 = b;
    } else {
      ifswWaves_.a[static_cast<std::size_t>(n - 1)] = a;
      ifswWaves_.b[static_cast<std::size_t>(n - 1)] = b;
    }
  }
  dialog_.Close(ModalResult::Ok);
}

}  // namespace orbel
