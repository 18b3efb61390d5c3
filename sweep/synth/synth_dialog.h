#pragma once
// The state of a synthesizer model's service dialog over its form table: the edit texts, the
// box states and radio choices, enabled flags, focus and the modal result, with the form's
// handlers. Values are written in the settings files' general form and read tolerantly ("."
// or ","); text that cannot be read takes the row's fallback. Every handler first checks that
// the model is still the one the dialog was opened for, and ends the dialog as Cancel,
// touching nothing, when it is not.
#include "foundation/alerts/modal_result.h"
#include "sweep/synth/synth_form_table.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace orbel {

class TSynthDialog {
public:
  // alive: whether the bound model still exists (the engine may replace it while the dialog
  // waits); empty: always.
  explicit TSynthDialog(TSynthFormTable table, std::function<bool()> alive = {});

  const TSynthFormTable& Table() const { return table_; }
  const std::string& Caption() const { return table_.Caption; }

  // The controls, by the table's names.
  const std::string& Text(const std::string& name) const;
  void SetText(const std::string& name, std::string text);  // what the user typed
  bool Checked(const std::string& name) const;
  // A click on a check box: toggles it; a live box writes its setting at once.
  void Click(const std::string& name);
  int ItemIndex(const std::string& name) const;
  void SetItemIndex(const std::string& name, int index);
  bool Enabled(const std::string& name) const;
  const std::string& Focused() const { return focus_; }
  void SetFocus(const std::string& name) { focus_ = name; }
  // Enter: the next enabled control on forms where Enter steps through the edits, else it
  // closes with OK.
  void ButtonEnterClick();

  // FormShow: shows the settings (ShowSettings / LoadForm), the enabling and the first focus.
  void FormShow();
  // "Apply" (btApplyClick, Button2Click ...) as the table says.
  void ApplyClick();
  // "Defaults" (SetDefaults1_ButtonClick, btSetDefaultsGenClick).
  void DefaultsClick();
  void CancelClick();
  // Closing with OK by other means (Enter).
  void OkClick();

  // The register pages: "NN  NAME" keys, "0"/"1" values, edited as text.
  std::size_t RegisterPageCount() const { return table_.Registers.size(); }
  static std::string RegisterRowKey(const TSynthRegisterPage& page, int bit);
  const std::string& RegisterValue(std::size_t page, int bit) const { return grids_.at(page).at(bit); }
  void SetRegisterValue(std::size_t page, int bit, std::string text);
  void RegisterDoubleClick(std::size_t page, int bit);  // veRegister1DblClick
  void SendClick(std::size_t page);                      // btSendR1Click ...
  void RegisterDefaultsClick(std::size_t page);          // btDefaultR1Click ...
  void RelaxModeClick();                                 // btRelaxModeClick

  // "Load from File".
  bool WriteToEeprom() const { return writeToEeprom_; }
  void SetWriteToEeprom(bool on) { writeToEeprom_ = on; }
  void LoadClick(std::size_t loader);

  // The dialog closed through one of its buttons, and how.
  bool Closed() const { return closed_; }
  ModalResult Result() const { return result_; }
  // FormHide: the end of the modal wait with its answer. Takes the values on OK where the
  // form reads them then; gives Cancel, touching nothing, when the model went meanwhile.
  ModalResult Finish(ModalResult result);
  // A live box changed since the last rebuild that the dialog started.
  bool LiveChanged() const { return liveChanged_; }
  bool ModelAlive() const { return !alive_ || alive_(); }

private:
  struct TControl {
    std::string Text;
    bool Checked = false;
    int Index = 0;
    bool Enabled = true;
  };
  std::size_t IndexOf(const std::string& name) const;
  // Ends the dialog as Cancel when the model went; false then.
  bool Guard();
  void ShowSettings();
  void ReadSettings();
  void ReadRegisters();
  void RunEnabling();
  void FireChanged();
  double ReadField(const TSynthField& field, const TControl& control) const;

  TSynthFormTable table_;
  std::function<bool()> alive_;
  std::vector<TControl> controls_;
  std::vector<std::string> shown_;  // the texts as last shown, kept exactly when unedited
  std::vector<std::array<std::string, 32>> grids_;
  std::string focus_;
  bool writeToEeprom_ = false;
  bool closed_ = false;
  bool liveChanged_ = false;
  ModalResult result_ = ModalResult::Cancel;
};

// Reads an edit: the text as a number ("." or ","), the fallback for text that is not one;
// scale converts the typed unit into the stored one, and a result that is not finite after
// scaling takes the fallback too.
double ReadSynthEdit(const std::string& text, double fallback, double scale = 1);
// An integer edit: truncated into 32 bits, then held to [min, max] before it is stored.
std::int32_t ReadSynthIntegerEdit(const std::string& text, double fallback, std::int32_t min, std::int32_t max);

}  // namespace orbel
