// The variable receiver gain calibration: with a thru between the ports, each receiver's ratio
// of its normal-range to its high-range reading at every point of the second factory sweep,
// written with its stamps into the block behind port 2's system calibration.
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/alerts/message_boxes.h"
#include "foundation/errors.h"
#include "instrument/session_operations.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "service/factory_table_writers.h"
#include "service/procedure_channel.h"
#include "service/service.h"
#include "sweep/factory/factory_table_layout.h"
#include "sweep/factory/instrument_memory.h"
#include "sweep/scanner/scanner.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/parameter_names.h"
#include "trace/trace_memories.h"

namespace orbel {
namespace {


// The ratios of one port: the T receiver's with the source at the other port, the R
// receiver's with the source at this one.
struct PortGains {
  std::vector<Complex> test, reference;
};

Complex Divided(Complex a, Complex b) {
  const double nan = std::nan("");
  if (!std::isfinite(b.re) || !std::isfinite(b.im) || (b.re == 0 && b.im == 0)) return {nan, nan};
  return a / b;
}

bool FiniteAsFloat(Complex z) {
  return std::isfinite(static_cast<float>(z.re)) && std::isfinite(static_cast<float>(z.im));
}

void PutF32(std::vector<std::uint8_t>& b, std::size_t at, double v) {
  const float f = static_cast<float>(v);
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace

void TService::RunVariableGainCal() { RunVariableGainCalibration(); }

void TService::RunVariableGainCalibration() {
  TScanner* engine = Engine();
  if (!engine) return;
  if (engine->Device().HasIfSwitchingCal && !engine->Power().IfSwitchLoaded) {
    if (!AskWarningYesNo("The ifsw calibration is not performed.\nContinue anyway?")) return;
  }
  if (ShowMessageBoxT("Place thru between ports 1-2", "Variable gain calibration", MB_OKCANCEL) != IDOK) return;
  {
    // The set-up in one engine update; the sweeps of the body run after it.
    const EngineUpdate update(engine);
    PresetSession(session_);
    ResetReceiverGain();
    TScanRange& range = GetActiveScanRange(Channels());
    ApplyFactorySweepTable(range.Plan(), model_.FactorySweepTable2, 1, engine->Power().TopFrequency);
    range.Plan().SetIFBW(100);
    range.Plan().SetPortPower(0, -20);
    TChannel& channel = GetActiveChannel(Channels());
    channel.SetTraceCount(2);
    for (int t = 0; t < 2; ++t) GetActiveChannelTrace(Channels(), t).SetRefPosition(7);
  }
  dialog_.SetProgressBarTimerEnabled(true);
  const bool ok = RunInDialog("Variable Gain Cal", [this] { VariableGainCalibrationStep(); });
  {
    // However the dialog ended: normal gains, the automatic extension, the preset.
    dialog_.SetProgressBarTimerEnabled(false);
    ResetReceiverGains();
    engine->SetDynamicAutoEx(true);
    PresetSession(session_);
  }
  if (ok) RebootLink();
}

bool TService::MeasureVariableGains(std::array<std::vector<Complex>, 2>& testGain,
                                    std::array<std::vector<Complex>, 2>& refGain) {
  TScanRange& range = GetActiveScanRange(Channels());
  TScanner* engine = Engine();
  const bool gainFlags = engine && engine->Device().HasVariableRcvGain;
  for (int p = 0; p < 2; ++p) {
    const int q = 1 - p;
    TTrace& t1 = GetActiveChannelTrace(Channels(), 0);
    TTrace& t2 = GetActiveChannelTrace(Channels(), 1);
    t1.SetMeasParameter(kMeasTestWave, q, p);
    t2.SetMeasParameter(kMeasRefWave, p, p);
    for (TTrace* t : {&t1, &t2}) t->Memories().SetDataMath(kMathOff);
    dialog_.SetMessage("Normal gain: R" + std::to_string(p + 1) + ", T" + std::to_string(q + 1));
    ResetReceiverGains();
    if (!RunSweepAndWait()) return false;
    for (TTrace* t : {&t1, &t2}) {
      t->Memories().Memorize();
      t->Memories().SetDataMath(kMathDivide);
    }
    const int n = range.Plan().Count();
    std::vector<Complex> tn(static_cast<std::size_t>(n)), rn(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      tn[static_cast<std::size_t>(i)] = range.GetTestWave(q, p, i);
      rn[static_cast<std::size_t>(i)] = range.GetRefWave(p, p, i);
    }
    // A receiver in its high range arrives multiplied by the gain term the engine holds now:
    // taken out again, the ratio is the receiver's own, whatever block is stored.
    const auto applied = [&](int i, bool test, int port) {
      if (!gainFlags) return Complex{1, 0};
      const TRawScanPoint& point = *range.Raw().RawPoint(i);
      return test ? point.RcvFactorB[port] : point.RcvFactorC[port];
    };

    dialog_.SetMessage("High gain: T" + std::to_string(q + 1));
    SetReceiverGain(2 * q, true);
    if (!RunSweepAndWait() || range.Plan().Count() != n) return false;
    auto& kt = testGain[static_cast<std::size_t>(q)];
    kt.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
      kt[static_cast<std::size_t>(i)] = Divided(tn[static_cast<std::size_t>(i)], range.GetTestWave(q, p, i)) * applied(i, true, q);

    ResetReceiverGains();
    dialog_.SetMessage("High gain: R" + std::to_string(p + 1));
    SetReceiverGain(2 * p + 1, true);
    if (!RunSweepAndWait() || range.Plan().Count() != n) return false;
    auto& kr = refGain[static_cast<std::size_t>(p)];
    kr.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      // The magnitude from the R receiver, the phase from how the T receiver moved.
      const Complex z1 = Divided(tn[k], range.GetTestWave(q, p, i));
      const double phase = z1.re == 0 && z1.im == 0 ? 0 : -std::atan2(z1.im, z1.re);
      const Complex z2 = Divided(rn[k], range.GetRefWave(p, p, i));
      kr[k] = Complex{Abs(z2) * std::cos(phase), Abs(z2) * std::sin(phase)} * applied(i, false, p);
    }
  }
  return true;
}

void TService::VariableGainCalibrationStep() {
  dialog_.SetStartTimerEnabled(false);
  const auto fail = [this] {
    dialog_.Close(ModalResult::Cancel);
    ShowErrorBox(VariableGainCalError.text);
  };
  TScanner* engine = Engine();
  if (!engine || engine->Power().NextTableAddress == 0) return fail();
  std::array<std::vector<Complex>, 2> kt, kr;
  if (!MeasureVariableGains(kt, kr)) return fail();
  // A divisor of 0 or a value a float can't hold would store a block that corrupts every
  // high-range reading: refused whole.
  for (const auto* gains : {&kt, &kr})
    for (const auto& list : *gains)
      for (const Complex& z : list)
        if (!FiniteAsFloat(z)) return fail();

  dialog_.SetMessage("Writing EEPROM...");
  const TableStamp stamp = StampNow(engine->Status().Temperature());
  std::vector<std::uint8_t> header(factory_table_layout::kRcvGainHeaderSize, 0);
  header[0] = 1;
  std::memcpy(&header[2], stamp.Date.c_str(), std::min<std::size_t>(stamp.Date.size() + 1, 12));
  std::memcpy(&header[14], stamp.Time.c_str(), std::min<std::size_t>(stamp.Time.size() + 1, 10));
  header[24] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(stamp.Temperature));
  header[25] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(stamp.Temperature) >> 8);
  const std::size_t n = kt[0].size();
  std::array<std::vector<std::uint8_t>, 2> tables;
  for (std::size_t q = 0; q < 2; ++q) {
    tables[q].assign(16 * n, 0);
    for (std::size_t i = 0; i < n; ++i) {
      PutF32(tables[q], 16 * i, kt[q][i].re);
      PutF32(tables[q], 16 * i + 4, kt[q][i].im);
      PutF32(tables[q], 16 * i + 8, kr[q][i].re);
      PutF32(tables[q], 16 * i + 12, kr[q][i].im);
    }
  }
  // The header is spoilt first and written last, so a write that stops anywhere leaves no
  // block that reads as valid with tables half old, half new.
  bool written = false;
  {
    engine->AbortSweep();
    TInstrumentMemory& memory = engine->Memory();
    const std::uint32_t a = engine->Power().NextTableAddress;
    std::vector<std::uint8_t> spoilt(header.size() + factory_table_layout::kCrc, 0xFF);
    spoilt[0] = 0;  // version 0 under a CRC of all ones: never a valid block
    memory.WriteMemoryBlock(a, spoilt);
    std::uint32_t at = a + factory_table_layout::kRcvGainHeaderSize + factory_table_layout::kCrc;
    std::uint32_t headerAt = a;
    written = memory.WriteDeviceMemory(at, tables[0]) && memory.WriteDeviceMemory(at, tables[1]) &&
              memory.WriteDeviceMemory(headerAt, header);
    engine->ResumeSweep();
  }
  if (!written) return fail();
  dialog_.Close(ModalResult::Ok);
}

}  // namespace orbel
