/*
 * Measures where each VCO band of the synthesizers ends and fills their tune tables from the
 * result. Execute saves the channel, strips it to a raw one-trace sweep, runs one of two dialog
 * bodies and puts the channel back. AlignBands forces one band at a time and lets CalibrateBands
 * judge each sweep with BandAccepted; AlignFamily23 takes wide sweeps and lets CalibrateFamily23
 * split them into bands. The judging functions work on plain numbers and touch no engine. The
 * dialog bodies use the session's engine and active channel, so they rely on Execute having
 * prepared both.
 */
#include "service/frequency_alignment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/main_window_services.h"
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/numeric.h"
#include "foundation/settings/fast_ini.h"
#include "instrument/analyzer_context.h"
#include "instrument/session_operations.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "service/range_sweep_wait.h"
#include "service/service.h"
#include "sweep/scanner/scanner.h"
#include "sweep/synth/synt_7614.h"
#include "sweep/synth/synth_model.h"

namespace orbel {

namespace {

constexpr int kCodeTablesFamily = 23, kThreeBlockFamily = 16;
constexpr int kFirstCodeMin = 120, kFirstCodeMax = 181, kBandOneFirstCodeMax = 180;
constexpr int kBottomCode = 2, kJumpUp = 2, kLowCode = 8;
constexpr const char* kAlignmentSection = "Service";
constexpr int kAlignmentSaveType = 3;

constexpr double kFamily23Split = 7.5e9, kFamily23Top = 15e9;
constexpr std::size_t kFamily23Bands = 6;
constexpr int kFamily23Points = 2500;
constexpr double kFamily23Ifbw = 1e6, kFamily23Delay = 1e-3, kFamily23Stop = 14999999999.0;
constexpr int kFamily23ByteJump = 100;

// Clamps before converting, so a code outside the target type sticks at its end instead of
// wrapping: for a byte 300 gives 255 and -3 gives 0. The clamp doesn't stop a NaN, so callers must
// pass finite codes.
template <class I>
I HeldVcoCode(double raw) {
  return TruncSaturated<I>(std::clamp(raw, 0.0, static_cast<double>(std::numeric_limits<I>::max())));
}

}  // namespace

std::optional<int> VcoCodeOf(double raw) {
  if (!std::isfinite(raw)) return std::nullopt;
  return TruncSaturated<int>(raw);
}

// Compares each code with the one before it. 130, 90, 40, 5, 1 ends the band at the 1 and gives
// last = 3; 130, 60, 8, 10 fails on the jump but still sets last = 2. On the other failures last
// keeps the caller's value. A rise of 1 is tolerated as long as no single step reaches 2.
bool FindBandEnd(std::span<const double> codes, int& last) {
  if (codes.empty()) return false;
  const std::optional<int> first = VcoCodeOf(codes[0]);
  if (!first || *first < kFirstCodeMin || *first > kFirstCodeMax) return false;
  int c = *first;
  for (std::size_t i = 1; i < codes.size(); ++i) {
    const std::optional<int> d = VcoCodeOf(codes[i]);
    if (!d) return false;
    if (*d >= c + kJumpUp) {
      if (c <= kLowCode) last = static_cast<int>(i) - 1;
      return false;
    }
    // A code of 2 still belongs to the band; 1 ends it. The first code is at least 120, so the end
    // is found at index 1 or later and last is never negative.
    if (*d < kBottomCode) {
      last = static_cast<int>(i) - 1;
      return true;
    }
    c = *d;
  }
  return false;
}

// A first code of 181 is thus good for bands 2 and up but fails band 1.
bool BandAccepted(int band, std::span<const double> codes, int& last) {
  if (band == 1) {
    const std::optional<int> first = codes.empty() ? std::nullopt : VcoCodeOf(codes[0]);
    if (!first || *first > kBandOneFirstCodeMax) return false;
  }
  return FindBandEnd(codes, last);
}

std::vector<Family23Entry> CalibrateFamily23(std::span<const Family23Point> points, double ifFrequency) {
  // Per band the lowest and highest frequency where the indicator stepped into the next band;
  // the seventh entry closes the last band at the top.
  std::array<double, kFamily23Bands + 1> rfLow, rfHigh, loLow, loHigh;
  rfLow.fill(kFamily23Top);
  loLow.fill(kFamily23Top);
  // The upper limits start at the split. A step that is never seen leaves its limit at 7.5 GHz,
  // which the tabled frequencies have already passed, so the table leaves that band after one
  // point.
  rfHigh.fill(kFamily23Split);
  loHigh.fill(kFamily23Split);
  // Indicators count from 1, band codes from 0: 3.4 gives 2.
  const auto bandCode = [](double indicator) -> std::optional<int> {
    if (!std::isfinite(indicator)) return std::nullopt;
    return TruncSaturated<int>(indicator - 1);
  };
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double f = points[i].frequency;
    const std::optional<int> before = bandCode(points[i - 1].indicator), now = bandCode(points[i].indicator);
    // Only a step up by exactly one, out of codes 0 to 5, marks a boundary. Drops, skipped bands
    // and non-finite indicators are passed over, and the upper bound keeps n inside the arrays.
    if (!before || !now || *now != *before + 1 || *before < 0 || *before >= static_cast<int>(kFamily23Bands)) continue;
    const std::size_t n = static_cast<std::size_t>(*before);
    // f belongs to the point after the step. When a boundary is crossed more than once, the
    // highest such frequency wins, and the table changes band there.
    if (f >= kFamily23Split) {
      rfLow[n] = std::min(rfLow[n], f);
      rfHigh[n] = std::max(rfHigh[n], f);
    }
    // The same step also bounds the LO bands, at the LO's own frequency, so one point can serve
    // both tables.
    if (f + ifFrequency < kFamily23Top) {
      loLow[n] = std::min(loLow[n], f + ifFrequency);
      loHigh[n] = std::max(loHigh[n], f + ifFrequency);
    }
  }
  rfLow[kFamily23Bands] = rfHigh[kFamily23Bands] = loLow[kFamily23Bands] = loHigh[kFamily23Bands] = kFamily23Top;

  std::vector<Family23Entry> out;
  // Walks the points in the given order and counts bands from 1 in k. Band k ends at high[k - 1],
  // and k moves up by at most one per point, so the points must come in rising frequency. The
  // filter sees the sweep frequency, while the limits and the stored entries use the shifted one.
  const auto table = [&](int block, const std::array<double, kFamily23Bands + 1>& high, double shift, auto inTable) {
    int k = 0;
    std::uint8_t prevByte = 0;
    std::uint16_t prevWord = 0;
    for (const Family23Point& p : points) {
      const double f = p.frequency + shift;
      if (!inTable(p.frequency) || !std::isfinite(p.byteCode) || !std::isfinite(p.wordCode)) continue;
      std::uint8_t byte = HeldVcoCode<std::uint8_t>(p.byteCode);
      std::uint16_t word = HeldVcoCode<std::uint16_t>(p.wordCode);
      const bool next = k == 0 || (static_cast<std::size_t>(k - 1) < high.size() && f >= high[static_cast<std::size_t>(k - 1)]);
      if (next) {
        // Closes the old band with its last codes at the new band's first frequency, so that the
        // two bands meet without a gap. With high[0] at 8.2 GHz, a point there adds band 1 with
        // the previous codes, then band 2 with its own, both at 8.2 GHz.
        if (k > 0) out.push_back({block, k, prevWord, prevByte, f});
        // Inside a band a byte that moves by more than 100 is taken as a misreading, and both
        // codes are held: 200 then 40 stores 200 again, while a move of exactly 100 passes. The
        // held value becomes the new reference. A band's first point is exempt, since codes may
        // restart there.
        ++k;
      } else if (std::abs(int{byte} - int{prevByte}) > kFamily23ByteJump) {
        byte = prevByte;
        word = prevWord;
      }
      out.push_back({block, k, word, byte, f});
      prevByte = byte;
      prevWord = word;
    }
  };
  table(1, rfHigh, 0.0, [](double f) { return f >= kFamily23Split; });
  table(0, loHigh, ifFrequency, [ifFrequency](double f) { return f + ifFrequency < kFamily23Top; });
  return out;
}

TScanner& TFrequencyAlignment::Engine() const { return RequiredSessionScanner(session_); }

TScanRange& TFrequencyAlignment::Range() const { return GetActiveScanRange(SessionChannels(session_)); }

void TFrequencyAlignment::MeasurePath(int r, int s) {
  TChannel& channel = GetActiveChannel(SessionChannels(session_));
  channel.SetTraceMeasurement(channel.ActiveTraceIndex, kMeasSParameter, r, s);
}

// Leaves the session as found on success, failure and exception alike; the restore closure is the
// single way back.
bool TFrequencyAlignment::Execute() {
  TScanner* engine = SessionScanner(session_);
  if (!engine || engine->Device().DemoMode) return true;
  const TDevice& device = engine->Device();
  ChannelViews& views = SessionChannels(session_);
  TChannel& channel = GetActiveChannel(views);

  TFastIni store;
  channel.Save(store, kAlignmentSection, kAlignmentSaveType);
  MainWindowServices& window = WindowOf(session_);
  const bool displayed = window.GetDisplayUpdate();
  window.SetDisplayUpdate(false);
  engine->BeginUpdate();
  // The channel is loaded and the sweeps rebuilt while the engine update is still open and the
  // display still off. The display returns to its earlier setting, which may have been off.
  const auto restore = [&] {
    channel.Load(store, kAlignmentSection, kAlignmentSaveType);
    RebuildAllSweeps(views);
    engine->EndUpdate();
    window.SetDisplayUpdate(displayed);
  };

  bool ok = false;
  try {
    TScanRange& range = *channel.ScanRange;
    // The waves carry tune codes here, not signal, so averaging, corrections, matrix conversion
    // and the simulator are turned off before they can alter them. The plan update brackets the
    // whole group.
    range.Plan().BeginUpdate();
    range.Plan().SetPoints(kPoints);
    range.Plan().SetSweepType(kSweepLin);
    range.Raw().SetAveragingEnabled(false);
    range.SetCorrectionEnabled(false);
    range.Raw().SetSystemCorrection(false);
    range.Raw().SetReverseSweep(false);
    range.SetSimulatorEnabled(false);
    range.SetMatrixConvEnabled(false);
    range.Raw().SetFomState(false);
    channel.SetTraceCount(1);
    range.Plan().EndUpdate();

    const bool family23 = device.HardwareFamily == kCodeTablesFamily;
    const std::string message = device.GetModelName() + " " + TranslateText("Initialization...");
    ok = service_.RunInDialog("", [this, family23, &message] {
      service_.Dialog().SetMessage(message);
      if (family23) AlignFamily23();
      else AlignBands();
    });
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return ok;
}

void TFrequencyAlignment::AlignBands() {
  TServiceDialog& dialog = service_.Dialog();
  dialog.SetProgress(0);
  TScanner& engine = Engine();
  // Undoes the calibration mode and the forced band on each exit, including an exception thrown
  // from CalibrateBands.
  struct Reset {
    TScanner& engine;
    ~Reset() {
      engine.SetVcoCalMode(0);
      SetSelectedVco(engine.Model(), 0);
    }
  } reset{engine};
  MeasurePath(1, 0);
  engine.SetVcoCalMode(1);
  // The blocks run in a chain: the first failure skips the rest and closes the dialog with Cancel.
  // The path is set before the mode each time, and the LO block needs mode 2 where the others use
  // 1.
  bool ok = CalibrateBands(RfBlock);
  if (ok && engine.Device().HardwareFamily == kThreeBlockFamily) {
    MeasurePath(1, 1);
    engine.SetVcoCalMode(1);
    ok = CalibrateBands(ThirdBlock);
  }
  if (ok) {
    MeasurePath(1, 0);
    engine.SetVcoCalMode(2);
    ok = CalibrateBands(LoBlock);
  }
  dialog.Close(ok ? ModalResult::Ok : ModalResult::Cancel);
}

// Each band is swept from the last good point of the one before. Band 1 covers 3.55 to 4.25 GHz in
// 501 points, 1.4 MHz apart; if it ends with last = 400, band 2 starts at 4.11 GHz. For the LO
// block the sweep runs lower by the IF, so that the LO itself starts at 3.55 GHz.
bool TFrequencyAlignment::CalibrateBands(int block) {
  TScanner& engine = Engine();
  TScanRange& range = Range();
  TServiceDialog& dialog = service_.Dialog();
  const double ifFrequency = engine.Device().IfFrequency;
  double f0 = block == LoBlock ? kFirstBandStart - ifFrequency : kFirstBandStart;
  // One budget for the whole block: an accepted sweep doesn't refill it.
  int attempts = kAttempts;
  std::vector<double> codes;
  for (int band = 1; band <= kBands; ++band) {
    range.Plan().BeginUpdate();
    SetSelectedVco(engine.Model(), band);
    range.Plan().SetStartFrequency(f0, true);
    range.Plan().SetStopFrequency(f0 + kBandSpan, true);
    range.Plan().PlanChanged(true);
    range.Plan().EndUpdate();

    int last = 0;
    for (;;) {
      if (!SweepOnce()) return false;
      const ChannelTrace& trace = GetActiveChannel(SessionChannels(session_)).ActiveTrace();
      const int r = trace.Receiver(), s = trace.Source();
      if (r < 0 || r > 1 || s < 0 || s > 1) throw InvalidPortIndex();
      const int n = range.Plan().Count();
      codes.resize(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) codes[static_cast<std::size_t>(i)] = range.Raw().RawPoint(i)->TestWave[r][s].re;
      if (BandAccepted(band, codes, last)) break;
      if (--attempts == 0) return false;
    }
    // The old table is dropped only once band 1 has been accepted, so a run that fails before that
    // leaves it untouched.
    if (band == 1) ClearVcoCalTable(engine.Model(), block);
    const double shift = block == LoBlock ? ifFrequency : 0.0;
    for (int i = 0; i <= last; ++i) {
      const std::optional<int> code = VcoCodeOf(codes[static_cast<std::size_t>(i)]);
      // Codes up to last have been proven finite by FindBandEnd, but small rises aren't bounded
      // there, so the value is still held within a byte.
      const auto capCode = static_cast<std::uint8_t>(std::clamp(code.value_or(0), 0, 255));
      AddVcoCalPoint(engine.Model(), block, static_cast<std::uint8_t>(band), capCode,
                     range.Raw().RawPoint(i)->Stimulus + shift);
    }
    // Taken without the shift: f0 is a sweep frequency, and only the table holds LO frequencies.
    f0 = range.Raw().RawPoint(last)->Stimulus;
    if (dialog.Progress() < TServiceDialog::kProgressMax) dialog.SetProgress(dialog.Progress() + kProgressPerBand);
  }
  return true;
}

// The lambda gives up the wait. The dialog is checked once more afterwards, because it may close
// just as the sweep completes.
bool TFrequencyAlignment::SweepOnce() {
  TScanner& engine = Engine();
  const TServiceDialog& dialog = service_.Dialog();
  // A request with nothing to measure leaves the engine on hold: it would never end.
  return WaitForRangeSweep(Range(), 0, [&] {
           return dialog.Closed() || !engine.LinkUp() || engine.SweepState() == TSweepState::Hold;
         }) &&
         !dialog.Closed();
}

void TFrequencyAlignment::AlignFamily23() {
  TServiceDialog& dialog = service_.Dialog();
  TScanner& engine = Engine();
  dialog.SetMessage(engine.Device().GetModelName() + " " + TranslateText("Frequency calibration..."));
  dialog.SetProgress(0);
  dialog.SetProgress(TServiceDialog::kProgressMax);
  struct Reset {
    TScanner& engine;
    ~Reset() { engine.SetVcoCalMode(0); }
  } reset{engine};
  MeasurePath(1, 0);
  engine.SetVcoCalMode(1);
  if (auto* synth = dynamic_cast<TSynt7614*>(engine.Model())) synth->ResetVcoCalTables();
  // The first pass fills the tables and its result is dropped. The second sweeps with those tables
  // in place and alone decides the outcome.
  CalibrateFamily23Once();
  const bool ok = CalibrateFamily23Once();
  dialog.Close(ok ? ModalResult::Ok : ModalResult::Cancel);
}

bool TFrequencyAlignment::CalibrateFamily23Once() {
  TScanner& engine = Engine();
  TScanRange& range = Range();
  const double ifFrequency = engine.Device().IfFrequency;
  range.Plan().BeginUpdate();
  range.Raw().SetReverseSweep(true);
  range.Plan().SetIFBW(kFamily23Ifbw);
  range.Plan().SetPointDelay(kFamily23Delay);
  range.Plan().SetPoints(kFamily23Points);
  // The extra 1 Hz puts the lowest LO frequency just above the 7.5 GHz split; the stop lies 1 Hz
  // below the 15 GHz top. Reverse sweep, IF bandwidth and delay set here are left to Execute's
  // reload to undo.
  range.Plan().SetStartFrequency(kFamily23Split - ifFrequency + 1, true);
  range.Plan().SetStopFrequency(kFamily23Stop, true);
  range.Plan().PlanChanged(true);
  range.Plan().EndUpdate();
  if (!SweepOnce()) return false;

  std::vector<Family23Point> points(static_cast<std::size_t>(range.Plan().Count()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TRawScanPoint& p = *range.Raw().RawPoint(static_cast<int>(i));
    points[i] = {p.Stimulus, p.TestWave[1][0].im, p.TestWave[0][0].im, p.RefWave[0][0].im};
  }
  auto* synth = dynamic_cast<TSynt7614*>(engine.Model());
  if (!synth) return false;
  // Both tables, LO and RF, are emptied only after a completed sweep, so an aborted pass keeps
  // what they held.
  synth->ClearVcoCalTable(0);
  synth->ClearVcoCalTable(1);
  for (const Family23Entry& e : CalibrateFamily23(points, ifFrequency))
    synth->AddVcoCalPoint(static_cast<std::uint16_t>(e.block), static_cast<std::uint8_t>(e.band), e.byte, e.word,
                          e.frequency);
  return true;
}

}  // namespace orbel
