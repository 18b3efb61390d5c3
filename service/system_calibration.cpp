// The factory system calibration: the channel prepared on the second factory sweep, the one- or
// two-port correction the operator applied there turned into each port's system terms and
// written into the analyzer memory (an extender unit's for the VXT3267 one-port), the link then
// rebooted so that the engine reads them; and their erasure.
#include <optional>
#include <vector>

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/errors.h"
#include "instrument/session_operations.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "service/factory_table_writers.h"
#include "service/procedure_channel.h"
#include "service/service.h"
#include "service/sweep_pause.h"
#include "sweep/factory/power_module.h"
#include "sweep/scanner/scanner.h"

namespace orbel {
namespace {

void WarnSystemCal(const char* text) { ShowMessageBoxUntranslated(text, "", MB_OK | MB_ICONWARNING); }

// The installed table of the pair when it is of the method and covers every point of the range.
const TCorrRange* SystemCalTableOf(const TScanRange& range, int r, int s, CalMethod method) {
  const TCorrRange* t = range.Corrections().GetCorrRange(r, s);
  if (!t || t->Method() != method || t->Count() < range.Plan().Count()) return nullptr;
  return t;
}

// The terms of port p at every point of the range; ET from the pair (other, p) when given.
std::vector<SystemCalPoint> SystemCalPortTerms(const TScanRange& range, const TCorrRange& reflection,
                                      const TCorrRange* transmission) {
  const auto n = static_cast<std::size_t>(range.Plan().Count());
  std::vector<SystemCalPoint> points(n);
  for (std::size_t i = 0; i < n; ++i) {
    const TCorrPoint& c = reflection.Points[i];
    points[i] = {c.Tracking, c.Directivity, c.Match, transmission ? transmission->Points[i].Tracking : Complex{}};
  }
  return points;
}

}  // namespace

void TService::BeginSystemCal() {
  TScanner* engine = Engine();
  if (!engine) return;
  {
    const EngineUpdate update(engine);
    PresetSession(session_);
    TScanRange& range = GetActiveScanRange(Channels());
    range.Raw().SetSystemCorrection(false);
    SetDdsSweep(false);
    ResetReceiverGain();
    ApplyFactorySweepTable(range.Plan(), model_.FactorySweepTable2, 1, engine->Power().TopFrequency);
    range.Plan().SetIFBW(100);
  }
  GetTCalData(GetActiveChannel(Channels())).SetF1Port(adjustments_.PowerTuningPort);
}

SystemCalFormat TService::SystemCalFormatNow() const {
  TScanner* engine = Engine();
  return {model_.FactorySweepTable2, engine ? engine->Power().TopFrequency : 0.0};
}

bool TService::ConfirmOnePortSystemCal() {
  const int p = adjustments_.PowerTuningPort;
  const TScanRange& range = GetActiveScanRange(Channels());
  const TCorrRange* table = SystemCalTableOf(range, p, p, CalMethod::OnePort);
  if (!table) {
    WarnSystemCal(SystemCalMissing.text);
    return false;
  }
  const std::string ask = "Port " + std::to_string(p + 1) + " Calibration is Ready\nWrite the EEPROM?";
  if (ShowMessageBoxUntranslated(ask, "", MB_OKCANCEL) != IDOK) return false;
  const std::vector<SystemCalPoint> points = SystemCalPortTerms(range, *table, nullptr);
  const auto onePort = [&](FactoryTableMemory& memory, const SystemCalFormat& format, const TableStamp& stamp) {
    return WriteSystemCalibration(memory, SystemCalKind::OnePort, format, p, points, stamp);
  };
  TScanner* engine = Engine();
  const bool written = engine && engine->HeadTablesInUse() ? WriteOnePortCalTableToExtender(p, points)
                                                           : WriteAnalyzerSystemCal(onePort);
  if (!written) WarnSystemCal(EepromWriteError.text);
  return written;
}

bool TService::ConfirmTwoPortSystemCal() {
  const TScanRange& range = GetActiveScanRange(Channels());
  const TCorrRange* tables[2][2] = {};
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) tables[r][s] = SystemCalTableOf(range, r, s, CalMethod::TwoPort);
  if (!tables[0][0] || !tables[1][0] || !tables[0][1] || !tables[1][1]) {
    WarnSystemCal(SystemCalTwoPortError.text);
    return false;
  }
  if (ShowMessageBoxUntranslated("Port 1 and Port 2 Calibration Ready\nWrite to EEPROM ?", "", MB_OKCANCEL) != IDOK)
    return false;
  // Both ports in one write: a failure in port 2's table puts port 1's stored bytes back too.
  const std::vector<SystemCalPoint> port1 = SystemCalPortTerms(range, *tables[0][0], tables[1][0]),
                                    port2 = SystemCalPortTerms(range, *tables[1][1], tables[0][1]);
  const auto twoPort = [&](FactoryTableMemory& memory, const SystemCalFormat& format, const TableStamp& stamp) {
    return WriteTwoPortSystemCalibration(memory, format, port1, port2, stamp);
  };
  const bool written = WriteAnalyzerSystemCal(twoPort);
  if (!written) WarnSystemCal(EepromWriteError.text);
  return written;
}

bool TService::WriteAnalyzerSystemCal(
    const std::function<TableWrite(FactoryTableMemory&, const SystemCalFormat&, const TableStamp&)>& write) {
  TScanner* engine = Engine();
  if (!engine) return false;
  const TableStamp stamp = StampNow(engine->Status().Temperature());
  const SweepPause paused(*engine);
  const auto memory = AnalyzerTableMemory(engine->Memory(), static_cast<std::uint32_t>(std::max(engine->Device().MemorySize, 0)));
  return write(*memory, SystemCalFormatNow(), stamp) == TableWrite::Written;
}

bool TService::WriteOnePortCalTableToExtender(int port, std::span<const SystemCalPoint> points) {
  TScanner* engine = Engine();
  if (!engine) return false;
  const TableStamp stamp = StampNow(engine->Status().Temperature());
  const SweepPause paused(*engine);
  const auto memory = ExtenderTableMemory(engine->Memory(), port);
  return WriteExtenderSystemCalibration(*memory, SystemCalFormatNow(), points, stamp) == TableWrite::Written;
}

void TService::WriteSystemCal1Port() {
  if (ConfirmOnePortSystemCal()) PresetAndReboot();
}

void TService::WriteSystemCal2Port() {
  if (ConfirmTwoPortSystemCal()) PresetAndReboot();
}

void TService::PresetAndReboot() {
  PresetSession(session_);
  RebootLink();
}

bool TService::RebootLink() {
  TScanner* engine = Engine();
  if (!engine) return false;
  engine->SetResetOnClose(true);
  engine->Disconnect();
  if (engine->Connect()) return true;
  // The tables are stored whole; only the link is lost, which the user must be told of.
  ShowMessageBoxT(AnalyzerNotReady.text, "", MB_OK);
  return false;
}

void TService::EraseSystemCal() {
  TScanner* engine = Engine();
  if (!engine) return;
  TableWrite result = TableWrite::Failed;
  {
    const SweepPause paused(*engine);
    const auto memory = AnalyzerTableMemory(engine->Memory(), static_cast<std::uint32_t>(std::max(engine->Device().MemorySize, 0)));
    result = EraseSystemCalibration(*memory);
  }
  if (result == TableWrite::NotStored) return;  // no directory: nothing written, nothing to tell
  if (result == TableWrite::Failed) {
    WarnSystemCal(EepromWriteError.text);
    return;
  }
  RebootLink();
}

}  // namespace orbel
