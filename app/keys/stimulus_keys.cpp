// The keys of the stimulus, averaging, segment-table, correction, impedance and save/recall
// pages. Each converts its input and calls one operation of the model or the main window; the
// soft-key refresh shows the new state. State files are named by the keys' untranslated
// captions, so a language file never changes which file a key saves, recalls or deletes.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/keys/detached_page_events.h"
#include "app/keys/key_actions.h"
#include "display/view_accessors.h"
#include "app/keys/page_table.h"
#include "app/keys/soft_key_pages.h"
#include "app/keys/value_conversion.h"
#include "app/main_window.h"
#include "app/editors/main_window_editors.h"
#include "calkit/kits/cal_kits_dm.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/channel_window.h"
#include "foundation/abort.h"
#include "foundation/errors.h"
#include "foundation/files/data_folders.h"
#include "foundation/files/folder_history.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/numerics/numeric.h"
#include "foundation/localisation/translate_hook.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_store.h"
#include "model/plan/model_limits.h"
#include "model/scan_range.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel {
// Named, so that the helpers stay apart from other files' in a unity build.
namespace stimulus_keys {
namespace {

// Puts the stimulus, averaging, segment, correction and state keys to work by reading the current
// setting and passing its new value or inverse to the model. Free functions do this with the
// KeyContext they are given, so the state lives in the plan, the trace, the analyzer and on disk.
// State keys turn their table row's caption into a path, and the pages look at the disk again to
// decide which keys are marked or enabled. RegisterStimulusKeys binds the functions to actions;
// many value keys get a null increment there, which the stepping feature fills in afterwards.
constexpr const char* kStateExtension = ".sta";
// Captions and patterns alternate, separated by bars, so an entry must be added as a pair. The
// pattern has to agree with kStateExtension, or the dialog would hide the files that the keys
// write.
constexpr const char* kStateFilter = "State files (*.sta)|*.sta|All files (*.*)|*.*";
constexpr const char* kSegmentFilter = "Segment files (*.seg)|*.seg|All files (*.*)|*.*";


// Turns the nullable pointer into a reference, so the impedance keys fail with a clear error
// instead of using a null kit library.
TCalKitsDM& Kits(const KeyContext& ctx) {
  TCalKitsDM* kits = ctx.Kits();
  if (!kits) throw KitLibraryMissing();
  return *kits;
}

// The active channel window through the checked way in (an abort without one).
TView& ActiveWindow(const KeyContext& ctx) { return ctx.ActiveWindow(); }

// The table's row of a key: its untranslated caption and its position on its page.
const KeyRow& RowOf(const TKivSpeedButton& key) {
  // The lookup goes by the key's name, so one handler can serve a whole row of keys. A name
  // outside the table is a programming mistake and therefore a logic_error, not a message for the
  // user.
  const std::optional<KeyId> id = FindKey(key.Name());
  if (!id) throw std::logic_error("key " + key.Name() + " is not in the page table");
  return KeyRowOf(*id);
}

// The short way to a page for the handlers below, which raise it or pass it to a show handler.
TKivButtonBar& Page(const KeyContext& ctx, PageId id) { return ctx.Main().Controllers().SoftKeys().Pages().Page(id); }

// ---- state files

std::string StatePath(const char* caption) { return TAnalyzer::LocalStatePath(caption, kStateExtension); }

// With the error code overload an unreadable path gives false instead of an exception, so such a
// key simply looks empty. A folder of the same name does not count as a state file either.
bool StateFileExists(const char* caption) {
  std::error_code ec;
  return std::filesystem::is_regular_file(StatePath(caption), ec);
}

// Every "*.sta" file of the State folder.
template <class F>
void ForEachStateFile(F&& visit) {
  // If the folder cannot be opened, the iterator comes out as the end iterator and nothing is
  // visited, so callers see an absent folder as an empty one.
  std::error_code ec;
  const std::filesystem::path folder = GetDataFolder(DataFolder::State, false);
  // The error is tested before the iterator is used again, so a failing increment ends the walk
  // quietly instead of throwing in the middle of a key press.
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    // This test writes to the same error code, but the increment that follows sets it anew, so an
    // entry that cannot be examined is skipped without ending the walk. The extension must match
    // exactly: "a.sta" is visited and "a.STA" is not.
    if (it->is_regular_file(ec) && it->path().extension() == kStateExtension) visit(it->path());
  }
}

// The visitor cannot stop the walk, so the whole folder is read; the flag, once set, stays set.
bool AnyStateFile() {
  bool any = false;
  ForEachStateFile([&](const std::filesystem::path&) { any = true; });
  return any;
}

// Also fit for a file that may not exist: removing an absent path is no error, so callers need not
// check first.
void RemoveQuietly(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);  // a file that cannot be deleted is left as it is
}

// Every key of the page but its last ("File...") with its state file's presence.
template <class F>
void ForEachStateKey(const KeyContext& ctx, PageId page, F&& show) {
  const auto rows = PageKeys(page);
  // Writing i + 1 < size keeps an empty page harmless, where size - 1 would wrap around in an
  // unsigned type. With 5 rows the loop handles indexes 0 to 3 and leaves the last one out.
  for (std::size_t i = 0; i + 1 < rows.size(); ++i)
    show(ctx.Main().Controllers().SoftKeys().Pages().Key(KeyIdOf(rows[i])), StateFileExists(rows[i].caption));
}

// A check mark here means that the key already has a file. The key stays usable, since saving over
// an existing state is allowed.
void bbSaveSelectShow(const KeyContext& ctx, TKivButtonBar&) {
  ForEachStateKey(ctx, PageId::bbSaveSelect, [](TKivSpeedButton& key, bool exists) { key.SetChecked(exists); });
}

// Here the file's presence decides whether the key can be pressed at all, because there is nothing
// to recall without one.
void bbRecallSelectShow(const KeyContext& ctx, TKivButtonBar&) {
  ForEachStateKey(ctx, PageId::bbRecallSelect, [](TKivSpeedButton& key, bool exists) { key.SetEnabled(exists); });
}

void bbStateShow(const KeyContext& ctx, TKivButtonBar&) {
  const bool any = AnyStateFile();
  // The same flag goes to the soft keys and to the menu items, which offer the same deletions and
  // must not disagree.
  ctx.Main().Controllers().SoftKeys().Keys().SetKeysEnabled({"btDeleteStateFile", "btDeleteAllStateFiles"}, any);
  ctx.Main().Controllers().SoftKeys().Keys().SetMenuItemsEnabled({"miDeleteStateFile", "miDeleteAllStateFiles"}, any);
}

// Calls the show handler directly, because deleting files while the page is already up raises no
// show event to update it.
void RefreshStatePage(const KeyContext& ctx) { bbStateShow(ctx, Page(ctx, PageId::bbState)); }

void btSaveState01Click(const KeyContext& ctx, TKivSpeedButton& key) {
  // The last argument is true here and false for a file chosen in the dialog: pressing this key
  // has not yet asked the user about replacing an existing file.
  ctx.Analyzer().SaveState(StatePath(RowOf(key).caption), ctx.Analyzer().StateKeys().SaveTypeSelect, true);
  // The marks are read from the disk again rather than set for this key, so they stay right even
  // if no file was written.
  bbSaveSelectShow(ctx, Page(ctx, PageId::bbSaveSelect));
}

void btSaveStateFileClick(const KeyContext& ctx, TKivSpeedButton&) {
  const std::optional<std::string> path = ctx.Main().Files().Choose(true, DataFolder::State, kStateFilter, "sta");
  if (!path) return;
  // The folder is remembered as soon as a file is chosen, before the save, so the next dialog can
  // start there even if saving fails.
  SaveHistoryFolder(DataFolder::State, *path);
  // The dialog asked before it let an existing file be chosen.
  ctx.Analyzer().SaveState(TAnalyzer::LocalStatePath(*path, kStateExtension), ctx.Analyzer().StateKeys().SaveTypeSelect, false);
}

void btRecallState1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  // The path is built from the same caption rule as in btSaveState01Click, so save and recall keys
  // share a file only if their captions in the page table are equal.
  ctx.Analyzer().RecallState(StatePath(RowOf(key).caption));
  Page(ctx, PageId::bbState).SetTopmost(true);
}

void btRecallStateFileClick(const KeyContext& ctx, TKivSpeedButton&) {
  // A cancelled dialog returns an empty optional, and the handler leaves without touching the
  // folder history or the analyzer.
  const std::optional<std::string> path = ctx.Main().Files().Choose(false, DataFolder::State, kStateFilter, nullptr);
  if (!path) return;
  SaveHistoryFolder(DataFolder::State, *path);
  ctx.Analyzer().RecallState(TAnalyzer::LocalStatePath(*path, kStateExtension));
}

void btDeleteStateFileClick(const KeyContext& ctx, TKivSpeedButton&) {
  const std::optional<std::string> path = ctx.Main().Files().Choose(false, DataFolder::State, kStateFilter, nullptr);
  if (!path) return;
  SaveHistoryFolder(DataFolder::State, *path);
  std::error_code ec;
  // The question comes only when the path is a regular file, and the deletion only after a yes,
  // because && stops at the first false. A name typed for a file that does not exist raises no
  // question.
  if (std::filesystem::is_regular_file(*path, ec) &&
      AskWarningYesNo(TranslateText("Delete State File") + "\n" + *path + " ?"))
    RemoveQuietly(*path);
  // Runs after a refusal too, which does no harm: it only matches the delete keys to what the
  // folder now holds.
  RefreshStatePage(ctx);
}

void btDeleteAllStateFilesClick(const KeyContext& ctx, TKivSpeedButton&) {
  // One question covers all files. Files with another extension in the same folder are not
  // touched, because the walk filters them.
  if (AskWarningYesNo("Delete All State Files ?"))
    ForEachStateFile([](const std::filesystem::path& file) { RemoveQuietly(file); });
  RefreshStatePage(ctx);
}

void btSaveAtCloseClick(const KeyContext& ctx, TKivSpeedButton&) {
  SectionsController& sections = ctx.Main().Controllers().Sections();
  // The new setting is the inverse of the one the sections controller holds, so no copy of it is
  // kept with the key.
  sections.SetSaveAtClose(!sections.GetSaveAtClose());
  // Either way the saved session goes: the next start recalls one only if shut-down writes it.
  RemoveQuietly(StatePath(kAutorecallName));
  // The key and the menu item both mark the presence of the file just removed, so both are cleared
  // together.
  ctx.Main().Controllers().SoftKeys().Pages().Key(KeyId::btSaveStateAuto).SetChecked(false);
  ctx.Main().Controllers().SoftKeys().Keys().SetMenuChecked("miSaveStateAuto", false);
}

// ---- channel registers

ChannelWindow& ActiveChannelWindow(const KeyContext& ctx) {
  // A channel may have no window, and the registers need one, so the absence is raised here once
  // for both store and recall.
  ChannelWindow* view = ctx.ActiveChannel().Window();
  if (!view) throw ChannelWindowMissing();
  return *view;
}

void btSaveChannelAClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // The row's position on its page serves as the register number. The save page and the recall
  // page must list their keys in the same order, or a register would come back under another
  // letter.
  ctx.ChannelStore().Store(RowOf(key).position, ActiveChannelWindow(ctx), ctx.Analyzer().StateKeys().SaveTypeSelect);
}

void btRecallChannelAClick(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.ChannelStore().Recall(RowOf(key).position, ActiveChannelWindow(ctx));
  // As after recalling a state, the user is taken back to the state page.
  Page(ctx, PageId::bbState).SetTopmost(true);
}

void btClearChannelsClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ChannelStore().ClearAll(); }

// ---- preset confirmation

void btResetOKClick(const KeyContext& ctx, TKivSpeedButton&) {
  ctx.Analyzer().Preset();  // the remote reset's preset too
  // The main page is raised after the preset, so that nothing the preset does to the pages can
  // leave another one in front.
  Page(ctx, PageId::bbMain).SetTopmost(true);
}

// Declining leaves the analyzer alone and only leaves the confirmation page.
void btPresetCancelClick(const KeyContext& ctx, TKivSpeedButton&) { Page(ctx, PageId::bbMain).SetTopmost(true); }

// ---- stimulus values

template <double (TStimulusRange::*Get)() const, void (TStimulusRange::*Set)(double)>
void RegisterRangeValue(KeyActionTable& table, KeyAction action) {
  // Get and Set are template arguments, so the lambdas capture nothing and can be stored like
  // plain functions. The null increment is filled in later by the stepping rules.
  table.SetValue(
      action, [](const KeyContext& ctx, TKivEditButton&) { return (ctx.Range().Plan().*Get)(); },
      [](const KeyContext& ctx, TKivEditButton&, double v) { (ctx.Range().Plan().*Set)(v); }, nullptr);
}

double GetPoints(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().Plan().Points; }
void SetPoints(const KeyContext& ctx, TKivEditButton&, double v) {
  // std::max keeps the range valid when the model limit is below 2: a limit of 0 gives 2 to 2
  // rather than 2 to 0. If the number is not accepted, the plan is left unchanged.
  if (const auto n = TypedInteger(v, 2, std::max(2, CurrentModelLimits().maxPoints))) ctx.Range().Plan().SetPoints(*n);
}

double GetIFBW(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().Plan().IFBW; }
// The number is passed on as typed, with no range check at the key.
void SetIFBW(const KeyContext& ctx, TKivEditButton&, double v) { ctx.Range().Plan().SetIFBW(v); }
// One member of the 1-3 series whatever the count; the model applies its own limits.

double GetDelay(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().Plan().Delay; }
void SetDelay(const KeyContext& ctx, TKivEditButton&, double v) { ctx.Range().Plan().SetPointDelay(v); }

// The ports are numbered from 0 in the plan, so port 1 is index 0 and port 2 is index 1.
double GetPort1Power(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().Plan().GetPortPower(0); }
void SetPort1Power(const KeyContext& ctx, TKivEditButton&, double v) { ctx.Range().Plan().SetPortPower(0, v); }
double GetPort2Power(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().Plan().GetPortPower(1); }
void SetPort2Power(const KeyContext& ctx, TKivEditButton&, double v) { ctx.Range().Plan().SetPortPower(1, v); }

double GetSlope(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().Plan().PowerSlope; }
void SetSlope(const KeyContext& ctx, TKivEditButton&, double v) { ctx.Range().Plan().SetPowerSlope(v); }

double GetFixFreq(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().Plan().FixedFrequency; }
void SetFixFreq(const KeyContext& ctx, TKivEditButton&, double v) { ctx.Range().Plan().SetFixedFrequency(v); }

// ---- sweep type and switches

void btLinClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // The sweep type comes from the key's tag and not from its position, so these keys can be
  // reordered as long as each keeps its tag.
  ctx.Range().Plan().SetSweepType(key.Tag());
  // Choosing a type closes the page it was chosen on. A key without a parent bar has no page to
  // leave, hence the check.
  if (TKivButtonBar* page = key.ParentBar()) page->Return();
}

// Reverse sweep is a switch of Raw(), whereas the coupling and slope switches below belong to
// Plan(); each toggle has to read and write on the same side.
void btReverseSweepClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().Raw().SetReverseSweep(!ctx.Range().Raw().ReverseSweep); }
void btPowerCoupleClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().Plan().SetPortCouple(!ctx.Range().Plan().PortCouple); }
void btSlopeEnableClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().Plan().SetPowerSlopeEnable(!ctx.Range().Plan().PowerSlopeEnable); }

// ---- averaging and smoothing

void btAverEnabledClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().Raw().SetAveragingEnabled(!ctx.Range().Raw().AveragingEnabled); }
double GetAverFactor(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().Raw().AveragingFactor; }
void SetAverFactor(const KeyContext& ctx, TKivEditButton&, double v) {
  // Only a whole number from 1 to kMaxAverageFactor reaches the scan range; with an empty result
  // the factor stays as it was.
  if (const auto n = TypedInteger(v, 1, kMaxAverageFactor)) ctx.Range().Raw().SetAveragingFactor(*n);
}
// Plain addition, for example 16 with -3 steps gives 13. The result may fall below 1 here, since
// the limits are applied in SetAverFactor.
void StepAverFactor(const KeyContext&, TKivEditButton&, double& v, int steps) { v += steps; }

void btAvgTriggerClick(const KeyContext& ctx, TKivSpeedButton&) {
  // The engine is fetched once, so the flag is read from and written to the same one.
  TScanner& engine = ctx.RequiredEngine();
  engine.SetAvgTrigger(!engine.Settings().AvgTrigger);
}

void btSmoothingClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().Response().SetSmoothing(!ctx.ActiveTrace().Settings().Smoothing); }
double GetSmoAperture(const KeyContext& ctx, TKivEditButton&) { return ctx.ActiveTrace().Settings().SmoAperture; }
void SetSmoAperture(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveTrace().Response().SetSmoothAperture(v); }
void StepSmoAperture(const KeyContext&, TKivEditButton&, double& v, int steps) {
  // Zero steps leave the aperture exactly as it is, so it is not rounded to a step by accident.
  if (steps != 0) RoundToStep(v, steps);
}

// ---- segment table

void FocusSegmentGrid(const KeyContext& ctx) {
  // The focus moves only if the segment editor is the one shown; otherwise the call does nothing.
  if (ctx.Main().Controllers().Cellar().Panel().Shown(CellarEditor::SegmEdit)) ctx.Main().Controllers().Cellar().Editors().SegmEdit1.sgSegm.SetFocus();
}

void bbSegmEditShow(const KeyContext& ctx, TKivButtonBar&) {
  // Showing comes first, because FocusSegmentGrid checks whether the editor is shown and would do
  // nothing in the reverse order.
  ctx.Main().Controllers().Cellar().Show(CellarEditor::SegmEdit, true);
  FocusSegmentGrid(ctx);
}
void bbSegmEditHide(const KeyContext& ctx, TKivButtonBar&) { ctx.Main().Controllers().Cellar().Show(CellarEditor::SegmEdit, false); }
// Entering the page again only returns the focus to the grid, since the editor is already up from
// the show event.
void bbSegmEditEnter(const KeyContext& ctx, TKivButtonBar&) { FocusSegmentGrid(ctx); }

// The segment switches change the plan, not the grid, which holds no setting of its own here.
void btSegmModeClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().Plan().SetSegmCenterPriority(!ctx.Range().Plan().SegmCenterPriority); }
void btListIFBWClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().Plan().SetListIFBW(!ctx.Range().Plan().ListIFBW); }
void btListPowerClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().Plan().SetListPower(!ctx.Range().Plan().ListPower); }
void btListDelayClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().Plan().SetListDelay(!ctx.Range().Plan().ListDelay); }
// The row comes from the grid's cursor at the time of the press, so the user's position in the
// table decides where the segment goes.
void btSegmAddClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().Plan().InsertSegment(ctx.Main().Controllers().Cellar().Editors().SegmEdit1.GetCurrentRow()); }
void btSegmDeleteClick(const KeyContext& ctx, TKivSpeedButton&) {
  ctx.Range().Plan().DeleteSegment(ctx.Main().Controllers().Cellar().Editors().SegmEdit1.GetCurrentRow());
}

std::optional<std::string> ChooseSegmentFile(const KeyContext& ctx, bool save) {
  // This object lives to the end of the function, so the page's events stay detached for as long
  // as the dialog is open. Otherwise losing the page to the dialog could run bbSegmEditHide and
  // take the table away.
  DetachedPageEvents detached(Page(ctx, PageId::bbSegmEdit));
  std::optional<std::string> path = ctx.Main().Files().Choose(save, DataFolder::Segment, kSegmentFilter, "seg");
  if (path) SaveHistoryFolder(DataFolder::Segment, *path);
  return path;
}

void btSegmSaveClick(const KeyContext& ctx, TKivSpeedButton&) {
  // The file is written after ChooseSegmentFile has returned, when the page events are attached
  // again. A cancelled dialog writes nothing.
  if (const auto path = ChooseSegmentFile(ctx, true)) ctx.Range().Plan().SaveSegmentFile(*path);
}
void btSegmLoadClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (const auto path = ChooseSegmentFile(ctx, false)) ctx.Range().Plan().LoadSegmentFile(*path);
}

void btSegmDisplayClick(const KeyContext& ctx, TKivSpeedButton&) {
  TView& view = ActiveWindow(ctx);
  // The display order belongs to the window, not to the plan, so the segments themselves and the
  // sweep are unaffected.
  view.SetShowSegmBaseOrder(!view.ShowSegmBaseOrder());
}

// ---- correction and system impedance

void btCorrectionClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().SetCorrectionEnabled(!ctx.Range().Switches().CorrectionEnabled); }
void btCalTriggerSourceClick(const KeyContext& ctx, TKivSpeedButton&) {
  // System becomes free run, and every other source becomes system, so two presses always end in
  // one of these two.
  ctx.Range().Raw().SetCalTrigSource(ctx.Range().Raw().CalTrigSource == kCalTrigSystem ? kCalTrigFreeRun : kCalTrigSystem);
}
// Both calibration keys leave the whole dialogue to the calibration controller.
void btSaveChanCalClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Calibration().SaveChannelCalibrationKey(); }
void btRecallChanCalClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Calibration().RecallChannelCalibrationKey(); }
// Kits throws without a kit library, so the toggle stops before anything is changed.
void btAutoSelectZ0Click(const KeyContext& ctx, TKivSpeedButton&) { Kits(ctx).SetAutoSelectZ0(!Kits(ctx).AutoSelectZ0); }

// The port is a template argument counted from 0, which makes each instantiation a plain function
// that the table can hold.
template <int Port>
double GetZ0(const KeyContext& ctx, TKivEditButton&) {
  return Kits(ctx).GetSystemZ0(Port);
}
template <int Port>
void SetZ0(const KeyContext& ctx, TKivEditButton&, double v) {
  Kits(ctx).SetSystemZ0(Port, v);
}
// The usual impedances in turn, whatever the count: 50, 75, 1, back to 50.

}  // namespace
}  // namespace stimulus_keys

// Binds the handlers above to their actions; it has to run before the stepping feature, which adds
// increments to entries made here.
void RegisterStimulusKeys(KeyActionTable& table) {
  using namespace stimulus_keys;
  table.BeginFeature(KeyFeature::stimulus);
  using A = KeyAction;
  // The four range values differ only in their pair of plan methods, so a single template makes
  // their entries.
  RegisterRangeValue<&TStimulusRange::GetSweepStart, &TStimulusRange::SetSweepStart>(table, A::Start);
  RegisterRangeValue<&TStimulusRange::GetSweepStop, &TStimulusRange::SetSweepStop>(table, A::Stop);
  RegisterRangeValue<&TStimulusRange::GetSweepCenter, &TStimulusRange::SetSweepCenter>(table, A::Center);
  RegisterRangeValue<&TStimulusRange::GetSweepSpan, &TStimulusRange::SetSweepSpan>(table, A::Span);
  table.SetValue(A::Points, GetPoints, SetPoints, nullptr);
  table.SetValue(A::IFBW, GetIFBW, SetIFBW, nullptr);  // stepped by the stepping rules
  table.SetValue(A::Delay, GetDelay, SetDelay, nullptr);
  table.SetValue(A::Power, GetPort1Power, SetPort1Power, nullptr);
  table.SetValue(A::Port2Power, GetPort2Power, SetPort2Power, nullptr);
  table.SetValue(A::Slope, GetSlope, SetSlope, nullptr);
  table.SetValue(A::FixFreq, GetFixFreq, SetFixFreq, nullptr);
  table.SetClick(A::btLinClick, btLinClick);
  table.SetClick(A::btReverseSweepClick, btReverseSweepClick);
  table.SetClick(A::btPowerCoupleClick, btPowerCoupleClick);
  table.SetClick(A::btSlopeEnableClick, btSlopeEnableClick);

  table.SetClick(A::btAverEnabledClick, btAverEnabledClick);
  // The averaging factor and the smoothing aperture bring their own increments, as the stepping
  // feature adds none for them.
  table.SetValue(A::AverFactor, GetAverFactor, SetAverFactor, StepAverFactor);
  table.SetClick(A::btAvgTriggerClick, btAvgTriggerClick);
  table.SetClick(A::btSmoothingClick, btSmoothingClick);
  table.SetValue(A::SmoAperture, GetSmoAperture, SetSmoAperture, StepSmoAperture);

  table.SetPageEvent(A::bbSegmEditShow, bbSegmEditShow);
  table.SetPageEvent(A::bbSegmEditHide, bbSegmEditHide);
  table.SetPageEvent(A::bbSegmEditEnter, bbSegmEditEnter);
  table.SetClick(A::btSegmModeClick, btSegmModeClick);
  table.SetClick(A::btListIFBWClick, btListIFBWClick);
  table.SetClick(A::btListPowerClick, btListPowerClick);
  table.SetClick(A::btListDelayClick, btListDelayClick);
  table.SetClick(A::btSegmAddClick, btSegmAddClick);
  table.SetClick(A::btSegmDeleteClick, btSegmDeleteClick);
  table.SetClick(A::btSegmSaveClick, btSegmSaveClick);
  table.SetClick(A::btSegmLoadClick, btSegmLoadClick);
  table.SetClick(A::btSegmDisplayClick, btSegmDisplayClick);

  table.SetClick(A::btCorrectionClick, btCorrectionClick);
  table.SetClick(A::btCalTriggerSourceClick, btCalTriggerSourceClick);
  table.SetClick(A::btSaveChanCalClick, btSaveChanCalClick);
  table.SetClick(A::btRecallChanCalClick, btRecallChanCalClick);
  table.SetClick(A::btAutoSelectZ0Click, btAutoSelectZ0Click);
  // The system impedance and the port 1 impedance are two keys for the same value, port index 0;
  // changing one therefore changes what the other shows.
  table.SetValue(A::SystemZ0, GetZ0<0>, SetZ0<0>, nullptr);
  table.SetValue(A::Port1Z0, GetZ0<0>, SetZ0<0>, nullptr);
  table.SetValue(A::Port2Z0, GetZ0<1>, SetZ0<1>, nullptr);

  // Show events refresh the state pages each time they appear, so files added or removed in the
  // meantime are noticed.
  table.SetPageEvent(A::bbStateShow, bbStateShow);
  table.SetPageEvent(A::bbSaveSelectShow, bbSaveSelectShow);
  table.SetPageEvent(A::bbRecallSelectShow, bbRecallSelectShow);
  // One function stands for all the numbered save keys and tells them apart by RowOf, so a new key
  // needs only a row in the page table.
  table.SetClick(A::btSaveState01Click, btSaveState01Click);
  table.SetClick(A::btSaveStateFileClick, btSaveStateFileClick);
  table.SetClick(A::btRecallState1Click, btRecallState1Click);
  table.SetClick(A::btRecallStateFileClick, btRecallStateFileClick);
  table.SetClick(A::btSaveChannelAClick, btSaveChannelAClick);
  table.SetClick(A::btClearChannelsClick, btClearChannelsClick);
  table.SetClick(A::btRecallChannelAClick, btRecallChannelAClick);
  table.SetClick(A::btSaveAtCloseClick, btSaveAtCloseClick);
  table.SetClick(A::btDeleteStateFileClick, btDeleteStateFileClick);
  table.SetClick(A::btDeleteAllStateFilesClick, btDeleteAllStateFilesClick);
  table.SetClick(A::btResetOKClick, btResetOKClick);
  table.SetClick(A::btPresetCancelClick, btPresetCancelClick);
}

}  // namespace orbel
