/*
 * Holds the controls of a service dialog as plain state and moves values between them and the
 * model through the callbacks of the form table. ShowSettings fills the controls and remembers the
 * shown texts; ReadSettings stores back the edits that differ from them. Apply stores at once
 * unless the table makes it an OK; OK itself just marks the dialog closed, and Finish then stores
 * if the table asks for it. Live check boxes bypass this and write on the click.
 */
#include "sweep/synth/synth_dialog.h"

#include "foundation/numerics/numeric.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_format.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace orbel {

namespace {

constexpr double kEditMHz = 1e6;

bool IsTypedEdit(TSynthFieldKind kind) {
  return kind != TSynthFieldKind::Check && kind != TSynthFieldKind::Radio;
}

std::string FieldText(const TSynthField& field, double value) {
  switch (field.Kind) {
    case TSynthFieldKind::Integer: return std::to_string(TruncSaturated<std::int32_t>(value));
    case TSynthFieldKind::MHz: return FormatGeneral(value / kEditMHz, 15);
    default: return FormatGeneral(value, 15);
  }
}

// The lowest bit of the truncated number decides: "3" counts as 1, "2" and unreadable text as 0.
int GridBitOf(const std::string& text) { return TruncSaturated<std::int32_t>(StrToFloatTolerant(text, 0)) & 1; }

}  // namespace

// NaN marks unreadable text and survives the scaling, so one finite test covers it and overflow.
// The fallback is already in the stored unit and is not scaled: "2.5" with scale 1e6 gives
// 2500000, bad text gives the fallback as it is.
double ReadSynthEdit(const std::string& text, double fallback, double scale) {
  const double typed = StrToFloatTolerant(text, std::numeric_limits<double>::quiet_NaN());
  const double value = typed * scale;
  return std::isfinite(value) ? value : fallback;
}

// The fallback is truncated and clamped like typed text. With limits 0 to 5, "7.9" becomes 7 and
// then 5. min must not exceed max.
std::int32_t ReadSynthIntegerEdit(const std::string& text, double fallback, std::int32_t min, std::int32_t max) {
  const double typed = StrToFloatTolerant(text, std::numeric_limits<double>::quiet_NaN());
  const double value = std::isfinite(typed) ? typed : fallback;
  return std::clamp(TruncSaturated<std::int32_t>(value), min, max);
}

TSynthDialog::TSynthDialog(TSynthFormTable table, std::function<bool()> alive)
    : table_(std::move(table)), alive_(std::move(alive)) {
  // These vectors run parallel to the table's rows and pages and keep their size, so one index
  // serves both. The sizes come from table_, as the parameter has been moved from.
  controls_.resize(table_.Fields.size());
  shown_.resize(table_.Fields.size());
  grids_.resize(table_.Registers.size());
}

// The first row wins if a name occurs twice; an unknown name throws.
std::size_t TSynthDialog::IndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < table_.Fields.size(); ++i)
    if (table_.Fields[i].Name == name) return i;
  throw std::out_of_range("no control " + name + " on " + table_.Caption);
}

const std::string& TSynthDialog::Text(const std::string& name) const { return controls_[IndexOf(name)].Text; }
void TSynthDialog::SetText(const std::string& name, std::string text) { controls_[IndexOf(name)].Text = std::move(text); }
bool TSynthDialog::Checked(const std::string& name) const { return controls_[IndexOf(name)].Checked; }
int TSynthDialog::ItemIndex(const std::string& name) const { return controls_[IndexOf(name)].Index; }
bool TSynthDialog::Enabled(const std::string& name) const { return controls_[IndexOf(name)].Enabled; }

void TSynthDialog::SetItemIndex(const std::string& name, int index) {
  const std::size_t i = IndexOf(name);
  const int last = static_cast<int>(table_.Fields[i].Items.size()) - 1;
  // A row without items has last = -1; raising it to 0 keeps the clamp limits in order and gives
  // index 0.
  controls_[i].Index = std::clamp(index, 0, std::max(last, 0));
}

bool TSynthDialog::Guard() {
  if (ModelAlive()) return true;
  closed_ = true;
  result_ = ModalResult::Cancel;
  return false;
}

void TSynthDialog::Click(const std::string& name) {
  const std::size_t i = IndexOf(name);
  if (!Guard()) return;
  TControl& c = controls_[i];
  c.Checked = !c.Checked;
  const TSynthField& f = table_.Fields[i];
  if (f.Live && f.Set) {
    f.Set(c.Checked ? 1 : 0);
    // The flag tells the dialog's owner that a rebuild is still due; rows that rebuild by
    // themselves do not raise it.
    if (!f.RebuildsItself) liveChanged_ = true;
  }
  if (std::find(table_.EnableOn.begin(), table_.EnableOn.end(), name) != table_.EnableOn.end()) RunEnabling();
}

void TSynthDialog::ButtonEnterClick() {
  if (!table_.EnterMovesFocus) {
    OkClick();
    return;
  }
  const std::size_t n = table_.Fields.size();
  if (n == 0) return;
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (table_.Fields[i].Name == focus_) start = i + 1;
  // Goes once round the rows and ends at the focused one: with four rows and focus on row 2 the
  // order is 3, 0, 1, 2. An unknown focus starts at row 0.
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = (start + k) % n;
    if (controls_[i].Enabled) {
      focus_ = table_.Fields[i].Name;
      return;
    }
  }
}

void TSynthDialog::ShowSettings() {
  for (std::size_t i = 0; i < table_.Fields.size(); ++i) {
    const TSynthField& f = table_.Fields[i];
    TControl& c = controls_[i];
    // A check box or radio row without a getter keeps its present state.
    const double v = f.Get ? f.Get() : (f.Kind == TSynthFieldKind::Check ? double(c.Checked) : c.Index);
    if (IsTypedEdit(f.Kind)) {
      // The text can hold less than the value: 0.1 + 0.2 shows as 0.3 with 15 digits. The copy in
      // shown_ lets ReadSettings recognise an untouched edit and leave the setting alone.
      c.Text = shown_[i] = FieldText(f, v);
    } else if (f.Kind == TSynthFieldKind::Check) {
      c.Checked = v != 0;
    } else {
      c.Index = TruncSaturated<int>(v);
    }
  }
  for (std::size_t p = 0; p < table_.Registers.size(); ++p) {
    const std::uint32_t word = table_.Registers[p].Word();
    // Row b shows bit b, so a word of 5 gives "1" in rows 0 and 2.
    for (int b = 0; b < 32; ++b) grids_[p][b] = (word >> b & 1u) ? "1" : "0";
  }
  // Has to come last, because the enabling rule reads the boxes filled above.
  RunEnabling();
}

double TSynthDialog::ReadField(const TSynthField& f, const TControl& c) const {
  // Unreadable text takes the row's own fallback, else the present setting, else 0.
  const double fallback = f.Fallback ? f.Fallback() : (f.Get ? f.Get() : 0);
  switch (f.Kind) {
    case TSynthFieldKind::Integer: return ReadSynthIntegerEdit(c.Text, fallback, f.Min, f.Max);
    case TSynthFieldKind::MHz: return ReadSynthEdit(c.Text, fallback, kEditMHz);
    case TSynthFieldKind::Check: return c.Checked ? 1 : 0;
    case TSynthFieldKind::Radio: return c.Index;
    default: return ReadSynthEdit(c.Text, fallback);
  }
}

void TSynthDialog::ReadSettings() {
  // Every fallback is taken before the first value is stored: a row's fallback may be the
  // present value of its own or another setting.
  std::vector<double> values(table_.Fields.size());
  std::vector<bool> take(table_.Fields.size(), false);
  for (std::size_t i = 0; i < table_.Fields.size(); ++i) {
    const TSynthField& f = table_.Fields[i];
    // Live rows were already written by Click.
    if (!f.Set || f.Live) continue;
    // An edit left as it was shown keeps its value exactly.
    if (IsTypedEdit(f.Kind) && controls_[i].Text == shown_[i]) continue;
    values[i] = ReadField(f, controls_[i]);
    take[i] = true;
  }
  for (std::size_t i = 0; i < table_.Fields.size(); ++i)
    if (take[i]) table_.Fields[i].Set(values[i]);
  if (table_.Clamp) table_.Clamp();
}

void TSynthDialog::ReadRegisters() {
  for (std::size_t p = 0; p < table_.Registers.size(); ++p) {
    std::array<int, 32> bits{};
    for (int b = 0; b < 32; ++b) bits[b] = GridBitOf(grids_[p][b]);
    table_.Registers[p].SetBits(bits);
  }
}

void TSynthDialog::RunEnabling() {
  if (!table_.Enable) return;
  table_.Enable([this](const std::string& name) { return Checked(name); },
                [this](const std::string& name, bool on) { controls_[IndexOf(name)].Enabled = on; });
}

void TSynthDialog::FireChanged() {
  // Without a Changed callback the flag stays set, so LiveChanged still reports the pending
  // rebuild.
  if (!table_.Changed) return;
  liveChanged_ = false;  // the rebuild takes the boxes as they are
  table_.Changed();
}

void TSynthDialog::FormShow() {
  if (!Guard()) return;
  closed_ = false;
  result_ = ModalResult::Cancel;
  ShowSettings();
  focus_ = table_.FirstFocus;
  // Runs after ShowSettings, which settles what is enabled, and stops at the first enabled row.
  for (std::size_t i = 0; focus_.empty() && i < table_.Fields.size(); ++i)
    if (controls_[i].Enabled) focus_ = table_.Fields[i].Name;
}

void TSynthDialog::ApplyClick() {
  if (!Guard()) return;
  if (table_.Apply == TSynthApply::CloseOk) {
    OkClick();
    return;
  }
  ReadSettings();
  // Shows what was really stored after fallbacks and clamping, and renews shown_ for the next
  // comparison.
  ShowSettings();
  FireChanged();
}

void TSynthDialog::DefaultsClick() {
  if (!Guard()) return;
  if (table_.SetDefaults) table_.SetDefaults();
  ShowSettings();
  FireChanged();
}

void TSynthDialog::CancelClick() {
  closed_ = true;
  result_ = ModalResult::Cancel;
}

void TSynthDialog::OkClick() {
  if (!Guard()) return;
  closed_ = true;
  result_ = ModalResult::Ok;
}

void TSynthDialog::SetRegisterValue(std::size_t page, int bit, std::string text) {
  grids_.at(page).at(bit) = std::move(text);
}

std::string TSynthDialog::RegisterRowKey(const TSynthRegisterPage& page, int bit) {
  std::string key = bit < 10 ? "0" + std::to_string(bit) : std::to_string(bit);
  return key + "  " + page.BitNames.at(bit);
}

void TSynthDialog::RegisterDoubleClick(std::size_t page, int bit) {
  std::string& v = grids_.at(page).at(bit);
  // Any text is normalised on the way: "3" counts as set and becomes "0".
  v = GridBitOf(v) ? "0" : "1";
}

void TSynthDialog::SendClick(std::size_t page) {
  if (!Guard()) return;
  // The checked access also covers grids_[page] below, which has the same number of pages.
  const TSynthRegisterPage& r = table_.Registers.at(page);
  std::array<int, 32> bits{};
  for (int b = 0; b < 32; ++b) bits[b] = GridBitOf(grids_[page][b]);
  r.SetBits(bits);
  // Refreshes the whole form, not just this page, so unsaved edits in rows with a getter and on
  // other register pages are replaced by the model's values.
  ShowSettings();
  r.Send();
}

void TSynthDialog::RegisterDefaultsClick(std::size_t page) {
  if (!Guard()) return;
  table_.Registers.at(page).SetDefault();
  ShowSettings();
}

void TSynthDialog::RelaxModeClick() {
  if (!Guard() || !table_.RelaxMode) return;
  table_.RelaxMode();
  ShowSettings();
}

void TSynthDialog::LoadClick(std::size_t loader) {
  if (!Guard()) return;
  table_.Loaders.at(loader).Load(writeToEeprom_);
  FireChanged();
}

ModalResult TSynthDialog::Finish(ModalResult result) {
  closed_ = true;
  if (!ModelAlive()) return result_ = ModalResult::Cancel;
  result_ = result;
  // Registers go first, so where a register and a field reach the same setting, the field has the
  // last word. Changed is not called here.
  if (result == ModalResult::Ok && table_.ReadAtOk) {
    ReadRegisters();
    ReadSettings();
  }
  return result_;
}

}  // namespace orbel
