/*
 * Shows a kit's standards in a grid, under two heading rows, and edits them cell by cell. Fill
 * remembers the kit and has WriteRow fill only the cells that suit each standard's type. DblClick,
 * reached also from Click and KeyPress, applies the same type tests and then opens a text editor,
 * a numeric editor through OpenValue or a menu through OpenStdMenu. Their callbacks write to the
 * standard through a target looked up at answer time. Column numbers tie these steps together, so
 * a moved column must be changed in the tables, WriteRow and DblClick alike.
 */
#include "app/editors/cal_stds_edit.h"

#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_std.h"
#include "foundation/localisation/lang.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/number_text.h"
#include "foundation/text/str_mult.h"
#include "trace/values/delay_length.h"

#include <array>
#include <cmath>

namespace orbel {
namespace cal_stds_edit {
namespace {

constexpr int kColumns = 16;
// The last four columns serve two types: this upper row names the C coefficients of an open, the
// lower one the L coefficients of a short.
const std::array<const char*, kColumns> kHeader0 = {
    "",       "Standard", "Standard", "Standard", "Frequency", "Frequency", "Offset", "Offset",
    "Offset", "Offset",   "Offset",   "Terminal Impedance", "C0\u22191e-15 F", "C1\u22191e-27 F/Hz",
    "C2\u22191e-36 F/Hz\u00b2", "C3\u22191e-45 F/Hz\u00b3"};
const std::array<const char*, kColumns> kHeader1 = {
    "",    "N",     "Type",  "Label", "F min", "F max", "Delay", "Z0", "Loss", "Media", "H/W", "Terminal Impedance",
    "L0\u22191e-12 H", "L1\u22191e-24 H/Hz", "L2\u22191e-33 H/Hz\u00b2", "L3\u22191e-42 H/Hz\u00b3"};
constexpr std::array<int, kColumns> kFocusWidths = {20, 30, 83, 99, 87, 87, 72, 67, 74, 40, 40, 60, 90, 90, 90, 90};
// The position is the type code: OpenStdMenu uses it as the menu tag and hands it to SetStdType,
// so a caption out of order would set another type.
constexpr std::array<const char*, 7> kTypeCaptions = {"Open",      "Short",        "Load",      "Thru/Delay",
                                                      "Unkn Thru", "Sliding Load", "Data-Based"};
constexpr std::array<const char*, 2> kMediaCaptions = {"Coax", "WG"};
// Cells hold the coefficient divided by its scale: a C0 of 5e-14 F shows as 50, and 50 typed in is
// stored as 5e-14.
constexpr std::array<double, 4> kCScales = {1e-15, 1e-27, 1e-36, 1e-45};
constexpr std::array<double, 4> kLScales = {1e-12, 1e-24, 1e-33, 1e-42};
// The field, setter and scale tables share one index, the column less 12, so column 13 is C1 or L1
// in each of them.
constexpr std::array<double TCalStd::*, 4> kC = {&TCalStd::C0, &TCalStd::C1, &TCalStd::C2, &TCalStd::C3};
constexpr std::array<double TCalStd::*, 4> kL = {&TCalStd::L0, &TCalStd::L1, &TCalStd::L2, &TCalStd::L3};
constexpr std::array<void (TCalStd::*)(double), 4> kSetC = {&TCalStd::SetC0, &TCalStd::SetC1, &TCalStd::SetC2,
                                                            &TCalStd::SetC3};
constexpr std::array<void (TCalStd::*)(double), 4> kSetL = {&TCalStd::SetL0, &TCalStd::SetL1, &TCalStd::SetL2,
                                                            &TCalStd::SetL3};

// The caption of a menu item by its tag; "Undef" for a code without one.
template <std::size_t N>
std::string CaptionOf(const std::array<const char*, N>& captions, int code) {
  return TranslateText(code >= 0 && code < static_cast<int>(N) ? captions[static_cast<std::size_t>(code)] : "Undef");
}

// A range test, so the codes from kStdOpen to kStdThru must stay those of types with a full
// offset; an unknown thru lies outside and has only its delay cell.
bool HasOffset(int type) { return type >= kStdOpen && type <= kStdThru; }
bool HasOffsetZ0(int type) { return HasOffset(type) || type == kStdSlidingLoad || type == kStdDataBased; }
bool HasTermination(int type) { return type == kStdLoad || type == kStdSlidingLoad; }

// The offset delay as the kit shows it: a length when it counts in meters.
double ShownOffset(const TCalKit& kit, double delay) {
  // The standard itself keeps a delay; only the shown figure is converted, with the kit's
  // OffsetEpsilon.
  return kit.OffsetUnit == kOffsetMeters ? DelayToLength(delay, kit.OffsetEpsilon) : delay;
}

}  // namespace
}  // namespace cal_stds_edit

using namespace cal_stds_edit;

TCalStdsEdit::TCalStdsEdit() {
  TEmiStringGrid& g = Grid();
  g.SetColCount(kColumns);
  g.SetRowCount(3);
  g.SetFixedRows(2);
  g.SetFixedCols(1);
  g.SetFixedColStyle(TFixedColStyle::fcsPointer);
  g.SetCompositeHeader(true);
  g.SetDefaultCellsAlignment(TCellAlignment::caCenter);
  g.SetDefaultMultiLineCells(false);
  for (int c = 0; c < kColumns; ++c) {
    g.SetCell(c, 0, TranslateText(kHeader0[static_cast<std::size_t>(c)]));
    g.SetCell(c, 1, TranslateText(kHeader1[static_cast<std::size_t>(c)]));
  }
  SetLastClick(1, 4);  // standard 2, column 1
}

void TCalStdsEdit::Fill(const TCalKit* kit) {
  kit_.Set(kit);
  if (!kit) return;
  TEmiStringGrid& g = Grid();
  const int n = kit->StdCount();
  // Two heading rows, the standards and the empty row: five standards ask for eight rows. The
  // loops below go by the row count the grid ends up with, not by this sum.
  g.SetRowCount(RowsThatFit(n + 3));
  // WriteRow skips cells a type does not use, so without this wipe a standard changed from open to
  // load would still show its old coefficients.
  for (int r = 2; r < g.RowCount(); ++r)
    for (int c = 0; c < kColumns; ++c) g.SetCell(c, r, "");
  // One waveguide standard is enough to change the frequency headings for the whole kit.
  bool waveguide = false;
  for (int i = 0; i < n && i + 2 < g.RowCount(); ++i) {
    WriteRow(*kit, i);
    waveguide = waveguide || kit->GetStd(i).StdMedia == kMediaWaveguide;
  }
  g.SetCell(4, 1, TranslateText(waveguide ? "F cut off" : "F min"));
  g.SetCell(5, 1, TranslateText(waveguide ? "2F cut off" : "F max"));
  g.SetCell(6, 1, TranslateText(kit->OffsetUnit == kOffsetMeters ? "Length" : "Delay"));
}

void TCalStdsEdit::WriteRow(const TCalKit& kit, int i) {
  const TCalStd& s = kit.GetStd(i);
  TEmiStringGrid& g = Grid();
  const int r = i + 2;
  const std::string ohm = UnitSymbol(ukOhm), hz = UnitSymbol(ukHz);
  g.SetCell(1, r, std::to_string(s.No));
  g.SetCell(2, r, CaptionOf(kTypeCaptions, s.StdType));
  g.SetCell(3, r, CellText(s.Label));
  g.SetCell(4, r, Str_Mult(s.Fmin) + hz);
  g.SetCell(5, r, Str_Mult(s.Fmax) + hz);
  if (HasOffset(s.StdType) || s.StdType == kStdUnknownThru) {
    // An unknown thru with delay zero shows AUTO, where the other types with an offset show a zero
    // and its unit. Five significant digits are shown here; the editor in DblClick gives six.
    if (s.StdType == kStdUnknownThru && s.OffsetDelay == 0)
      g.SetCell(6, r, TranslateText("AUTO"));
    else
      g.SetCell(6, r, Str_Mult(RoundToSignificant(5, ShownOffset(kit, s.OffsetDelay))) +
                          UnitSymbol(kit.OffsetUnit == kOffsetMeters ? ukMeters : ukSecond));
  }
  if (HasOffsetZ0(s.StdType)) g.SetCell(7, r, Str_Mult(s.OffsetZ0) + ohm);
  if (HasOffset(s.StdType)) g.SetCell(8, r, Str_Mult(s.OffsetLoss) + ohm + "/" + UnitSymbol(ukSecond));
  g.SetCell(9, r, CaptionOf(kMediaCaptions, s.StdMedia));
  if (s.StdMedia == kMediaWaveguide) g.SetCell(10, r, Str_Mult(s.HWRatio));
  if (HasTermination(s.StdType)) g.SetCell(11, r, Str_Mult(s.ArbImpedance) + ohm);
  for (int k = 0; k < 4; ++k) {
    const auto uk = static_cast<std::size_t>(k);
    if (s.StdType == kStdOpen) g.SetCell(12 + k, r, FormatGeneral(s.*kC[uk] / kCScales[uk], 6));
    if (s.StdType == kStdShort) g.SetCell(12 + k, r, FormatGeneral(s.*kL[uk] / kLScales[uk], 6));
  }
}

void TCalStdsEdit::MoveUp() {
  TCalKit* kit = kit_.Get();
  const int i = GetCurrentRow();
  // The first standard has nowhere to go and the empty last row holds none, so both leave the kit
  // and the row alone.
  if (!kit || i <= 0 || i >= kit->StdCount()) return;
  kit->MoveStdUp(i);
  Grid().MoveTo(Grid().Col(), Grid().Row() - 1);
}

void TCalStdsEdit::MoveDown() {
  TCalKit* kit = kit_.Get();
  const int i = GetCurrentRow();
  if (!kit || i < 0 || i >= kit->StdCount()) return;
  kit->MoveStdDown(i);
  Grid().MoveTo(Grid().Col(), Grid().Row() + 1);
}

// Opens a numeric editor whose callbacks keep a target for the standard, not the reference,
// because the standard may be gone when they run. It then reads as 0 and a new value is dropped.
// Units and scaling are up to get and set.
void TCalStdsEdit::OpenValue(const TCalStd& standard, bool bigValue, bool suffixes,
                             std::function<double(const TCalStd&)> get, std::function<void(TCalStd&, double)> set) {
  TStdTarget target;
  target.Set(&standard);
  TNumericBinding b;
  b.UseSuffixes = suffixes;
  b.DelayedIncrement = false;
  b.BigValue = bigValue;
  b.OnGetValue = [target, get] {
    const TCalStd* s = target.Get();
    return s ? get(*s) : 0.0;
  };
  b.OnSetValue = [target, set](double v) {
    if (TCalStd* s = target.Get()) set(*s, v);
  };
  OpenNumeric(std::move(b));
}

// Lists the media or the type captions below the cell, with the current code checked. The choice
// comes back as a tag equal to the caption's position, which is the code to set; it is dropped if
// the standard is gone.
void TCalStdsEdit::OpenStdMenu(const TCalStd& standard, bool media) {
  TStdTarget target;
  target.Set(&standard);
  const int current = media ? standard.StdMedia : standard.StdType;
  TFrameMenu menu;
  const auto add = [&](const auto& captions) {
    for (int tag = 0; tag < static_cast<int>(captions.size()); ++tag)
      menu.items.push_back({TranslateText(captions[static_cast<std::size_t>(tag)]), tag, tag == current});
  };
  if (media)
    add(kMediaCaptions);
  else
    add(kTypeCaptions);
  const TRect cell = Grid().CellRect(Grid().Col(), Grid().Row());
  menu.at = {cell.left, cell.bottom};
  OpenMenu(std::move(menu), [target, media](int tag) {
    TCalStd* s = target.Get();
    if (!s) return;
    if (media)
      s->SetStdMedia(tag);
    else
      s->SetStdType(tag);
  });
}

void TCalStdsEdit::DblClick() {
  TCalKit* kit = kit_.Get();
  if (!kit) return;
  const int col = Grid().Col();
  const int i = GetCurrentRow();
  if (i >= kit->StdCount()) {
    // The empty last row adds a standard from its first three columns only.
    if (col > 3 || !kit->AddStd(kit->StdCount())) return;
    // Redraws the grid with the new standard in it. The index i is now below the standard count,
    // so the same double click goes on to open an editor for it.
    Fill(kit);
  }
  if (i < 0 || i >= kit->StdCount()) return;
  const TCalStd& s = kit->GetStd(i);
  const int type = s.StdType;
  const bool meters = kit->OffsetUnit == kOffsetMeters;
  switch (col) {
    case 1:
      // The number passes through the editor as a double; NaN is ignored rather than rounded.
      return OpenValue(s, true, false, [](const TCalStd& d) { return double(d.No); }, [](TCalStd& d, double v) {
        // The nearest integer; SetNo holds it to 1..99.
        if (!std::isnan(v)) d.SetNo(RoundSaturated(v));
      });
    case 2: return OpenStdMenu(s, false);
    case 3: {
      TStdTarget target;
      target.Set(&s);
      OpenText(s.Label, [target](const std::string& text) {
        if (TCalStd* d = target.Get()) d->SetLabel(text);
      });
      return;
    }
    case 4:
      return OpenValue(s, true, true, [](const TCalStd& d) { return d.Fmin; },
                       [](TCalStd& d, double v) { d.SetFmin(v); });
    case 5:
      return OpenValue(s, true, true, [](const TCalStd& d) { return d.Fmax; },
                       [](TCalStd& d, double v) { d.SetFmax(v); });
    case 6: {
      if (!HasOffset(type) && type != kStdUnknownThru) return;
      // The unit and epsilon are copied when the editor opens, so it reads and writes the delay by
      // the same rule even if the kit's settings change meanwhile.
      const double epsilon = kit->OffsetEpsilon;
      return OpenValue(
          s, false, true,
          [meters, epsilon](const TCalStd& d) {
            return RoundToSignificant(6, meters ? DelayToLength(d.OffsetDelay, epsilon) : d.OffsetDelay);
          },
          [meters, epsilon](TCalStd& d, double v) { d.SetOffsetDelay(meters ? LengthToDelay(v, epsilon) : v); });
    }
    case 7:
      if (!HasOffsetZ0(type)) return;
      return OpenValue(s, false, true, [](const TCalStd& d) { return d.OffsetZ0; },
                       [](TCalStd& d, double v) { d.SetOffsetZ0(v); });
    case 8:
      if (!HasOffset(type)) return;
      return OpenValue(s, true, true, [](const TCalStd& d) { return d.OffsetLoss; },
                       [](TCalStd& d, double v) { d.SetOffsetLoss(v); });
    case 9: return OpenStdMenu(s, true);
    case 10:
      if (s.StdMedia != kMediaWaveguide) return;
      return OpenValue(s, false, false, [](const TCalStd& d) { return d.HWRatio; },
                       [](TCalStd& d, double v) { d.SetHWRatio(v); });
    case 11:
      if (!HasTermination(type)) return;
      return OpenValue(s, true, true, [](const TCalStd& d) { return d.ArbImpedance; },
                       [](TCalStd& d, double v) { d.SetArbImpedance(v); });
    default: {
      // For a column under 12 this wraps to a huge index; the test on the next line returns before
      // k is used.
      const auto k = static_cast<std::size_t>(col - 12);
      if (col < 12 || col > 15 || (type != kStdOpen && type != kStdShort)) return;
      const bool open = type == kStdOpen;
      const double scale = open ? kCScales[k] : kLScales[k];
      const auto field = open ? kC[k] : kL[k];
      const auto setter = open ? kSetC[k] : kSetL[k];
      return OpenValue(s, false, true, [field, scale](const TCalStd& d) { return d.*field / scale; },
                       [setter, scale](TCalStd& d, double v) { (d.*setter)(v * scale); });
    }
  }
}

void TCalStdsEdit::Click() {
  const TClickedCell clicked = NoteClick();
  // A second click on the cell edits it; OnRowChange is told only of a click in another row.
  if (clicked.sameCell)
    DblClick();
  else if (clicked.otherRow && OnRowChange)
    OnRowChange();
}

void TCalStdsEdit::KeyPress(char32_t c) {
  TypeIntoCell(c, [this] { DblClick(); });
}

void TCalStdsEdit::Enter(double fontScale) { ShowFocusLook(cal_stds_edit::kFocusWidths, fontScale, true, 6); }

}  // namespace orbel
