// The keys of the kit list, standard data and class editors, the subclass information, the ADC
// page, the calibration module (VoviZor) pages and the error-term, variable-gain and raw-data
// service pages. Each handler converts the key's input and calls one operation of the kit
// library, the module front end, the service object or the sweep engine; the refresh shows the
// new state.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/editors/main_window_editors.h"
#include "app/keys/detached_page_events.h"
#include "app/keys/key_actions.h"
#include "app/keys/page_navigation.h"
#include "app/keys/soft_key_pages.h"
#include "app/keys/value_conversion.h"
#include "app/main_window.h"
#include "calkit/ecal_front_end.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/kits/cal_std.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/files/folder_history.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/numerics/numeric.h"
#include "foundation/instance/on_screen_keyboard.h"
#include "foundation/waits/waits.h"
#include "instrument/service_access.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"

namespace orbel {
namespace kit_keys {
namespace {

using A = KeyAction;

constexpr const char* kKitFilter = "Cal Kit File (*.ckd)|*.ckd|All files (*.*)|*.*";
// This list and the next hold the same two entries in opposite order; btStdDataImportClick picks
// the one whose first entry fits the standard.
constexpr const char* kTwoPortFirst = "2-Port Touchstone (*.s2p)|*.s2p|1-Port Touchstone (*.s1p)|*.s1p";
constexpr const char* kOnePortFirst = "1-Port Touchstone (*.s1p)|*.s1p|2-Port Touchstone (*.s2p)|*.s2p";
constexpr const char* kRawFilter = "Receiver raw data files (*.raw)|*.raw|All files (*.*)|*.*";
// The pause between the recalibration and the characterization it prepares.
constexpr int kRecalibrateSettleMs = 1000;

// The objects a key needs; a window built without them (or a row naming none) ignores the key.
TCalKitsDM& Kits(const KeyContext& ctx) {
  // The modules of the window are read here, not the session's kits that KeyContext::Kits answers.
  // The abort on null lets callers use the reference without a test.
  if (TCalKitsDM* kits = ctx.Main().Modules().calKits) return *kits;
  throw SilentAbort();
}
TCalKit& EditedKit(const KeyContext& ctx) {
  // The selection is asked for at each call, so a handler works on the kit selected at the moment
  // of the click.
  if (TCalKit* kit = ctx.Main().Controllers().Calibration().SelectedKit()) return *kit;
  throw SilentAbort();
}
TCalStd& EditedStd(const KeyContext& ctx) {
  if (TCalStd* s = ctx.Main().Controllers().Calibration().SelectedStandard()) return *s;
  throw SilentAbort();
}
// The row the kit editor stands on, which need not be the selected kit: btCalKitSelectClick is
// what turns this row into the selection that EditedKit answers.
int KitRow(const KeyContext& ctx) { return ctx.Main().Controllers().Cellar().Editors().CalKitsEdit1.GetCurrentKit(); }
TKivButtonBar& Page(const KeyContext& ctx, PageId id) { return ctx.Main().Controllers().SoftKeys().Pages().Page(id); }
void OpenPage(const KeyContext& ctx, PageId id) { Page(ctx, id).SetTopmost(true); }
// Compares addresses, not names: a handler shared by several keys tells them apart by asking
// whether its key is the very object the pages hold under that id.
bool Is(const KeyContext& ctx, const TKivSpeedButton& key, KeyId id) { return &key == &ctx.Main().Controllers().SoftKeys().Pages().Key(id); }

// The kit, file and engine operations raise their failures as aborts carrying the error's text,
// which their keys show in the standard error box; an abort without a text (a key without its
// object) stays silent.
template <KeyClickHandler H>
void Boxed(const KeyContext& ctx, TKivSpeedButton& key) {
  // H is a template argument, so each Boxed<...> is a plain function whose address fits
  // KeyClickHandler; a lambda that captured the handler would not convert to it.
  try {
    H(ctx, key);
  } catch (const EAbort& e) {
    if (*e.what() != '\0') ShowErrorBox(e.what());
    // Ends as a silent abort in both cases, so DispatchKeyAction shows no second box and answers
    // false, which keeps the key's link closed. Exceptions other than EAbort are not caught here
    // and get their box from DispatchKeyAction.
    throw SilentAbort();
  }
}

// A module procedure that failed has reported its failure itself (the least form: in the log);
// the key ends there.
void Check(TECal& ecal, bool ok) {
  // The operation has already run when this is entered, since its result is the argument; what
  // follows a failed Check in a handler is not reached.
  if (!ok) RaiseECalError(ecal);
}

// ---- the editor pages in the bottom panel

void FocusEditor(const KeyContext& ctx, CellarEditor editor, TEmiStringGrid& grid) {
  // The enter event only moves the focus and does not bring the editor up: while the panel shows
  // something else, the focus stays where it is.
  if (ctx.Main().Controllers().Cellar().Panel().Shown(editor)) grid.SetFocus();
}
void ShowEditor(const KeyContext& ctx, CellarEditor editor, TEmiStringGrid& grid) {
  // The editor is shown before its grid takes the focus; FocusEditor keeps the same rule by
  // testing Shown first.
  ctx.Main().Controllers().Cellar().Show(editor, true);
  grid.SetFocus();
}

TEmiStringGrid& KitGrid(const KeyContext& ctx) { return ctx.Main().Controllers().Cellar().Editors().CalKitsEdit1.Grid(); }
TEmiStringGrid& StdDataGrid(const KeyContext& ctx) { return ctx.Main().Controllers().Cellar().Editors().StdDataEdit1.Grid(); }
TEmiStringGrid& ClassGrid(const KeyContext& ctx) { return ctx.Main().Controllers().Cellar().Editors().StdClassEdit1.Grid(); }

void bbCalKitsEditShow(const KeyContext& ctx, TKivButtonBar&) {
  TEmiStringGrid& grid = KitGrid(ctx);
  ShowEditor(ctx, CellarEditor::CalKitsEdit, grid);
  // The selected kit's row in view.
  const int row = grid.Row(), top = grid.TopRow(), visible = grid.VisibleRowCount(), fixed = grid.FixedRows();
  // Scrolls only when the row lies outside the view, and then puts it at the bottom. With 1 fixed
  // row, 10 visible and top row 1, row 11 is past 1 + 10 - 1 = 10, so the top row becomes 11 + 1 -
  // 10 = 2. For a row near the start the result would fall below the fixed rows, as 5 + 1 - 10 =
  // -4 does, and max holds it at 1.
  if (row < top || row > top + visible - fixed) grid.SetTopRow(std::max(fixed, row + fixed - visible));
}
void bbCalKitsEditHide(const KeyContext& ctx, TKivButtonBar&) {
  ctx.Main().Controllers().Cellar().Show(CellarEditor::CalKitsEdit, false);
  // The keyboard key of this page may have left the on-screen keyboard open, so it goes together
  // with the editor.
  CloseOnScreenKeyboard();
}
void bbCalKitsEditEnter(const KeyContext& ctx, TKivButtonBar&) { FocusEditor(ctx, CellarEditor::CalKitsEdit, KitGrid(ctx)); }

void bbStdDataEditShow(const KeyContext& ctx, TKivButtonBar&) { ShowEditor(ctx, CellarEditor::StdDataEdit, StdDataGrid(ctx)); }
void bbStdDataEditHide(const KeyContext& ctx, TKivButtonBar&) { ctx.Main().Controllers().Cellar().Show(CellarEditor::StdDataEdit, false); }
void bbStdDataEditEnter(const KeyContext& ctx, TKivButtonBar&) {
  FocusEditor(ctx, CellarEditor::StdDataEdit, StdDataGrid(ctx));
}

void bbSpecifyCLSsShow(const KeyContext& ctx, TKivButtonBar&) { ShowEditor(ctx, CellarEditor::StdClassEdit, ClassGrid(ctx)); }
void bbSpecifyCLSsHide(const KeyContext& ctx, TKivButtonBar&) { ctx.Main().Controllers().Cellar().Show(CellarEditor::StdClassEdit, false); }
void bbSpecifyCLSsEnter(const KeyContext& ctx, TKivButtonBar&) { FocusEditor(ctx, CellarEditor::StdClassEdit, ClassGrid(ctx)); }

// ---- subclass and sliding-load information

bool InfoChecked(const KeyContext& ctx) { return ctx.Main().Controllers().SoftKeys().Pages().Key(KeyId::btCLSInfo).Checked(); }
// The "Info" key carries its own check: it is the information's switch, not a model's.
void btCLSInfoClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // The check is changed first and then read back, so the panel gets the new state. The page
  // events below read the same check through InfoChecked, which makes it the one place where the
  // switch is kept.
  key.SetChecked(!key.Checked());
  ctx.Main().Controllers().Cellar().ShowSubclassInfo(key.Checked());
}
void bbSubclassShow(const KeyContext& ctx, TKivButtonBar&) {
  // Hiding the page leaves the key's check as it was, so the information comes back here when the
  // page is shown again.
  if (InfoChecked(ctx)) ctx.Main().Controllers().Cellar().ShowSubclassInfo(true);
}
// Serves the hide events of both the subclass and the sliding-load page, whether or not the
// information was showing.
void HideSubclassInfo(const KeyContext& ctx, TKivButtonBar&) { ctx.Main().Controllers().Cellar().ShowSubclassInfo(false); }
// Only when the page was opened from the subclass page (its title key leads back there).
void bbSlidingLoadShow(const KeyContext& ctx, TKivButtonBar& page) {
  // The title key's link is compared by address with the subclass page; with any other link the
  // page opens without the information even while the check is set.
  if (InfoChecked(ctx) && page.TopButton().Link() == &Page(ctx, PageId::bbSubclass)) ctx.Main().Controllers().Cellar().ShowSubclassInfo(true);
}

// ---- standard data

void btStdDataRIClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // The key's ordinal is used directly as the view format, so the order numbers of these keys and
  // the numbering of the formats must agree.
  EditedStd(ctx).SetViewFormat(key.Ordinal());
  OpenPage(ctx, PageId::bbStdDataEdit);
}
void btStdDataClearOkClick(const KeyContext& ctx, TKivSpeedButton&) {
  // Without a selected standard EditedStd aborts here, so the page change below does not happen
  // and the confirmation page stays open.
  EditedStd(ctx).ClearDataNotify();
  OpenPage(ctx, PageId::bbStdDataEdit);
}
void btStdDataClearCancelClick(const KeyContext& ctx, TKivSpeedButton&) { OpenPage(ctx, PageId::bbStdDataEdit); }
// Insert and delete both work at the data editor's current row, which is read at the click and not
// kept in the standard.
int DataRow(const KeyContext& ctx) { return ctx.Main().Controllers().Cellar().Editors().StdDataEdit1.GetCurrentRow(); }
void btStdDataAddLineClick(const KeyContext& ctx, TKivSpeedButton&) { EditedStd(ctx).InsertPoint(DataRow(ctx)); }
void btStdDataDelLineClick(const KeyContext& ctx, TKivSpeedButton&) { EditedStd(ctx).DeletePoint(DataRow(ctx)); }
void btStdReversePortsClick(const KeyContext& ctx, TKivSpeedButton&) {
  TCalStd& s = EditedStd(ctx);
  // The new state is the inverse of the standard's own flag, not of the key's check.
  s.SetReversePorts(!s.ReversePorts);
}
void btStdDataImportClick(const KeyContext& ctx, TKivSpeedButton& key) {
  TCalStd& s = EditedStd(ctx);
  // The port count is asked only of a table that has rows. An empty table therefore counts as
  // one-port and the dialog leads with *.s1p; the other type can still be picked in the list.
  const bool twoPort = s.RowCount() > 0 && s.IsTwoPortTable();
  // The guard is a local object, so it covers the file dialog and the import as well and ends on
  // every way out, an exception included. The key must lie on a bar, as ParentBar is dereferenced.
  DetachedPageEvents detached(*key.ParentBar());
  const std::optional<std::string> path =
      ctx.Main().Files().Choose(false, DataFolder::StandardData, twoPort ? kTwoPortFirst : kOnePortFirst, nullptr);
  // A cancelled dialog is a normal end and not an abort: DispatchKeyAction still answers true.
  if (!path) return;
  s.ImportTouchstone(*path);
  // Reached only when the import has returned; one that throws leaves the remembered folder
  // unchanged.
  SaveHistoryFolder(DataFolder::StandardData, *path);
}

// ---- the kit list

void btCalKitSelectClick(const KeyContext& ctx, TKivSpeedButton&) { Kits(ctx).SetSelectedKit(KitRow(ctx)); }
// The slot's kit from the program's built-in kits.
void btRestoreKitClick(const KeyContext& ctx, TKivSpeedButton&) { Kits(ctx).LoadBuiltInKit(KitRow(ctx)); }
// The kit list lies in the bottom panel: the keyboard goes to the top of the screen.
void btCalKitEditOSKClick(const KeyContext&, TKivSpeedButton&) { ToggleOnScreenKeyboard(0); }
// One path for export and import: the flag chooses both the kind of dialog and the operation on
// the kit, so the two cannot drift apart.
void KitFileKey(const KeyContext& ctx, TKivSpeedButton& key, bool save) {
  // The kit is looked up before the dialog opens, so without a selected kit the user is not asked
  // for a file in vain.
  TCalKit& kit = EditedKit(ctx);
  DetachedPageEvents detached(*key.ParentBar());
  const std::optional<std::string> path = ctx.Main().Files().Choose(save, DataFolder::UserKit, kKitFilter, "ckd");
  if (!path) return;
  if (save)
    kit.SaveToFile(*path);
  else
    kit.LoadFromFile(*path);
  // Comes after the file operation on purpose: a failed save or load throws past it, and the
  // folder is not remembered.
  SaveHistoryFolder(DataFolder::UserKit, *path);
}
void btCalKitExportClick(const KeyContext& ctx, TKivSpeedButton& key) { KitFileKey(ctx, key, true); }
void btCalKitImportClick(const KeyContext& ctx, TKivSpeedButton& key) { KitFileKey(ctx, key, false); }

// ---- classes

void btStrictAssignClick(const KeyContext& ctx, TKivSpeedButton&) {
  TStdClassEdit& edit = ctx.Main().Controllers().Cellar().Editors().StdClassEdit1;
  // The flag lives in the class editor, so the key has to be brought in line by the call that
  // follows; in the opposite order it would be synchronized with the old state.
  edit.SetStrictAssign(!edit.StrictAssign());
  ctx.Main().Controllers().Calibration().SyncStrictAssignKey();
}
void btSetAllPortsClick(const KeyContext& ctx, TKivSpeedButton&) {
  TCalKit& kit = EditedKit(ctx);
  // Inverts the kit's own flag through its setter, so the key holds no state that could differ
  // from the kit.
  kit.SetSameStdsOnAllPorts(!kit.SameStdsOnAllPorts);
}
void btClearCLSsOkClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // Clearing comes before leaving the page: if no kit is selected or the clearing throws, the page
  // stays open.
  EditedKit(ctx).ClearClasses(true);
  ReturnToParentPage(key);
}
void btClearCLSsCancelClick(const KeyContext&, TKivSpeedButton& key) { ReturnToParentPage(key); }

// ---- ADC

void btADCZeroingClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.RequiredEngine().AdcZeroing(); }
// Measuring new linearity tables does not exist on this engine: it raises "Execution error".
void btADCLinearizationClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.RequiredEngine().StartAdcLinearization(); }
// Like the other ADC keys it tests nothing itself: RequiredEngine raises "Analyzer not ready" when
// no engine is made, and Boxed or DispatchKeyAction deals with the error.
void btLinearizationFrequencyStoreClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.RequiredEngine().StoreLinearityFrequencies(); }

// Receiver k's first (low) or second (high) linearization frequency; the setter clamps and
// keeps the pair in order.
template <int K, bool High>
struct LinearizationValue {
  static double Get(const KeyContext& ctx, TKivEditButton&) {
    const TAdcLinearity& lin = ctx.RequiredEngine().Receiver().Linearity();
    // K and High are template arguments, so each instance reads one fixed entry; no index is taken
    // from the key at run time.
    return High ? lin.LinHigh[K] : lin.LinLow[K];
  }
  static void Set(const KeyContext& ctx, TKivEditButton&, double value) {
    // A NaN changes nothing, and the return comes before the engine is asked for, so it raises no
    // error without an engine either.
    if (std::isnan(value)) return;
    TScanner& s = ctx.RequiredEngine();
    if (High)
      s.SetLinHigh(K, value);
    else
      s.SetLinLow(K, value);
  }
  // The three members are static so that their addresses fit the table's plain function pointers.
  // The increment is given here, so the stepping feature must not set one for these actions:
  // SetIncrement would throw.
  static void Register(KeyActionTable& t, KeyAction action) { t.SetValue(action, Get, Set, StepLinearization); }
  static void StepLinearization(const KeyContext&, TKivEditButton&, double& value, int rate) {
    // Steps the caller's value in place and does not touch the engine; only Set writes to it.
    StepValueNice(value, rate, 0, false);
  }
};

// ---- calibration module

void btECalPort1SelectClick(const KeyContext& ctx, TKivSpeedButton& key) {
  TECal& ecal = ctx.ECal();
  // The ordinal is the single entry of the port list. Ports count from 0 in these lists, as the
  // pair {0, 1} of the two-port run shows, so the first port's key must have ordinal 0.
  Check(ecal, ecal.RunVoviZor(1, {key.Ordinal()}, false));
}
// Shared by the two-port key and by the characterization keys that recalibrate first; each caller
// passes the result to Check.
bool RunTwoPortVoviZor(TECal& ecal) { return ecal.RunVoviZor(2, {0, 1}, false); }
void btECal2PortClick(const KeyContext& ctx, TKivSpeedButton&) {
  TECal& ecal = ctx.ECal();
  Check(ecal, RunTwoPortVoviZor(ecal));
}
// One path: the receiving port first, then the source port.
void btECal1Path1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  TECal& ecal = ctx.ECal();
  // For btECal1Path1 the list {1, 0} receives at port index 1 and has its source at index 0; any
  // other key with this action gets {0, 1}, the reverse direction.
  const std::vector<int> ports = Is(ctx, key, KeyId::btECal1Path1) ? std::vector<int>{1, 0} : std::vector<int>{0, 1};
  Check(ecal, ecal.RunVoviZor(2, ports, true));
}
void btECalFactoryClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // The ordinal is passed on as the number of the characterization, so the keys' order numbers
  // carry meaning. The page is left only after the choice was accepted without an exception.
  ctx.ECal().SetCharacterization(key.Ordinal());
  ReturnToParentPage(key);
}
void btECalAutoOrientatonClick(const KeyContext& ctx, TKivSpeedButton&) {
  TECal& ecal = ctx.ECal();
  // The module's own flag is inverted, not the key's check, so the key works properly even after
  // the flag was changed elsewhere.
  ecal.SetAutoOrientation(!ecal.AutoOrientation());
}
void btECALAutoOrientationTestClick(const KeyContext& ctx, TKivSpeedButton&) {
  TECal& ecal = ctx.ECal();
  Check(ecal, ecal.RunAutoOrientation());
}
void btECalPort1OrientClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // Only btECalPort2Orient means port index 1; every other key that shares this action counts as
  // index 0.
  ctx.ECal().CycleOrientation(Is(ctx, key, KeyId::btECalPort2Orient) ? 1 : 0);
}
void btECalUnknThruClick(const KeyContext& ctx, TKivSpeedButton&) {
  TECal& ecal = ctx.ECal();
  // The recalibrating characterization keys set this same flag to true and do not put it back, so
  // it may be found on without this key having been used.
  ecal.SetForceUnknThru(!ecal.ForceUnknThru());
}
void btECalTempCompClick(const KeyContext& ctx, TKivSpeedButton&) {
  TECal& ecal = ctx.ECal();
  ecal.SetThermoCompensation(!ecal.ThermoCompensation());
}
void btECalInfoClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ECal().ShowCharacterizationInfo(); }
void btCharacterizeECalClick(const KeyContext& ctx, TKivSpeedButton&) {
  TECal& ecal = ctx.ECal();
  Check(ecal, ecal.CharacterizeModule());
}
void btConfidenceCheckClick(const KeyContext& ctx, TKivSpeedButton&) {
  TECal& ecal = ctx.ECal();
  Check(ecal, ecal.RunConfidenceCheck());
}
void btECalEraseClick(const KeyContext& ctx, TKivSpeedButton&) {
  TECal& ecal = ctx.ECal();
  Check(ecal, ecal.EraseCharacterization());
}
void btEraseAllCharClick(const KeyContext& ctx, TKivSpeedButton&) {
  TECal& ecal = ctx.ECal();
  Check(ecal, ecal.EraseAllUserCharacterizations());
}
// The module list is scanned again first, so that a module plugged in meanwhile answers.
void btECalRefl1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  // The refresh stands before the front end is fetched and used. Without a module collection it is
  // skipped and the key goes on with what is already known.
  if (TECalCollection* modules = ctx.ECalModules()) modules->RefreshModules();
  TECal& ecal = ctx.ECal();
  // The key's tag is the switch state itself, so a new key for another state needs its tag and no
  // code here.
  Check(ecal, ecal.SetSwitchState(key.Tag()));
}
// The key ends normally once this call returns; unlike the calls wrapped in Check, no result is
// looked at.
void btECalSerialClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ECal().AssignModelAndSerial(); }
void btECalExchClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ECal().ManageCharacterizations(); }
void btECalTemperatureClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ECal().AcquireThermoData(); }
void btECalTemperCalcClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ECal().CalculateThermoCoefficients(); }
void btVoviZorSaveClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ECal().RepeatAndSaveVoviZor(); }
// Both need a connected module; without one no dialog opens.
void btECalBackupClick(const KeyContext& ctx, TKivSpeedButton&) {
  TECal& ecal = ctx.ECal();
  // Returning here counts as a finished action, not as a failure, so no abort is logged.
  if (!ecal.IsModulePresent()) return;
  // The module proposes the file name. An empty path means that the choice was cancelled, and then
  // nothing is written and nothing is reported.
  if (const std::optional<std::string> path =
          ctx.Main().Controllers().ModuleKeys().ChooseECalBackupFile(true, ecal.GetBackupFileName()))
    Check(ecal, ecal.Backup(*path));
}
void btECalRestoreClick(const KeyContext& ctx, TKivSpeedButton&) {
  TECal& ecal = ctx.ECal();
  if (!ecal.IsModulePresent()) return;
  // The flag false asks for a file to read, and no name is proposed; otherwise the steps are those
  // of the backup.
  if (const std::optional<std::string> path = ctx.Main().Controllers().ModuleKeys().ChooseECalBackupFile(false, {}))
    Check(ecal, ecal.Restore(*path));
}

// The characterization keys: the standards' mask, the mode (1 thru, 3 full), and whether the
// key recalibrates first (unknown thru forced on, a 2-port VoviZor, and after it succeeded a
// settling pause that the shut-down ends with "Finalized").
struct CharacterizationKey {
  KeyAction action;
  int mask, mode;
  bool recalibrate;
};
// The mask is a sum of bits. The rows for single parts show 1 for port A, 2 for port B and 16 for
// the thru AB, and the full AB row joins them: 16 + 2 + 1 = 19. The full CD row is 512 + 8 + 4 =
// 524, three bits that no other row uses. The thrus AD and BC stand twice with equal mask and
// mode; only the recalibration differs.
constexpr CharacterizationKey kCharacterizationKeys[] = {
    {A::btECal4CharFullABClick, 19, 3, false},  {A::btECal4CharFullCDClick, 524, 3, false},
    {A::btECal4CharThruADClick, 64, 1, false},  {A::btECal4CharThruBCClick, 128, 1, false},
    {A::btECal4CharThruACClick, 32, 1, true},   {A::btECal4CharThruAD2Click, 64, 1, true},
    {A::btECal4CharThruBC2Click, 128, 1, true}, {A::btECal4CharThruBDClick, 256, 1, true},
    {A::btECal4CharPortAClick, 1, 3, false},    {A::btECal4CharPortBClick, 2, 3, false},
    {A::btECal4CharThruABClick, 16, 1, true},   {A::btECalChar1PathClick, 19, 1, false},
};

void RunCharacterizationKey(const KeyContext& ctx, const CharacterizationKey& k) {
  TECal& ecal = ctx.ECal();
  if (k.recalibrate) {
    // The flag has to be set before the run that is to use it, and it stays on afterwards.
    ecal.SetForceUnknThru(true);
    // A failed calibration raises here, so neither the pause nor the characterization follows it.
    Check(ecal, RunTwoPortVoviZor(ecal));
    WaitWithMessages(kRecalibrateSettleMs);
    // Messages are handled during the wait, so the program may have begun to shut down meanwhile.
    // This check raises in that case, before the module is used again.
    CheckFinalizing();
  }
  Check(ecal, ecal.StartCharacterization(k.mask, k.mode));
}
template <std::size_t I>
void CharacterizationClick(const KeyContext& ctx, TKivSpeedButton&) {
  RunCharacterizationKey(ctx, kCharacterizationKeys[I]);
}
// The index sequence runs over the whole table, here 0 to 11 for twelve rows, and the fold makes
// one SetClick call for each in table order. A new row is registered without further code; a
// repeated action would throw as registered twice.
template <std::size_t... I>
void RegisterCharacterizationKeys(KeyActionTable& t, std::index_sequence<I...>) {
  (t.SetClick(kCharacterizationKeys[I].action, CharacterizationClick<I>), ...);
}

// ---- error terms, variable gain and raw data

double GetTermR(const KeyContext& ctx, TKivEditButton&) { return ctx.Service().Adjustments().TermReceiverPort; }
double GetTermS(const KeyContext& ctx, TKivEditButton&) { return ctx.Service().Adjustments().TermSourcePort; }
void SetTermR(const KeyContext& ctx, TKivEditButton&, double v) {
  // When TypedInteger yields no port the setting stays as it was. Ports count from 1 here, unlike
  // the port lists of RunVoviZor, which count from 0.
  if (const std::optional<int> port = TypedInteger(v, 1, 2)) ctx.Service().SetExploreRcvPort(*port);
}
void SetTermS(const KeyContext& ctx, TKivEditButton&, double v) {
  if (const std::optional<int> port = TypedInteger(v, 1, 2)) ctx.Service().SetExploreSrcPort(*port);
}
// No bound is applied to the step: value 2 with rate 1 gives 3. The limits 1 and 2 stand only in
// the setters.
void StepTerm(const KeyContext&, TKivEditButton&, double& value, int rate) { value += rate; }
void btExplTerm1Click(const KeyContext& ctx, TKivSpeedButton& key) { ctx.Service().ExploreTerms(key.Tag()); }
void btCalibrateSensClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Service().RunVariableGainCal(); }
void btNormSensitivityClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Service().ResetReceiverGains(); }
void btT1SensitivityClick(const KeyContext& ctx, TKivSpeedButton& key) {
  ServiceAccess& service = ctx.Service();
  const int receiver = key.Tag();
  // The tag is tested on both sides before the cast below, which would turn a negative one into a
  // huge index. If the table had four receivers, tags 0 to 3 would pass, while -1 and 4 would do
  // nothing.
  if (receiver < 0 || receiver >= static_cast<int>(service.Adjustments().ReceiverGainHigh.size())) return;
  // Reads the receiver's present gain state and asks for the opposite one, so each click switches
  // between high and low.
  service.SetReceiverGain(receiver, !service.Adjustments().ReceiverGainHigh[static_cast<std::size_t>(receiver)]);
}
void btSensMeanderClick(const KeyContext& ctx, TKivSpeedButton&) {
  ServiceAccess& service = ctx.Service();
  service.SetGainMeander(!service.Adjustments().ReceiverGainMeander);
}
void btDynamicAutoExClick(const KeyContext& ctx, TKivSpeedButton&) {
  TScanner& s = ctx.RequiredEngine();
  // The state is read from the receiver but changed through the engine; the key itself stores
  // nothing.
  s.SetDynamicAutoEx(!s.Receiver().ExtendedDynamic());
}
// Even reading a threshold needs an engine: without one the getter raises "Analyzer not ready" and
// does not answer a default.
double GetThd1(const KeyContext& ctx, TKivEditButton&) { return ctx.RequiredEngine().Receiver().GainThreshold1(); }
double GetThd2(const KeyContext& ctx, TKivEditButton&) { return ctx.RequiredEngine().Receiver().GainThreshold2(); }
void SetThd1(const KeyContext& ctx, TKivEditButton&, double dB) {
  // The NaN test comes before the engine is asked for, so an input without a number raises no
  // error.
  if (!std::isnan(dB)) ctx.RequiredEngine().SetGainThreshold1(dB);
}
void SetThd2(const KeyContext& ctx, TKivEditButton&, double dB) {
  if (!std::isnan(dB)) ctx.RequiredEngine().SetGainThreshold2(dB);
}
void StepThd(const KeyContext&, TKivEditButton&, double& value, int rate) {
  // A rate of 0 leaves the value untouched; any other rate, with its sign, is the step handed to
  // RoundToStep.
  if (rate != 0) RoundToStep(value, rate);
}

void btSaveRawFileClick(const KeyContext& ctx, TKivSpeedButton&) {
  const std::optional<std::string> path = ctx.Main().Files().Choose(true, DataFolder::RawData, kRawFilter, "raw");
  if (!path) return;
  // The service object is asked for only after a file was chosen, so without one the dialog still
  // opens and the refusal follows. A save that throws skips the line that remembers the folder.
  ctx.Service().SaveRawDataFile(*path);
  SaveHistoryFolder(DataFolder::RawData, *path);
}
// The raw data of the module itself are not available on this system.
void btSaveRawACMClick(const KeyContext&, TKivSpeedButton&) {}
// A failed load (its text in the box) leaves the folder unremembered.
void btLoadMeasFromFileClick(const KeyContext& ctx, TKivSpeedButton&) {
  const std::optional<std::string> path = ctx.Main().Files().Choose(false, DataFolder::RawData, kRawFilter, nullptr);
  if (!path) return;
  // The data go to the scan range of the active channel as it is after the dialog has closed,
  // since Range looks the channel up at this call.
  ctx.Range().Raw().LoadRawDataFile(*path);
  SaveHistoryFolder(DataFolder::RawData, *path);
}
// Uses the same call as the load key but opens no dialog and remembers no folder; it concerns the
// active channel's range only.
void btSimulateCancelClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().Raw().LoadRawDataFile(""); }

}  // namespace
}  // namespace kit_keys

// BuildKeyActions calls this before the stepping keys are registered. Each Set call below is
// checked by the table, so an action listed twice or belonging to another feature throws and the
// table is not built.
void RegisterKitKeys(KeyActionTable& t) {
  using namespace kit_keys;
  // Has to come first: the feature registered before this one is still open, and without this call
  // the first action below would be refused as belonging to another feature.
  t.BeginFeature(KeyFeature::kit);

  // Page events are registered bare, because Boxed wraps functions with the signature of a click
  // handler only.
  t.SetPageEvent(A::bbCalKitsEditShow, bbCalKitsEditShow);
  t.SetPageEvent(A::bbCalKitsEditHide, bbCalKitsEditHide);
  t.SetPageEvent(A::bbCalKitsEditEnter, bbCalKitsEditEnter);
  t.SetPageEvent(A::bbStdDataEditShow, bbStdDataEditShow);
  t.SetPageEvent(A::bbStdDataEditHide, bbStdDataEditHide);
  t.SetPageEvent(A::bbStdDataEditEnter, bbStdDataEditEnter);
  t.SetPageEvent(A::bbSpecifyCLSsShow, bbSpecifyCLSsShow);
  t.SetPageEvent(A::bbSpecifyCLSsHide, bbSpecifyCLSsHide);
  t.SetPageEvent(A::bbSpecifyCLSsEnter, bbSpecifyCLSsEnter);
  t.SetPageEvent(A::bbSubclassShow, bbSubclassShow);
  // Two actions may share one function, as here and at the sliding-load page; only an action must
  // not be registered twice.
  t.SetPageEvent(A::bbSubclassHide, HideSubclassInfo);
  t.SetPageEvent(A::bbSlidingLoadShow, bbSlidingLoadShow);
  t.SetPageEvent(A::bbSlidingLoadHide, HideSubclassInfo);
  t.SetClick(A::btCLSInfoClick, Boxed<btCLSInfoClick>);

  t.SetClick(A::btStdDataRIClick, Boxed<btStdDataRIClick>);
  t.SetClick(A::btStdDataClearOkClick, Boxed<btStdDataClearOkClick>);
  t.SetClick(A::btStdDataClearCancelClick, Boxed<btStdDataClearCancelClick>);
  t.SetClick(A::btStdDataAddLineClick, Boxed<btStdDataAddLineClick>);
  t.SetClick(A::btStdDataDelLineClick, Boxed<btStdDataDelLineClick>);
  t.SetClick(A::btStdReversePortsClick, Boxed<btStdReversePortsClick>);
  t.SetClick(A::btStdDataImportClick, Boxed<btStdDataImportClick>);
  t.SetClick(A::btCalKitSelectClick, Boxed<btCalKitSelectClick>);
  t.SetClick(A::btRestoreKitClick, Boxed<btRestoreKitClick>);
  t.SetClick(A::btCalKitEditOSKClick, Boxed<btCalKitEditOSKClick>);
  t.SetClick(A::btCalKitExportClick, Boxed<btCalKitExportClick>);
  t.SetClick(A::btCalKitImportClick, Boxed<btCalKitImportClick>);
  t.SetClick(A::btStrictAssignClick, Boxed<btStrictAssignClick>);
  t.SetClick(A::btSetAllPortsClick, Boxed<btSetAllPortsClick>);
  t.SetClick(A::btClearCLSsOkClick, Boxed<btClearCLSsOkClick>);
  t.SetClick(A::btClearCLSsCancelClick, Boxed<btClearCLSsCancelClick>);

  t.SetClick(A::btADCZeroingClick, Boxed<btADCZeroingClick>);
  t.SetClick(A::btADCLinearizationClick, Boxed<btADCLinearizationClick>);
  t.SetClick(A::btLinearizationFrequencyStoreClick, Boxed<btLinearizationFrequencyStoreClick>);
  // The index follows the order T1, R1, T2, R2 as 0, 1, 2, 3, and F1 is the low and F2 the high
  // frequency. LinearizationR2F2 is therefore receiver 3 with High true.
  LinearizationValue<0, false>::Register(t, A::LinearizationT1F1);
  LinearizationValue<0, true>::Register(t, A::LinearizationT1F2);
  LinearizationValue<1, false>::Register(t, A::LinearizationR1F1);
  LinearizationValue<1, true>::Register(t, A::LinearizationR1F2);
  LinearizationValue<2, false>::Register(t, A::LinearizationT2F1);
  LinearizationValue<2, true>::Register(t, A::LinearizationT2F2);
  LinearizationValue<3, false>::Register(t, A::LinearizationR2F1);
  LinearizationValue<3, true>::Register(t, A::LinearizationR2F2);

  // The module keys are registered without Boxed: their aborts go straight to DispatchKeyAction,
  // which logs them and shows no box. Wrapping them would add a box for an abort that carries a
  // text.
  t.SetClick(A::btECalPort1SelectClick, btECalPort1SelectClick);
  t.SetClick(A::btECal2PortClick, btECal2PortClick);
  t.SetClick(A::btECal1Path1Click, btECal1Path1Click);
  t.SetClick(A::btECalFactoryClick, btECalFactoryClick);
  t.SetClick(A::btECalAutoOrientatonClick, btECalAutoOrientatonClick);
  t.SetClick(A::btECALAutoOrientationTestClick, btECALAutoOrientationTestClick);
  t.SetClick(A::btECalPort1OrientClick, btECalPort1OrientClick);
  t.SetClick(A::btECalUnknThruClick, btECalUnknThruClick);
  t.SetClick(A::btECalTempCompClick, btECalTempCompClick);
  t.SetClick(A::btECalInfoClick, btECalInfoClick);
  t.SetClick(A::btCharacterizeECalClick, btCharacterizeECalClick);
  t.SetClick(A::btConfidenceCheckClick, btConfidenceCheckClick);
  t.SetClick(A::btECalEraseClick, btECalEraseClick);
  t.SetClick(A::btEraseAllCharClick, btEraseAllCharClick);
  t.SetClick(A::btECalRefl1Click, btECalRefl1Click);
  t.SetClick(A::btECalSerialClick, btECalSerialClick);
  t.SetClick(A::btECalExchClick, btECalExchClick);
  t.SetClick(A::btECalTemperatureClick, btECalTemperatureClick);
  t.SetClick(A::btECalTemperCalcClick, btECalTemperCalcClick);
  t.SetClick(A::btVoviZorSaveClick, btVoviZorSaveClick);
  t.SetClick(A::btECalBackupClick, btECalBackupClick);
  t.SetClick(A::btECalRestoreClick, btECalRestoreClick);
  RegisterCharacterizationKeys(t, std::make_index_sequence<std::size(kCharacterizationKeys)>{});

  // Both port keys share one step function, since it works on the passed value alone and needs no
  // knowledge of the key.
  t.SetValue(A::TermR, GetTermR, SetTermR, StepTerm);
  t.SetValue(A::TermS, GetTermS, SetTermS, StepTerm);
  t.SetClick(A::btExplTerm1Click, Boxed<btExplTerm1Click>);
  t.SetClick(A::btCalibrateSensClick, Boxed<btCalibrateSensClick>);
  t.SetClick(A::btNormSensitivityClick, Boxed<btNormSensitivityClick>);
  t.SetClick(A::btT1SensitivityClick, Boxed<btT1SensitivityClick>);
  t.SetClick(A::btSensMeanderClick, Boxed<btSensMeanderClick>);
  t.SetClick(A::btDynamicAutoExClick, Boxed<btDynamicAutoExClick>);
  t.SetValue(A::SensThd1, GetThd1, SetThd1, StepThd);
  t.SetValue(A::SensThd2, GetThd2, SetThd2, StepThd);
  t.SetClick(A::btSaveRawFileClick, Boxed<btSaveRawFileClick>);
  // The empty handler is registered all the same, so HasHandler answers true for this action and a
  // click ends normally.
  t.SetClick(A::btSaveRawACMClick, Boxed<btSaveRawACMClick>);
  t.SetClick(A::btLoadMeasFromFileClick, Boxed<btLoadMeasFromFileClick>);
  t.SetClick(A::btSimulateCancelClick, Boxed<btSimulateCancelClick>);
}

}  // namespace orbel
