#pragma once
// The service form of a synthesizer model as one table: every control with its name, caption,
// group box (or page), kind, the setting it shows and the fallback of unreadable text, and the
// buttons' behaviour. The table drives the dialog's show and read and the Qt layout; it is the
// only list of a form's fields. The rows are bound to one model object, which must outlive them.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace orbel {

class TSynthModel;

enum class TSynthFieldKind {
  Delay,    // milliseconds, plain real text
  Number,   // a real number in its own unit
  MHz,      // stored in Hz, shown and typed in MHz
  Integer,  // truncated into 32 bits and held to [Min, Max] before it is stored
  Check,    // a check box
  Radio,    // a radio group: the setting is the item index
};

struct TSynthField {
  std::string Name;     // the control: edDelay1, cbRefAuto, rgDither ...
  std::string Caption;  // its label (the box's or group's own caption for check boxes and radio groups)
  std::string Group;    // its group box or page; empty: directly on the form
  TSynthFieldKind Kind = TSynthFieldKind::Delay;
  std::vector<std::string> Items;  // radio groups
  std::int32_t Min = std::numeric_limits<std::int32_t>::min();
  std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  // A live box is the setting itself: a click writes it at once and nothing reads it later.
  bool Live = false;
  // A live box whose setter already starts the rebuild.
  bool RebuildsItself = false;
  // Shown, but its choice reaches no setting (it has no Set).
  std::function<double()> Get;
  std::function<void(double)> Set;
  // The value that unreadable text takes, in the stored unit.
  std::function<double()> Fallback;
};

// What "Apply" does: close with OK (the values are read as the dialog ends), or read them,
// show them again and fire the change without closing.
enum class TSynthApply { CloseOk, ReadStayOpen };

// A register page: the word's 32 bits by name, bit 0 first.
struct TSynthRegisterPage {
  std::string Page;     // the tab's caption
  std::string Suffix;   // R1, R2 ... of the page's handlers (btSendR1, btDefaultR1)
  std::array<std::string, 32> BitNames;
  std::function<std::uint32_t()> Word;
  std::function<void(const std::array<int, 32>&)> SetBits;
  std::function<void()> SetDefault;
  std::function<void()> Send;
};

// A "Load from File" button: reads its file into its table (and hands it to the EEPROM write
// while writeToEeprom), then fires the change.
struct TSynthLoader {
  std::string Name;     // btRfLmxPowerLoad ...
  std::string Caption;  // "RF Lmx Power" ...
  std::function<void(bool writeToEeprom)> Load;
};

struct TSynthFormTable {
  const TSynthModel* Model = nullptr;  // the object the rows are bound to
  std::string Caption;
  std::string ApplyName = "btApply";
  TSynthApply Apply = TSynthApply::CloseOk;
  // The values are read when the dialog ends with OK (forms whose "Apply" reads them say no).
  bool ReadAtOk = true;
  std::string GeneralPage;  // the page of the fields when the form has register pages
  std::vector<TSynthField> Fields;
  std::function<void()> SetDefaults;  // the model's defaults (no event)
  std::function<void()> Clamp;        // the model's ClampSettings after a read
  std::function<void()> Changed;      // OnChange of "Apply" and "Defaults"; empty where they fire none
  // Which controls are enabled, by the present box states; run at show and at the clicks of
  // the controls named in EnableOn.
  std::function<void(const std::function<bool(const std::string&)>& checked,
                      const std::function<void(const std::string&, bool)>& enable)>
      Enable;
  std::vector<std::string> EnableOn;
  std::string FirstFocus;  // the control focused at show; empty: the first
  bool EnterMovesFocus = false;
  // Model-specific parts.
  std::vector<TSynthRegisterPage> Registers;
  std::function<void()> RelaxMode;  // "Relax mode (FOM)"
  std::vector<TSynthLoader> Loaders;
};

// The engine's parts that the forms reach: the family 23 EEPROM writes (file name in the data
// root; kind 4, 3 or 1 for the power tables) and the register sender.
struct TSynthFormServices {
  std::function<bool(const std::string& file, int kind)> WritePowerTable;
  std::function<bool(const std::string& file)> WriteRfAlc;
};

// The form of the model object (whichever class serves the analyzer).
TSynthFormTable SynthFormOf(TSynthModel& model, const TSynthFormServices& services = {});

}  // namespace orbel
