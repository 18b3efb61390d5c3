/*
 * Measures how far each port's reflection moves when its connector is stressed. Show prepares one
 * trace per port, BeforeClick stores a sweep as that trace's memory, and AfterClick sweeps again
 * and writes the largest change into the grid. Evaluate then derives the maximum and the protocol
 * verdict from the grid alone, so loaded values are judged like measured ones. For each port the
 * order is Show, BeforeClick, AfterClick.
 */
#include "verify/factorytest/connector_stress.h"

#include "foundation/text/number_text.h"
#include "instrument/service_access.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "trace/trace.h"
#include "trace/trace_memories.h"
#include "trace/trace_scales.h"
#include "verify/factorytest/factory_measure.h"
#include "verify/factorytest/factory_test.h"
#include "verify/report/grid_number_text.h"

namespace orbel {
namespace {

constexpr double kStressStep = 0.0001;  // dB
constexpr double kStressIfBandwidth = 100;
constexpr double kStressScale = 0.01;  // dB per division

}  // namespace

TConnectorStressPage::TConnectorStressPage(TFactoryTest& form) : TFactoryTestPage(form) {
  grid_.SetColCount(3);
  grid_.SetRowCount(2);
  grid_.SetReadOnly(true);
  const char* titles[3] = {"Порт", "Отклонение после;воздействия, дБ", "Максимум, дБ"};
  for (int c = 0; c < 3; ++c) grid_.Column(c).SetTitle(titles[c]);
  for (int r = 0; r < 2; ++r) grid_.SetCell(0, r, std::to_string(r + 1));
}

void TConnectorStressPage::Show() {
  // This presets the analyzer, so it precedes the sweep, bandwidth and trace settings, which a
  // later preset could undo.
  StandardPowerSetUp(form_);
  form_.Service().SetFactorySweep();
  TChannel* channel = FactoryChannel(form_);
  if (!channel) return;
  channel->ScanRange->Plan().SetIFBW(kStressIfBandwidth);
  channel->SetTraceCount(2);
  for (int i = 0; i < 2; ++i) {
    TTrace& trace = FactoryTrace(form_, i);
    // Trace i measures port i as both receiver and source, S11 on trace 0 and S22 on trace 1; the
    // click handlers rely on this when they use the port as trace index.
    trace.SetMeasParameter(1, i, i);
    trace.Scales().SetScaleDiv(kStressScale);
  }
}

void TConnectorStressPage::BeforeClick(int port) {
  // The port is tested first, so a wrong one starts no sweep. A cancelled sweep leaves the
  // previous memory in place, and a missing channel also ends here, before FactoryTrace needs one.
  if (port < 0 || port > 1 || !FactorySweep(form_)) return;
  TTrace& trace = FactoryTrace(form_, port);
  // The memory must come from the sweep just finished; divided by it, the trace then shows only
  // the change since, near 0 dB when nothing moved.
  trace.Memories().Memorize();
  trace.Memories().SetDataMath(kDataDivMemory);
}

void TConnectorStressPage::AfterClick(int port) {
  if (port < 0 || port > 1 || !FactorySweep(form_)) return;
  // A trace running from -0.003 to 0.002 dB yields 0.003, so the stored cell is a magnitude.
  grid_.SetCell(1, port, GridNumberText(LargestDeviation(FactoryTrace(form_, port)), kStressStep));
  Evaluate();
}

void TConnectorStressPage::Evaluate() {
  double max = 0;
  const int status = MaxOfCells(max, grid_, 1, 0, 1, 1, false);
  // With one port measured the grid already shows a maximum, while the protocol text stays empty
  // and the conclusion cleared until both cells hold numbers.
  grid_.SetCell(2, 0, status & kSomeCellsNumbers ? FormatGeneral(max, 15) : "");
  const bool complete = status & kAllCellsNumbers;
  form_.Protocol().SetRowResult(FactoryItemRow(kItem) + 1, complete ? FormatGeneral(max, 15) : "");
  if (complete)
    form_.SetConclusion(kItem, max <= kLimit);
  else
    form_.ClearConclusion(kItem);
}

bool TConnectorStressPage::Save(TFastIni& store) const { return SaveCells(store, Section(), grid_, 1, 0, 1, 1); }

void TConnectorStressPage::Load(const TFastIni& store) {
  LoadCells(store, Section(), grid_, 1, 0, 1, 1);
  Evaluate();
}

void TConnectorStressPage::Clear() {
  ClearCells(grid_, 1, 0, 1, 1);
  Evaluate();
}

std::vector<FactoryButton> TConnectorStressPage::Buttons() {
  return {{"lb9_Before1", "Измерить порт 1: До воздействия", [this] { BeforeClick(0); }},
          {"lb9_After1", "После воздействия", [this] { AfterClick(0); }},
          {"lb9_Before2", "Измерить порт 2: До воздействия", [this] { BeforeClick(1); }},
          {"lb9_After2", "После воздействия", [this] { AfterClick(1); }}};
}

}  // namespace orbel
