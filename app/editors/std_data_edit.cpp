/*
 * Shows a standard's measured points as text and edits them one value at a time. Fill writes the
 * whole grid from the standard. DblClick either appends a point and refills, or opens a numeric
 * editor on the frequency or, through OpenSParameter, on one part of an S-parameter. The editors'
 * callbacks hold a target and a row number instead of a pointer, and look the standard up at every
 * call.
 */
#include "app/editors/std_data_edit.h"

#include "calkit/kits/cal_std.h"
#include "calkit/kits/std_data_display.h"
#include "foundation/localisation/lang.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/number_text.h"
#include "foundation/text/str_mult.h"
#include "foundation/text/text_format.h"

#include <algorithm>
#include <array>

namespace orbel {
namespace std_data_edit {
namespace {

constexpr std::array<int, 10> kFocusWidths = {30, 125, 125, 125, 125, 125, 125, 125, 125, 125};
constexpr int kOnePortColumns = 4;
constexpr int kTwoPortColumns = 10;

struct TFormNames {
  const char* first;
  int firstUnit;
  const char* second;
  int secondUnit;
};
// A form outside 0..2 reads as form 2, as DisplayToComplex takes it.
TFormNames FormNames(int form) {
  switch (form) {
    case 0: return {"Real", ukUndef, "Imag", ukUndef};
    case 1: return {"Magn", ukUndef, "Arg", ukDegree};
    default: return {"MLog", ukDB, "Arg", ukDegree};
  }
}

struct TSAccess {
  const char* name;
  Complex (TCalStd::*get)(int) const;
  void (TCalStd::*set)(int, Complex);
};
// The order fixes the columns: entry p fills grid columns 2 + 2p and 3 + 2p, and OpenSParameter
// turns a column back into the same p. A one-port table uses only the first entry, so S11 must
// stay first.
constexpr std::array<TSAccess, 4> kS = {{{"S11", &TCalStd::GetS11, &TCalStd::SetS11},
                                         {"S21", &TCalStd::GetS21, &TCalStd::SetS21},
                                         {"S12", &TCalStd::GetS12, &TCalStd::SetS12},
                                         {"S22", &TCalStd::GetS22, &TCalStd::SetS22}}};

// The blank goes in front only when there is a unit, so a plain real or imaginary part ends with
// its last digit.
std::string UnitText(int kind) {
  const std::string u = UnitSymbol(kind);
  return u.empty() ? u : ' ' + u;
}

// The S22 data alone decide between four and ten columns.
bool TwoPort(const TCalStd& s) { return !s.DataS22.empty(); }

}  // namespace
}  // namespace std_data_edit

using namespace std_data_edit;

TStdDataEdit::TStdDataEdit() {
  TEmiStringGrid& g = Grid();
  g.SetColCount(kTwoPortColumns);
  g.SetRowCount(2);
  g.SetFixedRows(1);
  g.SetFixedCols(1);
  g.SetDefaultColWidth(30);
  g.SetDefaultRowHeight(15);
  g.SetDefaultCellsAlignment(TCellAlignment::caTopCenter);
  g.SetColTitles({"", "Frequency", "Real(S11)", "Imag(S11)", "Real(S21)", "Imag(S21)", "Real(S12)", "Imag(S12)",
                  "Real(S22)", "Imag(S22)"});
  SetLastClick(1, 1);  // row 0, first column
}

void TStdDataEdit::Fill(const TCalStd* standard) {
  if (!standard) return;
  standard_.Set(standard);
  const TCalStd& s = *standard;
  TEmiStringGrid& g = Grid();
  const int n = s.RowCount();
  const int cols = TwoPort(s) ? kTwoPortColumns : kOnePortColumns;
  // The row number and the frequency take two columns and each parameter two more: (10 - 2) / 2 =
  // 4 parameters, or (4 - 2) / 2 = 1.
  const int parameters = (cols - 2) / 2;
  // Short first, so the new column count never meets the cell bound; two rows keep the fixed one.
  g.SetRowCount(2);
  g.SetColCount(cols);
  // One header row, n data rows and the empty row that appends: 3 points ask for 5 rows.
  // RowsThatFit has the last word on the count.
  g.SetRowCount(RowsThatFit(n + 2));
  // Applies the focus look to the new column count, at the scale last given.
  Enter(fontScale_);

  const TFormNames names = FormNames(s.ViewFormat);
  g.SetCell(1, 0, TranslateText("Frequency"));
  for (int p = 0; p < parameters; ++p) {
    const std::string suffix = std::string("(") + kS[static_cast<std::size_t>(p)].name + ")";
    g.SetCell(2 + 2 * p, 0, TranslateText(names.first) + suffix);
    g.SetCell(3 + 2 * p, 0, TranslateText(names.second) + suffix);
  }
  // The rows of data are all written below; only the rows after them are cleared.
  const int filled = std::min(n, g.RowCount() - 1);
  for (int r = filled + 1; r < g.RowCount(); ++r)
    for (int c = 0; c < cols; ++c) g.SetCell(c, r, "");

  const std::string hz = UnitSymbol(ukHz);
  const std::string firstUnit = UnitText(names.firstUnit), secondUnit = UnitText(names.secondUnit);
  std::string text;
  for (int i = 0; i < filled; ++i) {
    const int r = i + 1;
    g.SetCell(0, r, std::to_string(r));
    text = Str_Mult(s.GetFrequency(i));
    text += hz;
    g.SetCell(1, r, text);
    for (int p = 0; p < parameters; ++p) {
      const auto [first, second] = ComplexToDisplay(s.ViewFormat, (s.*kS[static_cast<std::size_t>(p)].get)(i));
      // AppendGeneral adds to what the string holds, and the one buffer serves all cells, so it is
      // emptied before each value.
      text.clear();
      AppendGeneral(text, first, 9);
      text += firstUnit;
      g.SetCell(2 + 2 * p, r, text);
      text.clear();
      AppendGeneral(text, second, 9);
      text += secondUnit;
      g.SetCell(3 + 2 * p, r, text);
    }
  }
}

void TStdDataEdit::DblClick() {
  TCalStd* s = standard_.Get();
  if (!s) return;
  const int row = GetCurrentRow();
  // Any row past the data counts as the appending row.
  if (row >= s->RowCount()) {
    // On an empty table this asks whether the standard is one- or two-port.
    s->InsertPoint(s->RowCount() - 1);
    // The answer may have run the loop, and remote commands with it.
    s = standard_.Get();
    if (!s) return;
    Fill(s);
    // If the table did not grow as far as the clicked row, there is no value to edit.
    if (row >= s->RowCount()) return;
  }
  const int col = Grid().Col();
  if (col == 1) {
    // The callbacks keep their own copy of the target. When the standard or the row is gone by the
    // time they run, reading gives 0 and writing does nothing.
    const TStdTarget target = standard_;
    TNumericBinding b;
    b.UseSuffixes = true;
    b.DelayedIncrement = false;
    b.BigValue = true;
    b.OnGetValue = [target, row] {
      const TCalStd* d = target.Get();
      return d && row < d->RowCount() ? d->GetFrequency(row) : 0.0;
    };
    b.OnSetValue = [target, row](double v) {
      if (TCalStd* d = target.Get(); d && row < d->RowCount()) d->SetFrequency(row, v);
    };
    b.OnIncrement = [](double& v, int n) { StepValueNice(v, n, 0, false); };
    OpenNumeric(std::move(b));
  } else if (col >= 2 && col < Grid().ColCount()) {
    OpenSParameter(col, row);
  }
}

void TStdDataEdit::OpenSParameter(int col, int row) {
  const TStdTarget target = standard_;
  // Columns 2 and 3 give entry 0, S11; columns 6 and 7 give entry 2, S12. The caller has already
  // checked that col is at least 2 and inside the grid.
  const TSAccess access = kS[static_cast<std::size_t>((col - 2) / 2)];
  // Even columns hold the real part or magnitude, odd ones the imaginary part or argument.
  const bool firstPart = col % 2 == 0;
  // Data row 0 lies below the header, in grid row 1.
  const int gridRow = row + 1;
  TNumericBinding b;
  b.UseSuffixes = false;
  b.DelayedIncrement = false;
  b.BigValue = false;
  // The value is converted afresh from the standard at each call, in the form the standard has at
  // that moment.
  b.OnGetValue = [target, access, row, firstPart] {
    const TCalStd* d = target.Get();
    if (!d || row >= d->RowCount()) return 0.0;
    const auto shown = ComplexToDisplay(d->ViewFormat, (d->*access.get)(row));
    return firstPart ? shown.first : shown.second;
  };
  // The other part is taken as the grid shows it, beside the edited cell.
  b.OnSetValue = [this, target, access, row, gridRow, col, firstPart](double v) {
    TCalStd* d = target.Get();
    if (!d || row >= d->RowCount()) return;
    // Both display parts are needed to build the complex value: an edit in column 5 takes its
    // first part from column 4, and an edit in column 4 takes its second from column 5.
    const double other = StrToFloatTolerant(Grid().Cell(firstPart ? col + 1 : col - 1, gridRow), 0);
    (d->*access.set)(row, firstPart ? DisplayToComplex(d->ViewFormat, v, other)
                                    : DisplayToComplex(d->ViewFormat, other, v));
  };
  OpenNumeric(std::move(b));
}

void TStdDataEdit::Click() {
  const TClickedCell clicked = NoteClick();
  // A repeated click on a cell opens its editor and returns, so OnSelect does not fire for it.
  if (clicked.sameCell) return DblClick();
  if (clicked.otherRow && OnSelect) OnSelect();
}

void TStdDataEdit::Enter(double fontScale) {
  fontScale_ = fontScale;
  ShowFocusLook(std_data_edit::kFocusWidths, fontScale, false, 4);
}

}  // namespace orbel
