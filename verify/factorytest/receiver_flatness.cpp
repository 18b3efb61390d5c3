/*
 * Measures the ripple of six quantities with one sweep per grid row and judges them in two groups.
 * Show prepares the channel, and MeasureClick relies on that state: it assigns a row's quantity to
 * the first trace, sweeps and writes the peak-to-peak into column 1. Evaluate derives the rest
 * from that column, namely the group maxima, two protocol rows and the item's conclusion, so
 * loading and clearing touch column 1 only and then evaluate again.
 */
#include "verify/factorytest/receiver_flatness.h"

#include <optional>
#include <vector>

#include "foundation/text/number_text.h"
#include "instrument/service_access.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "trace/trace.h"
#include "verify/factorytest/factory_measure.h"
#include "verify/factorytest/factory_test.h"
#include "verify/report/grid_number_text.h"

namespace orbel {
namespace {

constexpr double kFlatnessStep = 0.01;  // dB
constexpr double kFlatnessIfBandwidth = 1000;
// These texts serve twice: as row titles and, read back from column 0, as the parameter names
// MeasureClick selects. Changing one changes what its row measures.
constexpr const char* kLabels[6] = {"A(1)", "R1", "B(2)", "R2", "S11", "S22"};
constexpr int kFlatnessRows = 6;

}  // namespace

TReceiverFlatnessPage::TReceiverFlatnessPage(TFactoryTest& form) : TFactoryTestPage(form) {
  grid_.SetColCount(3);
  grid_.SetRowCount(kFlatnessRows);
  grid_.SetReadOnly(true);
  const char* titles[3] = {"Канал", "Измерение, дБ", "Максимум, дБ"};
  for (int c = 0; c < 3; ++c) {
    grid_.Column(c).SetTitle(titles[c]);
    std::vector<std::string> format(kFlatnessRows);
    format[3] = format[5] = "_";
    grid_.Column(c).SetFormat(std::move(format));
  }
  for (int r = 0; r < kFlatnessRows; ++r) grid_.SetCell(0, r, kLabels[r]);
}

void TReceiverFlatnessPage::Show() {
  StandardPowerSetUp(form_);
  form_.Service().SetFactorySweep();
  TChannel* channel = FactoryChannel(form_);
  if (!channel) return;
  channel->ScanRange->Plan().SetIFBW(kFlatnessIfBandwidth);
  channel->ScanRange->Raw().SetSystemCorrection(false);
  channel->ScanRange->Raw().SetRcvCorrection(false);
}

void TReceiverFlatnessPage::MeasureClick() {
  TChannel* channel = FactoryChannel(form_);
  for (int r = 0; channel && r < kFlatnessRows; ++r) {
    SelectMeasParameter(FactoryTrace(form_, 0), grid_.SafeGetCell(0, r));
    // This leaves the loop but not the method, so the rows already measured are still evaluated;
    // the rows below keep their earlier contents.
    if (!FactorySweep(form_)) break;
    const TStimulusRange& plan = channel->ScanRange->Plan();
    const std::optional<TraceStatistics> s = StatisticsOf(FactoryTrace(form_, 0), plan.GetSweepStart(), plan.GetSweepStop());
    grid_.SetCell(1, r, s ? GridNumberText(s->peakToPeak, kFlatnessStep) : "");
  }
  Evaluate();
}

void TReceiverFlatnessPage::Evaluate() {
  const FactoryLimits& limits = form_.Limits();
  bool complete = true, pass = true;
  struct Group {
    int firstRow, lastRow, protocolRow;
    double limit;
  };
  // The four receiver rows share the first limit and protocol row 4; S11 and S22 share the second
  // limit and row 5. Receiver values of 0.12, 0.31, 0.08 and 0.25 put 0.31 into column 2 of row 0
  // and compare it with FlatnessLimits[0].
  const Group groups[2] = {{0, 3, 4, limits.FlatnessLimits[0]}, {4, 5, 5, limits.FlatnessLimits[1]}};
  for (const Group& g : groups) {
    double max = 0;
    const int status = MaxOfCells(max, grid_, 1, g.firstRow, 1, g.lastRow, false);
    // One number is enough for a maximum on the page, but the protocol and the conclusion need the
    // whole group.
    grid_.SetCell(2, g.firstRow, status & kSomeCellsNumbers ? FormatGeneral(max, 15) : "");
    const bool all = status & kAllCellsNumbers;
    form_.Protocol().SetRowResult(g.protocolRow, all ? FormatGeneral(max, 15) : "");
    complete = complete && all;
    // A maximum equal to the limit passes. The flag is used only when both groups are complete.
    pass = pass && max <= g.limit;
  }
  if (complete)
    form_.SetConclusion(kItem, pass);
  else
    form_.ClearConclusion(kItem);
}

bool TReceiverFlatnessPage::Save(TFastIni& store) const { return SaveCells(store, Section(), grid_, 1, 0, 1, kFlatnessRows - 1); }

void TReceiverFlatnessPage::Load(const TFastIni& store) {
  LoadCells(store, Section(), grid_, 1, 0, 1, kFlatnessRows - 1);
  Evaluate();
}

void TReceiverFlatnessPage::Clear() {
  ClearCells(grid_, 1, 0, 1, kFlatnessRows - 1);
  Evaluate();
}

}  // namespace orbel
